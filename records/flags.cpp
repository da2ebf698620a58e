// SPDX-License-Identifier: GPL-2.0-or-later
#include "records/flags.h"

ShellFlags Shell;

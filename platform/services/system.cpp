// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/system.h"

SystemVariables System;

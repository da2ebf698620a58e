// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/runtime/system.h"

SystemVariables System;

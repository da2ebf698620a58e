// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS settings as the platform's reset puts them back.
#pragma once

void ResetDosSettings();  // the defaults again; also ResetTypedFiles

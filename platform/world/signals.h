// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's signals, as the program sees them.
#pragma once

// SIGINT is the DOS break; SIGTERM and SIGHUP end the run like the emergency stop;
// SIGXFSZ is ignored, so a file grown beyond the size limit is a write error.
// Call once at start-up; the requests are taken at the next look at the input.
void InstallSignalHandlers();

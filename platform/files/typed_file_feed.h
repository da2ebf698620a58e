// SPDX-License-Identifier: GPL-2.0-or-later
// The typed files as the tests and the platform's reset set them up, not the game.
#pragma once

// Test hook: after n more bytes, writes fail as on a full disk (-1 = off).
void SimulateDiskFullAfter(long bytes);
// Test hook: how long a lock is waited for, in milliseconds (a few seconds unless set).
void SetLockWait(long milliseconds);
// Test hook: runs after a file was looked at and before it is opened, as if another user
// changed the folder in between (nullptr: none).
void SetBetweenCheckAndOpen(void (*hook)());
// No result waiting, no simulated full disk, the usual lock wait, no hook (part of ResetDosSettings).
void ResetTypedFiles();

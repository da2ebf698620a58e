// SPDX-License-Identifier: GPL-2.0-or-later
// Running a piece of a test in a child process: as the unprivileged user nobody
// (root passes every permission check, and CI runs as root), or with other limits.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

// Runs f in a forked child and gives its result (0 to 255), or 128 + the signal that ended it.
inline int InChild(const std::function<int()>& f) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(f() & 0xFF);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether the tests can switch to nobody: only root can.
inline bool CanBecomeNobody() { return geteuid() == 0 && getpwnam("nobody") != nullptr; }

// The ids of nobody; with CanBecomeNobody only.
inline uid_t NobodyUid() { return getpwnam("nobody")->pw_uid; }
inline gid_t NobodyGid() { return getpwnam("nobody")->pw_gid; }

// Runs f in a child process as nobody (no supplementary groups); 125 if the switch failed.
inline int AsNobody(const std::function<int()>& f) {
  const uid_t uid = NobodyUid();
  const gid_t gid = NobodyGid();
  return InChild([&] {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) return 125;
    return f();
  });
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The window on a real X server (Xvfb) vanishing mid-game: destroyed by another
// client, its connection killed, the server shut down. Each ends the run as closing
// the window does: the emergency stop, the game saved, exit code 2. And X errors
// that come on a connection other than the window's own do not end the program.
#include <gtest/gtest.h>

#ifdef PRALLINO_HAVE_X11

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/sdl/x11_errors.h"
#include "platform/world/input_feed.h"
#include "support/files.h"
#include "support/run_program.h"

namespace {

// An X server of the test's own, on the first free display.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);  // its start-up warnings are not the test's
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    std::size_t got = 0;
    ssize_t n = 0;
    while (got < sizeof number - 1 && (n = read(fds[0], number + got, sizeof number - 1 - got)) > 0) {
      got += static_cast<std::size_t>(n);
      if (number[got - 1] == '\n') break;
    }
    close(fds[0]);
    if (got > 1) display_ = ":" + std::string(number, got - 1);
  }
  ~Xvfb() { Stop(); }
  bool Running() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

bool XvfbInstalled() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// The program's window, a top-level window named PRALLINO; 0 if there is none yet.
Window FindWindow(::Display* display) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::string(name) == "PRALLINO") found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

enum class Vanish { Destroyed, ConnectionKilled, ServerGone };

// The process that owns the window (_NET_WM_PID), or 0.
pid_t WindowOwner(::Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &items, &after, &data) == Success && data != nullptr) {
    if (items == 1 && format == 32) pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

// Waits until the game has started (the script's shot), then takes the window away.
// A run that does not end within seconds after that is stopped, so that a fault
// fails the test instead of hanging it.
void TakeTheWindowAway(Xvfb& server, const RunFolder& folder, Vanish how, const std::atomic<bool>& ended) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(folder.path() / "playing.png") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::Display* display = XOpenDisplay(server.Display().c_str());
  if (display == nullptr) return;
  const Window window = FindWindow(display);
  const pid_t owner = window != 0 ? WindowOwner(display, window) : 0;
  if (window != 0 && how == Vanish::Destroyed) XDestroyWindow(display, window);
  if (window != 0 && how == Vanish::ConnectionKilled) XKillClient(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  if (how == Vanish::ServerGone) server.Stop();
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ended && std::chrono::steady_clock::now() < stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ended && owner > 0) kill(owner, SIGKILL);
}

// Into a game: no mouse, a name, the first speed; the table is loaded by then.
const char* const kIntoAGame =
    "wait 200\nkey SPACE\nwait 50\nkey n\nwait 50\nkey RET\nwait 50\ntype Fenster\nkey RET\nwait 50\n"
    "key SPACE\nwait 50\nkey SPACE\nwait 50\nkey RET\nwait 50\nkey RET\nwait 100\nshot playing.png\nwait 20000\n";

TEST(X11Window, AWindowThatVanishesEndsTheRunAsClosingItDoes) {
  if (!XvfbInstalled()) GTEST_SKIP() << "no Xvfb";
  const struct {
    Vanish how;
    const char* name;
  } cases[] = {
      {Vanish::Destroyed, "destroyed by another client"},
      {Vanish::ConnectionKilled, "its connection killed"},
#ifdef PRALLINO_HAVE_XIO_EXIT_HANDLER
      {Vanish::ServerGone, "the server shut down"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Xvfb server;
    ASSERT_TRUE(server.Running());
    RunFolder folder;
    std::atomic<bool> ended{false};
    std::thread vanish([&] { TakeTheWindowAway(server, folder, c.how, ended); });
    // Under AddressSanitizer: the X11 video driver's own libraries (D-Bus, the GL driver)
    // keep memory to the end of the process, which the leak check would turn into exit 1.
    const ProgramRun run = RunPrallino(folder, {}, kIntoAGame,
                                       {"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                        "ASAN_OPTIONS=detect_leaks=0"});
    ended = true;
    vanish.join();
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.out.find("User NOT-AUS"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(folder.path() / "PRALLINO.RES").size(), 10340u) << "the game in progress is saved";
  }
}

// Where the request that fails is sent.
enum class Target { ClosedWindow, NoWindow, WindowTakenAway };

// In a process of its own, so that an X error that ends the program ends only this one:
// the program's X error handlers, SDL's video on the server, a window watched as the
// program watches its own; then a message sent over a second connection to the target,
// which fails. SDL wakes its event wait this way, over a connection of its own. The
// error is read when that connection closes. The exit code: 2 if a quit was requested.
int MessageFromASecondConnection(const std::string& server, Target target) {
  setenv("DISPLAY", server.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  InstallX11ErrorHandlers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 10;
  SDL_Window* window = SDL_CreateWindow("PRALLINO", 0, 0, 64, 48, 0);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return 11;
  WatchX11Window(SDL_GetWindowID(window));
  ::Display* second = XOpenDisplay(server.c_str());
  if (second == nullptr) return 12;
  Window to = info.info.x11.window;
  if (target == Target::ClosedWindow) SDL_DestroyWindow(window);
  if (target == Target::NoWindow) to = 0x1fffff00;  // in no client's range of ids
  if (target == Target::WindowTakenAway) XDestroyWindow(second, to);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.format = 8;
  XSendEvent(second, to, False, NoEventMask, &message);
  XCloseDisplay(second);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return TakeOutsideRequests() ? 2 : 0;
}

TEST(X11Window, AnXErrorOnAnotherConnectionDoesNotEndTheProgram) {
  if (!XvfbInstalled()) GTEST_SKIP() << "no Xvfb";
  const struct {
    Target target;
    const char* name;
    int exitCode;  // 2: the run ends as a close of the window does
    bool told;     // one line on standard error
  } cases[] = {
      {Target::ClosedWindow, "a late message to the window SDL has closed", 0, false},
      {Target::NoWindow, "a message to no window of the program's", 0, true},
      {Target::WindowTakenAway, "a message to the window another client destroyed", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Xvfb server;
    ASSERT_TRUE(server.Running());
    RunFolder folder;
    const std::string errPath = (folder.path() / "stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
      if (!freopen(errPath.c_str(), "w", stderr)) _exit(121);
      const int code = MessageFromASecondConnection(server.Display(), c.target);
      std::fflush(stderr);
      _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string err = folder.Read("stderr");
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << err;
    EXPECT_EQ(err.find("X Error of failed request"), std::string::npos) << err;
    EXPECT_EQ(err.find("prallino: X error: BadWindow") != std::string::npos, c.told) << err;
  }
}

}  // namespace

#endif

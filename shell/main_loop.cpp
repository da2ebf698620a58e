// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/main_loop.h"

#include <cstdint>
#include <string>

#include "game/ball.h"
#include "game/name_entry.h"
#include "game/new_game.h"
#include "game/paddle.h"
#include "game/stars.h"
#include "game/title.h"
#include "help/help.h"
#include "platform/devices/clock.h"
#include "platform/devices/dos.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/random.h"
#include "platform/devices/speaker.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/exit_codes.h"
#include "platform/runtime/heap.h"
#include "platform/runtime/text_output.h"
#include "platform/world/input.h"
#include "records/flags.h"
#include "records/records.h"
#include "records/stop.h"
#include "scores/result_list.h"
#include "scores/results.h"
#include "screen/clock_display.h"
#include "screen/geometry.h"
#include "screen/graphics_start.h"
#include "screen/mouse.h"
#include "screen/question.h"
#include "screen/text.h"
#include "screen/windows.h"
#include "shell/builtin_graphics.h"
#include "shell/exit.h"
#include "shell/trace.h"

namespace {

// The heap marks of the attract loop and of every pass.
struct HeapMarks {
  // Taken first in StartUp and released in NormalEnd.
  HeapMarkType StartMark = 0;
  // Released at the end of each pass, so a block that has to outlive a pass must be allocated
  // before this mark is taken.
  HeapMarkType PassMark = 0;
};
HeapMarks Marks;

// The paddle steps of the cursor block; the first four also work while the ball waits.
struct PaddleStep {
  std::uint8_t scan;
  int dx, dy;
};
constexpr PaddleStep kPaddleSteps[] = {
    {kScanDown, 0, 40},      {kScanUp, 0, -40},      {kScanRight, 30, 0},    {kScanLeft, -30, 0},
    {kScanPgDn, 30, 40},     {kScanPgUp, 30, -40},   {kScanHome, -30, -40},  {kScanEnd, -30, 40},
    {kScanCtrlRight, 4, 0},  {kScanCtrlLeft, -4, 0}, {kScanCtrlPgDn, 4, 4},  {kScanCtrlPgUp, 4, -4},
    {kScanCtrlHome, -4, -4}, {kScanCtrlEnd, -4, 4},
};
// Has to match the plain arrow keys at the head of the table; another entry moved in among them
// would work while the ball waits.
constexpr int kWaitingSteps = 4;

// Compares the code alone, so callers check ExtendedKey first: ordinary characters share these
// values, as ';' does with F1.
void ApplyPaddleSteps(int count) {
  for (int i = 0; i < count; ++i) {
    if (Shell.PendingKey == kPaddleSteps[i].scan) {
      Paddle.x = static_cast<std::int16_t>(Paddle.x + kPaddleSteps[i].dx);
      Paddle.y = static_cast<std::int16_t>(Paddle.y + kPaddleSteps[i].dy);
      StepPaddle();
    }
  }
}

std::string Decimal(unsigned v) { return std::to_string(v); }

// "Vers.: " + the date of PRALLINO.EXE (or of the running program) + the maker tag.
void BuildVersionLabel() {
  SearchRec found;
  std::int32_t stamp = 0;
  if (FindFirst("PRALLINO.EXE", 0x3F, found) == 0) {
    stamp = found.time;
  } else {
    stamp = OwnProgramTime();
  }
  DateTime dt{};
  UnpackTime(stamp, dt);
  Shell.VersionLabel = "Vers.: " + Decimal(dt.day) + "." + Decimal(dt.month) + "." + Decimal(dt.year) + " V.H.M.";
  // A two-digit day and month with a four-digit year give 7 + 10 + 7 = 24 characters, one below
  // the limit.
  if (Shell.VersionLabel.size() > 25) Shell.VersionLabel.resize(25);
}

// Reads a key in the game loop: the scan code of an extended key, with ExtendedKey set.
void ReadGameKey() {
  // With no key waiting, PendingKey and ExtendedKey keep their old values; WaitingPass clears
  // PendingKey beforehand for that reason.
  if (!KeyPressed()) return;
  Shell.PendingKey = ReadKey();
  Shell.ExtendedKey = false;
  // An extended key takes two reads: a 0, then its scan code.
  if (Shell.PendingKey == 0) {
    Shell.ExtendedKey = true;
    Shell.PendingKey = ReadKey();
  }
}

void ToggleSound() { Shell.SoundOn = !Shell.SoundOn; }

void ToggleMouse() {
  Shell.MouseOn = !Shell.MouseOn;
  SetMouseDriverInUseFromMouseOn();
}

// The order matters. Drivers and fonts are registered before InitGraphics needs them, and the exit
// handlers are installed before EmergencyStop becomes the quit handler. A failed registration
// halts before ExitProcedure is hooked in, so its error screens do not follow.
void StartUp() {
  Marks.StartMark = HeapMark();
  BuildVersionLabel();
  ToneOff();
  RegisterBuiltInGraphics();
  InstallExitHandlers();
  SetQuitHandler(EmergencyStop);
  if (GetCBreak()) SetCBreak(false);
  if (!GetVerify()) SetVerify(true);
  SetHeapReserve(16000);
  Shell.OutOfMemoryFlag = false;
  ClrScr();
  Randomize();
  Mouse.MouseStepX = 1;
  Mouse.MouseStepY = 1;
  Shell.GameStarted = false;
  Shell.CountdownOff = true;
  Shell.MouseOn = false;
  Shell.AskAgain = false;
  Game.NameCancelled = false;
  Shell.NewGameAnswer = false;
  InitGraphics();
  clearviewport();
  DrawTitleScreen();
  Game.FieldLeft = 29;
  Game.FieldTop = 10;
  MouseInit();
  MouseReset();
  MouseRead(Mouse.MouseLastX, Mouse.MouseLastY, Mouse.MouseButtons);
  Shell.PendingKey = 0;
  Mouse.MouseKey = 0;
  // Taken last, so that what start-up put on the heap outlives the releases in AttractLoop.
  Marks.PassMark = HeapMark();
}

// The opening questions, the name and the first high-score list.
void OpeningQuestions() {
  // ESC sets AskAgain, so the question comes back until it is answered.
  do AskYesNo("Haben Sie eine Maus ?", Shell.MouseOn);
  while (Shell.AskAgain);
  do AskYesNo("     Mit Sound ?", Shell.SoundOn);
  while (Shell.AskAgain);
  SetMouseDriverInUseFromMouseOn();
  do AskPlayerName();
  while (Game.NameCancelled);
  ScoreWindow(true);
  LoadResults();
  ShowResultList();
  ScoreWindow(false);
}

// Runs the title screen until a key or click has led through the opening questions. F1 clears
// PendingKey after the help, which keeps the loop going.
void AttractLoop() {
  do {
    MousePoll();
    ClockTick(34, 34);
    if (KeyPressed() || (Mouse.MouseEvent && Mouse.MouseButtons != 0)) {
      // The click goes in first, so a typed key replaces it. The inner loop keeps the last byte
      // read, which for an extended key is its scan code.
      if (Mouse.MouseEvent && Mouse.MouseButtons != 0) Shell.PendingKey = Mouse.MouseKey;
      while (KeyPressed()) Shell.PendingKey = ReadKey();
      if (UpCase(Shell.PendingKey) == 'Q') EmergencyStop();
      if (Shell.PendingKey == kScanF1) {  // F1, read as its scan code alone (as is ';')
        HelpScreen();
        Shell.PendingKey = 0;
      } else {
        OpeningQuestions();
      }
    }
    HeapRelease(Marks.PassMark);
    Idle();
  } while (Shell.PendingKey == 0);
}

void StartNewGameRecord() {
  NewGame();
  // Set after NewGame, so that the pending result belongs to the new game.
  Scores.GameResultPending = true;
}

void StartFirstGame() {
  Shell.GameStarted = true;
  Game.FieldLeft = 29;
  Game.FieldTop = 10;
  StartNewGameRecord();
  MouseReset();
  MouseHideCursor();
  MouseRead(Mouse.MouseLastX, Mouse.MouseLastY, Mouse.MouseButtons);
  MovePaddle(Mouse.MouseLastX, Mouse.MouseLastY);
  Paddle.x = Mouse.MouseLastX;
  Paddle.y = Mouse.MouseLastY;
  PlaceBallOnPaddle();
  DrawBall(Ball.lastX, Ball.lastY, Ball.x, Ball.y);
  // DrawBall needs the old and the new position, so the old one is updated only after the call.
  Ball.lastX = Ball.x;
  Ball.lastY = Ball.y;
  Shell.PendingKey = 0;
  Mouse.MouseKey = 0;
  // Renewed so that GameLoop does not release what the set-up of the first game allocated.
  Marks.PassMark = HeapMark();
}

// A pass while the ball rests on the paddle.
void WaitingPass() {
  // A key left from the previous pass must not launch the ball or move the paddle again.
  Shell.PendingKey = 0;
  Mouse.MouseKey = 0;
  // A click replaces the keyboard for this pass: button 1 counts as Enter, other buttons as no
  // key, and typed keys stay in the buffer.
  if (Shell.MouseOn && Mouse.MouseEvent && Mouse.MouseButtons != 0) {
    if (Mouse.MouseButtons == 1) Shell.PendingKey = kKeyEnter;
  } else {
    ReadGameKey();
  }
  if (Shell.PendingKey == kKeyEnter) {
    Ball.waiting = false;
    return;
  }
  if (Shell.MouseOn && Mouse.MouseEvent) {
    Paddle.x = Mouse.MouseX;
    Paddle.y = Mouse.MouseY;
    MovePaddle(Mouse.MouseX, Mouse.MouseY);
  } else if (!Shell.ExtendedKey) {
    const std::uint8_t up = UpCase(Shell.PendingKey);
    if (up == 'Q') EmergencyStop();
    if (up == 'S') {
      Shell.PendingKey = 0;
      ToggleSound();
    }
    if (up == 'M') {
      Shell.PendingKey = 0;
      ToggleMouse();
    }
  } else {
    if (Shell.PendingKey == kScanF1) {
      HelpScreen();
      Shell.PendingKey = 0;
    }
    // ExtendedKey may still be set from an earlier pass; PendingKey is then 0 and matches no
    // entry.
    ApplyPaddleSteps(kWaitingSteps);
  }
  PlaceBallOnPaddle();
  DrawBall(Ball.lastX, Ball.lastY, Ball.x, Ball.y);
  Ball.lastX = Ball.x;
  Ball.lastY = Ball.y;
}

// ESC: everything stands still until the next ESC; other keys are read and dropped.
void Pause() {
  // The ESC that led here would otherwise end the pause at once.
  Shell.PendingKey = 0;
  for (;;) {
    while (KeyPressed()) Shell.PendingKey = ReadKey();
    Idle();
    // ESC counts only as the last key read: with another key typed right behind it, the pause goes
    // on.
    if (!KeyPressed() && Shell.PendingKey == kKeyEscape) break;
  }
  Shell.PendingKey = 0;
}

// Yes to DOS ends GameLoop after this pass, yes to a new game closes the old one and starts the
// next, and no to both returns to the game as it stands.
void EndOfGameQuestions() {
  AskYesNo("   zur\x81"
           "ck zu DOS ?",
           Shell.QuitAnswer);
  if (!Shell.QuitAnswer) {
    AskYesNo("  Ein neues Spiel ? ", Shell.NewGameAnswer);
    if (Shell.NewGameAnswer) {
      // Has to come first, while the records still hold the game that is ending.
      FinishGame();
      StartNewGameRecord();
      PlaceBallOnPaddle();
    }
  }
  Shell.PendingKey = 0;
}

// A pass while the ball is in play: one game tick.
void PlayPass() {
  if (Shell.MouseOn && Mouse.MouseEvent) {
    Paddle.x = Mouse.MouseX;
    Paddle.y = Mouse.MouseY;
    MovePaddle(Mouse.MouseX, Mouse.MouseY);
  }
  AdvanceStars();
  AdvanceBall();
  ClockTick(34, 2);
  // A right click ends the game like an ordinary key (the help names it so).
  const bool rightClick = Shell.MouseOn && Mouse.MouseEvent && Mouse.MouseButtons == 2;
  // The limits differ: with BallsLeft at 0 the game goes on and ends at -1, whereas TimeLeft ends
  // it at 0.
  if (KeyPressed() || Game.BallsLeft < 0 || Game.TimeLeft <= 0 || rightClick) {
    if (rightClick) {
      Shell.PendingKey = Mouse.MouseKey;
      Shell.ExtendedKey = false;
    }
    // A waiting key replaces the click's key; without one the click's key stays.
    ReadGameKey();
    if (Shell.PendingKey != 0 && !Shell.ExtendedKey) {
      const std::uint8_t up = UpCase(Shell.PendingKey);
      if (up == 'Q') EmergencyStop();
      if (up == 'S') {
        ToggleSound();
        Shell.PendingKey = 0;
      }
      if (up == 'M') {
        ToggleMouse();
        Shell.PendingKey = 0;
      }
      // Pause returns with PendingKey at 0, so ESC does not bring up the questions below.
      if (Shell.PendingKey == kKeyEscape) Pause();
    }
    if (Shell.PendingKey != 0 && Shell.ExtendedKey) {
      if (Shell.PendingKey == kScanF1) {
        HelpScreen();
        Shell.PendingKey = 0;
      }
      ApplyPaddleSteps(static_cast<int>(std::size(kPaddleSteps)));
      Shell.PendingKey = 0;
    }
    // S, M, ESC and the extended keys have set PendingKey to 0 by now, so a key still here is an
    // ordinary one without a function, and it asks whether to stop.
    if (Shell.PendingKey != 0 || Game.TimeLeft <= 0 || Game.BallsLeft < 0) EndOfGameQuestions();
  }
}

// BeginTracePass comes before the pass because it notes whether the ball was waiting then;
// WriteTraceLine follows once the records have changed. A ball launched in WaitingPass is first
// moved by PlayPass in the next round.
void GameLoop() {
  do {
    BeginTracePass();
    MousePoll();
    if (Ball.waiting) {
      WaitingPass();
    } else {
      PlayPass();
    }
    WriteTraceLine();
    HeapRelease(Marks.PassMark);
    Pace();
  } while (!Shell.QuitAnswer);
}

// FinishGame draws a window and so has to run before the return to text mode.
void NormalEnd() {
  FinishGame();
  restorecrtmode();
  HeapRelease(Marks.StartMark);
  // Unhooked before the halt, so that ExitProcedure and its error screens do not run.
  System.ExitProc = Shell.SavedExitProcedure;
  Halt(kExitNormal);
}

}  // namespace

// The result is entered before saving and showing, so that both work on the updated table.
void FinishGame() {
  SetFullScreenViewport();
  EnterResult();
  ScoreWindow(true);
  SaveResults();
  ShowResultList();
  ScoreWindow(false);
  SetFullScreenViewport();
}

// AttractLoop loads the stored results through the opening questions, before the first game can
// add one.
void RunProgram() {
  StartUp();
  AttractLoop();
  StartFirstGame();
  GameLoop();
  NormalEnd();
}

// Forgets the marks without releasing any heap; StartUp takes both again.
void ResetMainLoopState() { Marks = HeapMarks{}; }

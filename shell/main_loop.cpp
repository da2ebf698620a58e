#include "shell/main_loop.h"

#include <cstdint>
#include <string>

#include "game/ball.h"
#include "records/flags.h"
#include "game/name_entry.h"
#include "game/new_game.h"
#include "game/paddle.h"
#include "records/records.h"
#include "game/stars.h"
#include "game/title.h"
#include "help/help.h"
#include "screen/mouse.h"
#include "platform/services/input.h"
#include "platform/services/clock.h"
#include "platform/services/dos.h"
#include "platform/services/exit_codes.h"
#include "platform/graphics/graphics.h"
#include "platform/services/heap.h"
#include "platform/services/key_codes.h"
#include "platform/services/keyboard.h"
#include "platform/services/random.h"
#include "platform/services/speaker.h"
#include "platform/services/text_output.h"
#include "scores/result_list.h"
#include "scores/results.h"
#include "screen/clock_display.h"
#include "screen/geometry.h"
#include "screen/question.h"
#include "screen/text.h"
#include "screen/windows.h"
#include "shell/builtin_graphics.h"
#include "records/stop.h"
#include "shell/exit.h"
#include "shell/trace.h"

namespace {

HeapMarkType StartMark = 0;
HeapMarkType PassMark = 0;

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
constexpr int kWaitingSteps = 4;

void ApplyPaddleSteps(int count) {
  for (int i = 0; i < count; ++i) {
    if (PendingKey == kPaddleSteps[i].scan) {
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
  VersionLabel = "Vers.: " + Decimal(dt.day) + "." + Decimal(dt.month) + "." + Decimal(dt.year) + " V.H.M.";
  if (VersionLabel.size() > 25) VersionLabel.resize(25);
}

// Reads a key in the game loop: the scan code of an extended key, with ExtendedKey set.
void ReadGameKey() {
  if (!KeyPressed()) return;
  PendingKey = ReadKey();
  ExtendedKey = false;
  if (PendingKey == 0) {
    ExtendedKey = true;
    PendingKey = ReadKey();
  }
}

void ToggleSound() { SoundOn = !SoundOn; }

void ToggleMouse() {
  MouseOn = !MouseOn;
  SetMouseDriverInUseFromMouseOn();
}

void StartUp() {
  StartMark = HeapMark();
  BuildVersionLabel();
  ToneOff();
  RegisterBuiltInGraphics();
  InstallExitHandlers();
  SetQuitHandler(EmergencyStop);
  if (GetCBreak()) SetCBreak(false);
  if (!GetVerify()) SetVerify(true);
  SetHeapReserve(16000);
  OutOfMemoryFlag = false;
  ClrScr();
  Randomize();
  MouseStepX = 1;
  MouseStepY = 1;
  GameStarted = false;
  CountdownOff = true;
  MouseOn = false;
  AskAgain = false;
  NameCancelled = false;
  NewGameAnswer = false;
  InitGraphics();
  clearviewport();
  DrawTitleScreen();
  FieldLeft = 29;
  FieldTop = 10;
  MouseInit();
  MouseReset();
  MouseRead(MouseLastX, MouseLastY, MouseButtons);
  PendingKey = 0;
  MouseKey = 0;
  PassMark = HeapMark();
}

// The opening questions, the name and the first high-score list.
void OpeningQuestions() {
  do AskYesNo("Haben Sie eine Maus ?", MouseOn);
  while (AskAgain);
  do AskYesNo("     Mit Sound ?", SoundOn);
  while (AskAgain);
  SetMouseDriverInUseFromMouseOn();
  do AskPlayerName();
  while (NameCancelled);
  ScoreWindow(true);
  LoadResults();
  ShowResultList();
  ScoreWindow(false);
}

void AttractLoop() {
  do {
    MousePoll();
    ClockTick(34, 34);
    if (KeyPressed() || (MouseEvent && MouseButtons != 0)) {
      if (MouseEvent && MouseButtons != 0) PendingKey = MouseKey;
      while (KeyPressed()) PendingKey = ReadKey();
      if (UpCase(PendingKey) == 'Q') EmergencyStop();
      if (PendingKey == kScanF1) {  // F1, read as its scan code alone (as is ';')
        HelpScreen();
        PendingKey = 0;
      } else {
        OpeningQuestions();
      }
    }
    HeapRelease(PassMark);
    Idle();
  } while (PendingKey == 0);
}

void StartNewGameRecord() {
  NewGame();
  GameResultPending = true;
}

void StartFirstGame() {
  GameStarted = true;
  FieldLeft = 29;
  FieldTop = 10;
  StartNewGameRecord();
  MouseReset();
  MouseHideCursor();
  MouseRead(MouseLastX, MouseLastY, MouseButtons);
  MovePaddle(MouseLastX, MouseLastY);
  Paddle.x = MouseLastX;
  Paddle.y = MouseLastY;
  PlaceBallOnPaddle();
  DrawBall(Ball.lastX, Ball.lastY, Ball.x, Ball.y);
  Ball.lastX = Ball.x;
  Ball.lastY = Ball.y;
  PendingKey = 0;
  MouseKey = 0;
  PassMark = HeapMark();
}

// A pass while the ball rests on the paddle.
void WaitingPass() {
  PendingKey = 0;
  MouseKey = 0;
  if (MouseOn && MouseEvent && MouseButtons != 0) {
    if (MouseButtons == 1) PendingKey = kKeyEnter;
  } else {
    ReadGameKey();
  }
  if (PendingKey == kKeyEnter) {
    Ball.waiting = false;
    return;
  }
  if (MouseOn && MouseEvent) {
    Paddle.x = MouseX;
    Paddle.y = MouseY;
    MovePaddle(MouseX, MouseY);
  } else if (!ExtendedKey) {
    const std::uint8_t up = UpCase(PendingKey);
    if (up == 'Q') EmergencyStop();
    if (up == 'S') {
      PendingKey = 0;
      ToggleSound();
    }
    if (up == 'M') {
      PendingKey = 0;
      ToggleMouse();
    }
  } else {
    if (PendingKey == kScanF1) {
      HelpScreen();
      PendingKey = 0;
    }
    ApplyPaddleSteps(kWaitingSteps);
  }
  PlaceBallOnPaddle();
  DrawBall(Ball.lastX, Ball.lastY, Ball.x, Ball.y);
  Ball.lastX = Ball.x;
  Ball.lastY = Ball.y;
}

// ESC: everything stands still until the next ESC; other keys are read and dropped.
void Pause() {
  PendingKey = 0;
  for (;;) {
    while (KeyPressed()) PendingKey = ReadKey();
    Idle();
    if (!KeyPressed() && PendingKey == kKeyEscape) break;
  }
  PendingKey = 0;
}

void EndOfGameQuestions() {
  AskYesNo("   zur\x81"
           "ck zu DOS ?",
           QuitAnswer);
  if (!QuitAnswer) {
    AskYesNo("  Ein neues Spiel ? ", NewGameAnswer);
    if (NewGameAnswer) {
      FinishGame();
      StartNewGameRecord();
      PlaceBallOnPaddle();
    }
  }
  PendingKey = 0;
}

// A pass while the ball is in play: one game tick.
void PlayPass() {
  if (MouseOn && MouseEvent) {
    Paddle.x = MouseX;
    Paddle.y = MouseY;
    MovePaddle(MouseX, MouseY);
  }
  AdvanceStars();
  AdvanceBall();
  ClockTick(34, 2);
  // A right click ends the game like an ordinary key (the help names it so).
  const bool rightClick = MouseOn && MouseEvent && MouseButtons == 2;
  if (KeyPressed() || BallsLeft < 0 || TimeLeft <= 0 || rightClick) {
    if (rightClick) {
      PendingKey = MouseKey;
      ExtendedKey = false;
    }
    ReadGameKey();
    if (PendingKey != 0 && !ExtendedKey) {
      const std::uint8_t up = UpCase(PendingKey);
      if (up == 'Q') EmergencyStop();
      if (up == 'S') {
        ToggleSound();
        PendingKey = 0;
      }
      if (up == 'M') {
        ToggleMouse();
        PendingKey = 0;
      }
      if (PendingKey == kKeyEscape) Pause();
    }
    if (PendingKey != 0 && ExtendedKey) {
      if (PendingKey == kScanF1) {
        HelpScreen();
        PendingKey = 0;
      }
      ApplyPaddleSteps(static_cast<int>(std::size(kPaddleSteps)));
      PendingKey = 0;
    }
    if (PendingKey != 0 || TimeLeft <= 0 || BallsLeft < 0) EndOfGameQuestions();
  }
}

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
    HeapRelease(PassMark);
    Pace();
  } while (!QuitAnswer);
}

void NormalEnd() {
  FinishGame();
  restorecrtmode();
  HeapRelease(StartMark);
  ExitProc = SavedExitProcedure;
  Halt(kExitNormal);
}

}  // namespace

void FinishGame() {
  SetFullScreenViewport();
  EnterResult();
  ScoreWindow(true);
  SaveResults();
  ShowResultList();
  ScoreWindow(false);
  SetFullScreenViewport();
}

void RunProgram() {
  StartUp();
  AttractLoop();
  StartFirstGame();
  GameLoop();
  NormalEnd();
}

void ResetMainLoopState() {
  StartMark = 0;
  PassMark = 0;
}

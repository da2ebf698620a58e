// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/trace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/services/clock.h"
#include "records/flags.h"
#include "records/records.h"

// The shortest text that reads back to the same double, in the plain form that
// std::to_chars gives (fixed or scientific, whichever is shorter, fixed on a
// tie), written by hand because not every C++ library has to_chars for double.
// JSON has no NaN or infinity.
void AppendReal(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (std::signbit(v)) out += '-';
  v = std::fabs(v);
  if (v == 0.0) {
    out += '0';
    return;
  }
  // The fewest significant digits that read back exactly: "d.ddde+X".
  char sci[40];
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision, v);
    if (std::strtod(sci, nullptr) == v) break;
  }
  std::string digits;
  const char* p = sci;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  const int n = static_cast<int>(digits.size());
  const int absExponent = exponent < 0 ? -exponent : exponent;
  const int sciLength = n + (n > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
  int fixedLength;
  if (exponent >= 0) {
    fixedLength = n <= exponent + 1 ? exponent + 1 : n + 1;
  } else {
    fixedLength = 1 - exponent + n;  // "0." and -exponent-1 zeros before the digits
  }
  if (fixedLength > sciLength) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    if (absExponent < 10) out += '0';
    out += std::to_string(absExponent);
  } else if (exponent >= 0) {
    if (n <= exponent + 1) {
      // A whole number prints all its digits exactly, as to_chars does beyond 2^53.
      char whole[320];
      std::snprintf(whole, sizeof whole, "%.0f", v);
      out += whole;
    } else {
      out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
      out += '.';
      out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
}

namespace {
// The trace file and the pass being traced.
struct TraceState {
  std::FILE* file = nullptr;
  long pass = 0;
  bool waitingAtStart = false;
};
TraceState Trace;

class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  void Key(const char* name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\":";
  }
  void Int(const char* name, long v) {
    Key(name);
    out_ += std::to_string(v);
  }
  void Real(const char* name, double v) {
    Key(name);
    AppendReal(out_, v);
  }
  void Bool(const char* name, bool v) {
    Key(name);
    out_ += v ? "true" : "false";
  }

 private:
  std::string& out_;
  bool first_ = true;
};

void AppendBall(std::string& out) {
  JsonObject o(out);
  o.Real("exactX", Ball.exactX);
  o.Real("exactY", Ball.exactY);
  o.Int("x", Ball.x);
  o.Int("y", Ball.y);
  o.Int("lastX", Ball.lastX);
  o.Int("lastY", Ball.lastY);
  o.Real("vx", Ball.vx);
  o.Real("vy", Ball.vy);
  o.Int("reach", Ball.reach);
  o.Int("hitX", Ball.hitX);
  o.Int("hitY", Ball.hitY);
  o.Int("stepCounter", Ball.stepCounter);
  o.Int("stepPeriod", Ball.stepPeriod);
  o.Bool("waiting", Ball.waiting);
  o.Bool("firstDraw", Ball.firstDraw);
}

void AppendPaddle(std::string& out) {
  JsonObject o(out);
  o.Int("x", Paddle.x);
  o.Int("y", Paddle.y);
  o.Bool("shown", Paddle.shown);
  o.Int("shownX", Paddle.shownX);
  o.Int("shownY", Paddle.shownY);
}

void AppendStars(std::string& out) {
  out += '[';
  for (int k = 1; k <= 10; ++k) {
    if (k > 1) out += ',';
    const StarRecord& star = Stars[k];
    JsonObject o(out);
    o.Int("active", star.active);
    o.Int("left", star.left);
    o.Int("top", star.top);
    o.Int("right", star.right);
    o.Int("bottom", star.bottom);
    o.Real("exactTop", star.exactTop);
    o.Int("drawnLeft", star.drawnLeft);
    o.Int("drawnTop", star.drawnTop);
  }
  out += ']';
}
}  // namespace

bool OpenTrace(const std::string& path) {
  CloseTrace();
  if (path.empty()) return true;
  Trace.file = std::fopen(path.c_str(), "wb");
  return Trace.file != nullptr;
}

void BeginTracePass() {
  ++Trace.pass;
  Trace.waitingAtStart = Ball.waiting;
}

void WriteTraceLine() {
  if (Trace.file == nullptr) return;
  std::string line = GameRecordsJson();
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), Trace.file);
  std::fflush(Trace.file);  // a run that ends abnormally keeps every line written so far
}

std::string GameRecordsJson() {
  std::string out;
  out.reserve(2048);
  {
    JsonObject o(out);
    o.Int("pass", Trace.pass);
    // Whole milliseconds, rounded to the nearest (halves away from zero).
    o.Real("ms", RunMilliseconds());
    // Before the first pass of the game loop: the ball as it is now.
    o.Bool("waiting", Trace.pass > 0 ? Trace.waitingAtStart : Ball.waiting);
    o.Int("Score", Game.Score);
    o.Int("SecondScore", Game.SecondScore);
    o.Int("TimeLeft", Game.TimeLeft);
    o.Int("TimeMinutes", Game.TimeMinutes);
    o.Int("TimeSeconds", Game.TimeSeconds);
    o.Int("BallsLeft", Game.BallsLeft);
    o.Int("BallDelay", Game.BallDelay);
    o.Int("StarsInPlay", Game.StarsInPlay);
    o.Real("PointsFactor", Game.PointsFactor);
    o.Real("SpeedLevel", Game.SpeedLevel);
    o.Real("FallSpeed", Game.FallSpeed);
    o.Int("CurrentStar", Game.CurrentStar);
    o.Int("StarDivider", Game.StarDivider);
    o.Int("SpawnDivider", Game.SpawnDivider);
    o.Bool("SoundOn", Shell.SoundOn);
    o.Bool("MouseOn", Shell.MouseOn);
    o.Int("PendingKey", Shell.PendingKey);
    o.Key("Ball");
    AppendBall(out);
    o.Key("Paddle");
    AppendPaddle(out);
    o.Key("Stars");
    AppendStars(out);
  }
  return out;
}

void CloseTrace() {
  if (Trace.file != nullptr) {
    std::fclose(Trace.file);
    Trace.file = nullptr;
  }
}

void ResetTrace() {
  CloseTrace();
  Trace = TraceState{};
}

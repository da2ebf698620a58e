// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/devices/clock.h"
#include "records/flags.h"
#include "records/records.h"
#include "shell/record_list.h"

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

// The longest line the records can give: 121 members of at most 12-letter names and 24-character
// values, and the brackets.
constexpr std::size_t kLineCapacity = 8192;

// Writes one JSON line straight into a fixed buffer: no text is built per member.
class LineBuffer {
 public:
  void Put(char c) { text_[size_++] = c; }
  void Put(std::string_view s) {
    std::memcpy(text_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  void PutInt(long v) { size_ = static_cast<std::size_t>(std::to_chars(text_ + size_, End(), v).ptr - text_); }
  void PutReal(double v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // The shortest form that reads back, as AppendReal writes it by hand.
    if (std::isfinite(v)) {
      size_ = static_cast<std::size_t>(std::to_chars(text_ + size_, End(), v).ptr - text_);
      return;
    }
#endif
    std::string real;
    AppendReal(real, v);
    Put(real);
  }
  std::string_view Text() const { return {text_, size_}; }

 private:
  char* End() { return text_ + kLineCapacity; }
  char text_[kLineCapacity];
  std::size_t size_ = 0;
};

class JsonObject {
 public:
  explicit JsonObject(LineBuffer& out) : out_(out) { out_.Put('{'); }
  ~JsonObject() { out_.Put('}'); }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  void Key(std::string_view name) {
    if (!first_) out_.Put(',');
    first_ = false;
    out_.Put('"');
    out_.Put(name);
    out_.Put("\":");
  }
  void Int(std::string_view name, long v) {
    Key(name);
    out_.PutInt(v);
  }
  void Real(std::string_view name, double v) {
    Key(name);
    out_.PutReal(v);
  }
  void Bool(std::string_view name, bool v) {
    Key(name);
    out_.Put(v ? "true" : "false");
  }

 private:
  LineBuffer& out_;
  bool first_ = true;
};

// Game's and Shell's members are the line's own; Ball, Paddle and Stars are members of their own.
void AppendRecord(JsonObject& o, LineBuffer&, const GameRecords& game) {
  o.Int("Score", game.Score);
  o.Int("SecondScore", game.SecondScore);
  o.Int("TimeLeft", game.TimeLeft);
  o.Int("TimeMinutes", game.TimeMinutes);
  o.Int("TimeSeconds", game.TimeSeconds);
  o.Int("BallsLeft", game.BallsLeft);
  o.Int("BallDelay", game.BallDelay);
  o.Int("StarsInPlay", game.StarsInPlay);
  o.Real("PointsFactor", game.PointsFactor);
  o.Real("SpeedLevel", game.SpeedLevel);
  o.Real("FallSpeed", game.FallSpeed);
  o.Int("CurrentStar", game.CurrentStar);
  o.Int("StarDivider", game.StarDivider);
  o.Int("SpawnDivider", game.SpawnDivider);
}

void AppendRecord(JsonObject& o, LineBuffer&, const ShellFlags& shell) {
  o.Bool("SoundOn", shell.SoundOn);
  o.Bool("MouseOn", shell.MouseOn);
  o.Int("PendingKey", shell.PendingKey);
}

void AppendRecord(JsonObject& line, LineBuffer& out, const BallState& ball) {
  line.Key("Ball");
  JsonObject o(out);
  o.Real("exactX", ball.exactX);
  o.Real("exactY", ball.exactY);
  o.Int("x", ball.x);
  o.Int("y", ball.y);
  o.Int("lastX", ball.lastX);
  o.Int("lastY", ball.lastY);
  o.Real("vx", ball.vx);
  o.Real("vy", ball.vy);
  o.Int("reach", ball.reach);
  o.Int("hitX", ball.hitX);
  o.Int("hitY", ball.hitY);
  o.Int("stepCounter", ball.stepCounter);
  o.Int("stepPeriod", ball.stepPeriod);
  o.Bool("waiting", ball.waiting);
  o.Bool("firstDraw", ball.firstDraw);
}

void AppendRecord(JsonObject& line, LineBuffer& out, const PaddleState& paddle) {
  line.Key("Paddle");
  JsonObject o(out);
  o.Int("x", paddle.x);
  o.Int("y", paddle.y);
  o.Bool("shown", paddle.shown);
  o.Int("shownX", paddle.shownX);
  o.Int("shownY", paddle.shownY);
}

void AppendRecord(JsonObject& line, LineBuffer& out, const CheckedArray<StarRecord, 1, 10>& stars) {
  line.Key("Stars");
  out.Put('[');
  for (int k = 1; k <= 10; ++k) {
    if (k > 1) out.Put(',');
    const StarRecord& star = stars[k];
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
  out.Put(']');
}

// The game records as one JSON object.
void WriteRecords(LineBuffer& out) {
  JsonObject o(out);
  o.Int("pass", Trace.pass);
  // Whole milliseconds, rounded to the nearest (halves away from zero).
  o.Real("ms", RunMilliseconds());
  // Before the first pass of the game loop: the ball as it is now.
  o.Bool("waiting", Trace.pass > 0 ? Trace.waitingAtStart : Ball.waiting);
  std::apply([&](const auto&... record) { (AppendRecord(o, out, record), ...); }, TracedRecords());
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
  LineBuffer line;
  WriteRecords(line);
  line.Put('\n');
  const std::string_view text = line.Text();
  std::fwrite(text.data(), 1, text.size(), Trace.file);
  std::fflush(Trace.file);  // a run that ends abnormally keeps every line written so far
}

std::string GameRecordsJson() {
  LineBuffer out;
  WriteRecords(out);
  return std::string(out.Text());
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

// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/trace.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/devices/clock.h"
#include "records/flags.h"
#include "records/records.h"
#include "shell/record_list.h"

namespace {
// The longest real WriteReal gives: a sign, 17 digits, the point and "e-308"; or a
// sign and the 22 digits of a whole number below 1e22.
constexpr std::size_t kRealCapacity = 32;

// Writes a whole number from 0 to below 1e22 with all its digits, exactly. (fmt's
// "{:.0f}" would too, but costs the page's program some 30 KB more.)
char* WriteWhole(char* out, double v) {
  char* const end = out + kRealCapacity;
  if (v < 0x1p63) return std::to_chars(out, end, static_cast<std::uint64_t>(v)).ptr;
  // From 2^63 up v is k times 2^11, k below 2^63; k * 2^11 is split at 10^9 to stay in 64 bits.
  constexpr std::uint64_t kBillion = 1000000000;
  const auto k = static_cast<std::uint64_t>(v / 2048.0);
  std::uint64_t low = k % kBillion * 2048;
  const std::uint64_t high = k / kBillion * 2048 + low / kBillion;
  low %= kBillion;
  out = std::to_chars(out, end, high).ptr;
  for (int i = 8; i >= 0; --i, low /= 10) out[i] = static_cast<char>('0' + low % 10);
  return out + 9;
}

// Writes finite v at out (kRealCapacity bytes) and returns the end: the shortest
// text that reads back, as std::to_chars(double) gives it, fixed or scientific
// whichever is shorter, fixed on a tie. {fmt} finds the shortest digits on every
// build, but lays them out by the power of ten alone: fixed from 1e-4 to below
// 1e16, scientific outside. Where the lengths choose the other form, the digits
// are laid out again.
char* WriteReal(char* out, double v) {
  char* const end = fmt::format_to(out, FMT_COMPILE("{}"), v);
  if (v == 0.0) return end;  // "0" or "-0", as to_chars
  char* const begin = out + (*out == '-' ? 1 : 0);
  char* const e = std::find(begin, end, 'e');
  const bool fmtScientific = e != end;
  // fmt's digits: where they start, how many, and the power of ten of the first.
  const char* first = begin;
  int count = 0;
  int exponent = 0;
  if (fmtScientific) {
    count = static_cast<int>(e - begin) - (e - begin > 1 ? 1 : 0);  // "d.ddd" or "d"
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  } else {
    const char* const point = std::find(begin, end, '.');
    if (point != end && *begin != '0') return end;  // "ddd.ddd" is always the shorter
    if (point == end) {
      // A whole number: its trailing zeros only pad the digits.
      exponent = static_cast<int>(end - begin) - 1;
      count = exponent + 1;
      while (begin[count - 1] == '0') --count;
    } else {
      // "0.000ddd"
      first = point + 1;
      while (*first == '0') ++first;
      exponent = -static_cast<int>(first - point);
      count = static_cast<int>(end - first);
    }
  }
  const int absExponent = exponent < 0 ? -exponent : exponent;
  const int sciLength = count + (count > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
  int fixedLength;
  if (exponent >= 0) {
    fixedLength = count <= exponent + 1 ? exponent + 1 : count + 1;
  } else {
    fixedLength = 1 - exponent + count;  // "0." and -exponent-1 zeros before the digits
  }
  const bool scientific = fixedLength > sciLength;
  if (scientific == fmtScientific) return end;
  // Only a whole number from 1e16 up turns fixed; to_chars prints all its digits
  // exactly, not the shortest ones padded with zeros.
  if (!scientific) return WriteWhole(begin, std::fabs(v));
  // Fixed digits in a row ("ddd000" or "0.000ddd") to "d.ddde+XX".
  char digits[kRealCapacity] = {};
  std::copy(first, first + count, digits);
  char* p = begin;
  *p++ = digits[0];
  if (count > 1) {
    *p++ = '.';
    p = std::copy(digits + 1, digits + count, p);
  }
  *p++ = 'e';
  *p++ = exponent < 0 ? '-' : '+';
  if (absExponent < 10) *p++ = '0';
  return std::to_chars(p, p + 4, absExponent).ptr;
}
}  // namespace

// JSON has no NaN or infinity.
void AppendReal(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char text[kRealCapacity];
  out.append(text, WriteReal(text, v));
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
    if (std::isfinite(v)) {
      size_ = static_cast<std::size_t>(WriteReal(text_ + size_, v) - text_);
    } else {
      Put("null");
    }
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

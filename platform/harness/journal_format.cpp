// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/harness/journal_format.h"

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "platform/graphics/adapter_name.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/zlib_pack.h"

namespace {

constexpr std::string_view kMagic = "PRALLINO-JOURNAL";
constexpr std::size_t kLongestFormatLine = 512;
constexpr std::uint32_t kLargestBlock = 16u << 20;
// The most a journal's entries may take unpacked, as the replay holds them all: some eleven hours
// of play in the window, whose entries take about 190 KB a minute.
constexpr std::size_t kLargestEntries = std::size_t{128} << 20;

constexpr std::uint8_t kTagWait = 1, kTagAskClock = 2, kTagQuit = 3, kTagAnswer = 16;
constexpr char kKindCompressed = 'Z', kKindRaw = 'R';

// The shape of each question's answer: its numbers, their bounds, and whether bytes follow.
struct AnswerShape {
  int numbers;
  std::array<std::int64_t, 4> low, high;
  std::size_t maxBytes;  // 0: no bytes
};
constexpr std::int64_t kI32Low = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32High = std::numeric_limits<std::int32_t>::max();
constexpr AnswerShape kFileResult{1, {0}, {255}, 0};
constexpr std::array<AnswerShape, kQuestionCount> kShapes = {{
    {1, {0}, {1}, 0},                                                  // KeyWaiting
    {1, {-1}, {255}, 0},                                               // KeyRead
    {3, {0, 0, 0}, {65535, 65535, 65535}, 0},                          // MouseRead
    {4, {0, 0, 0, 0}, {23, 59, 59, 99}, 0},                            // TimeOfDay
    {4, {1, 1, 1, 0}, {65535, 12, 31, 6}, 0},                          // Date
    {1, {kI32Low}, {kI32High}, 0},                                     // Display
    {4, {0, 0, kI32Low, 0}, {255, 255, kI32High, kI32High}, 4096},     // FileSearch
    {1, {kI32Low}, {kI32High}, 0},                                     // ProgramTime
    kFileResult,                                                       // FileReset
    kFileResult,                                                       // FileRewrite
    {1, {0}, {255}, 1u << 20},                                         // FileRead
    kFileResult,                                                       // FileWrite
    kFileResult,                                                       // FileClose
}};

void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void PutSigned(std::string& out, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  PutVarint(out, (u << 1) ^ (v < 0 ? ~std::uint64_t{0} : 0));
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(std::string_view in, std::size_t pos) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
  return v;
}

std::uint32_t Crc(std::string_view bytes) { return Crc32(bytes.data(), bytes.size()); }

std::string BlockHeader(char kind, std::uint32_t rawLength, std::string_view stored) {
  std::string out(1, kind);
  PutU32(out, rawLength);
  PutU32(out, static_cast<std::uint32_t>(stored.size()));
  PutU32(out, Crc(stored));
  return out;
}

// What the well-formed block headers from pos on say the entries take unpacked, so that a journal
// that would unpack to more than the replay may hold is refused before any of it is unpacked.
std::uint64_t DeclaredEntryBytes(std::string_view file, std::size_t pos) {
  std::uint64_t total = 0;
  while (file.size() - pos >= kBlockHeaderBytes) {
    const std::uint32_t rawLength = GetU32(file, pos + 1), storedLength = GetU32(file, pos + 5);
    if ((file[pos] != kKindCompressed && file[pos] != kKindRaw) || rawLength > kLargestBlock ||
        storedLength > kLargestBlock || file.size() - pos - kBlockHeaderBytes < storedLength) {
      break;
    }
    total += rawLength;
    pos += kBlockHeaderBytes + storedLength;
  }
  return total;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Reads "key=value" words of the format line into settings; false if one is missing or malformed.
bool ParseSettings(std::string_view line, JournalSettings& settings) {
  bool program = false, adapter = false, mouse = false, heap = false, ticks = false;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t eq = word.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "program") {
      settings.program = std::string(value);
      program = !value.empty();
    } else if (key == "adapter") {
      const std::optional<Adapter> named = AdapterNamed(value);
      if (!named) return false;
      settings.adapter = *named;
      adapter = true;
    } else if (key == "mouse") {
      if (value != "on" && value != "off") return false;
      settings.mouse = value == "on";
      mouse = true;
    } else if (key == "heap") {
      heap = ParseNumber(value, settings.heapLimit) && settings.heapLimit >= -1 && settings.heapLimit != 0;
      if (!heap) return false;
    } else if (key == "ticks") {
      ticks = ParseNumber(value, settings.ticksPerSecond) && settings.ticksPerSecond >= 1 &&
              settings.ticksPerSecond <= 100000;
      if (!ticks) return false;
    }
  }
  return program && adapter && mouse && heap && ticks;
}

}  // namespace

std::string JournalFormatLine(const JournalSettings& settings) {
  return std::string(kMagic) + " " + std::to_string(kJournalFormatVersion) + " program=" + settings.program +
         " adapter=" + std::string(AdapterName(settings.adapter)) + " mouse=" + (settings.mouse ? "on" : "off") +
         " heap=" + std::to_string(settings.heapLimit) + " ticks=" + std::to_string(settings.ticksPerSecond) + "\n";
}

void EncodeEntry(const JournalEntry& entry, AnswerHistory& history, std::string& raw) {
  switch (entry.kind) {
    case JournalEntry::Kind::Wait:
    case JournalEntry::Kind::AskClock:
      raw.push_back(static_cast<char>(entry.kind == JournalEntry::Kind::Wait ? kTagWait : kTagAskClock));
      PutSigned(raw, entry.deltaUs);
      return;
    case JournalEntry::Kind::Quit:
      raw.push_back(static_cast<char>(kTagQuit));
      return;
    case JournalEntry::Kind::Answer:
      break;
  }
  const auto q = static_cast<std::size_t>(entry.question);
  const AnswerShape& shape = kShapes[q];
  raw.push_back(static_cast<char>(kTagAnswer + q));
  for (int i = 0; i < shape.numbers; ++i) {
    const auto index = static_cast<std::size_t>(i);
    PutSigned(raw, entry.answer.n[index] - history.last[q][index]);
    history.last[q][index] = entry.answer.n[index];
  }
  if (shape.maxBytes > 0) {
    PutVarint(raw, entry.answer.bytes.size());
    raw += entry.answer.bytes;
  }
}

bool JournalDecoder::Next(JournalEntry& entry) {
  if (damaged_ || pos_ >= raw_.size()) return false;
  const auto fail = [this] {
    damaged_ = true;
    return false;
  };
  const auto varint = [this](std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64 && pos_ < raw_.size(); shift += 7) {
      const auto byte = static_cast<unsigned char>(raw_[pos_++]);
      v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  };
  const auto signedVarint = [&](std::int64_t& v) {
    std::uint64_t u = 0;
    if (!varint(u)) return false;
    v = static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    return true;
  };
  const auto tag = static_cast<unsigned char>(raw_[pos_++]);
  entry = JournalEntry{};
  if (tag == kTagWait || tag == kTagAskClock) {
    entry.kind = tag == kTagWait ? JournalEntry::Kind::Wait : JournalEntry::Kind::AskClock;
    if (!signedVarint(entry.deltaUs) || entry.deltaUs < 0 || entry.deltaUs > (std::int64_t{1} << 50)) return fail();
    return true;
  }
  if (tag == kTagQuit) {
    entry.kind = JournalEntry::Kind::Quit;
    return true;
  }
  if (tag < kTagAnswer || tag >= kTagAnswer + kQuestionCount) return fail();
  const std::size_t q = tag - kTagAnswer;
  const AnswerShape& shape = kShapes[q];
  entry.kind = JournalEntry::Kind::Answer;
  entry.question = static_cast<Question>(q);
  for (int i = 0; i < shape.numbers; ++i) {
    const auto index = static_cast<std::size_t>(i);
    std::int64_t delta = 0;
    if (!signedVarint(delta)) return fail();
    const auto value = static_cast<std::int64_t>(static_cast<std::uint64_t>(history_.last[q][index]) +
                                                 static_cast<std::uint64_t>(delta));
    if (value < shape.low[index] || value > shape.high[index]) return fail();
    entry.answer.n[index] = history_.last[q][index] = value;
  }
  if (shape.maxBytes > 0) {
    std::uint64_t length = 0;
    if (!varint(length) || length > shape.maxBytes || length > raw_.size() - pos_) return fail();
    entry.answer.bytes.assign(raw_.substr(pos_, length));
    pos_ += length;
  }
  return true;
}

std::string CompressedBlock(std::string_view raw) {
  std::vector<std::uint8_t> out;
  if (ZlibPack(raw.data(), raw.size(), out) != PackResult::Packed) {
    return BlockHeader(kKindRaw, static_cast<std::uint32_t>(raw.size()), raw) + std::string(raw);
  }
  const std::string_view stored(reinterpret_cast<const char*>(out.data()), out.size());
  return BlockHeader(kKindCompressed, static_cast<std::uint32_t>(raw.size()), stored) + std::string(stored);
}

void RawBlockHeader(std::string_view raw, unsigned char (&header)[kBlockHeaderBytes]) {
  const auto length = static_cast<std::uint32_t>(raw.size());
  const std::uint32_t crc = Crc(raw);
  header[0] = static_cast<unsigned char>(kKindRaw);
  for (int i = 0; i < 4; ++i) {
    header[1 + i] = static_cast<unsigned char>((length >> (8 * i)) & 0xFF);
    header[5 + i] = static_cast<unsigned char>((length >> (8 * i)) & 0xFF);
    header[9 + i] = static_cast<unsigned char>((crc >> (8 * i)) & 0xFF);
  }
}

bool ReadJournal(std::string_view file, JournalSettings& settings, std::string& raw, std::string& error) {
  const std::size_t newline = file.substr(0, kLongestFormatLine).find('\n');
  const std::string_view line = newline == std::string_view::npos ? file.substr(0, 0) : file.substr(0, newline);
  if (line.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") {
    error = "not a PRALLINO journal";
    return false;
  }
  const std::string_view rest = line.substr(kMagic.size() + 1);
  const std::string_view versionText = rest.substr(0, rest.find(' '));
  int version = 0;
  if (!ParseNumber(versionText, version)) {
    error = "not a PRALLINO journal";
    return false;
  }
  if (version != kJournalFormatVersion) {
    error = "a journal of format version " + std::string(versionText) + "; this program replays version " +
            std::to_string(kJournalFormatVersion);
    return false;
  }
  if (!ParseSettings(rest, settings)) {
    error = "the journal's format line is damaged";
    return false;
  }
  raw.clear();
  std::size_t pos = newline + 1;
  const std::uint64_t declared = DeclaredEntryBytes(file, pos);
  if (declared > kLargestEntries) {
    error = "the journal unpacks to more than " + std::to_string(kLargestEntries >> 20) + " MiB";
    return false;
  }
  raw.reserve(static_cast<std::size_t>(declared) + 1);
  while (pos < file.size()) {
    const std::string where = " (block at byte " + std::to_string(pos) + ")";
    if (file.size() - pos < kBlockHeaderBytes) {
      error = "the journal is cut short" + where;
      return false;
    }
    const char kind = file[pos];
    const std::uint32_t rawLength = GetU32(file, pos + 1), storedLength = GetU32(file, pos + 5);
    const std::uint32_t crc = GetU32(file, pos + 9);
    if ((kind != kKindCompressed && kind != kKindRaw) || rawLength > kLargestBlock || storedLength > kLargestBlock) {
      error = "the journal is damaged" + where;
      return false;
    }
    if (file.size() - pos - kBlockHeaderBytes < storedLength) {
      error = "the journal is cut short" + where;
      return false;
    }
    const std::string_view stored = file.substr(pos + kBlockHeaderBytes, storedLength);
    if (Crc(stored) != crc) {
      error = "the journal is damaged" + where;
      return false;
    }
    if (kind == kKindRaw) {
      if (rawLength != storedLength) {
        error = "the journal is damaged" + where;
        return false;
      }
      raw += stored;
    } else {
      // Unpacked straight into the end of raw; a spare byte gives zlib room even for an empty block.
      const std::size_t start = raw.size();
      raw.resize(start + rawLength + 1);
      if (!ZlibUnpack(stored.data(), stored.size(), raw.data() + start, rawLength)) {
        error = "the journal is damaged" + where;
        return false;
      }
      raw.resize(start + rawLength);
    }
    pos += kBlockHeaderBytes + storedLength;
  }
  JournalDecoder decoder(raw);
  JournalEntry entry;
  while (decoder.Next(entry)) {
  }
  if (decoder.Damaged()) {
    error = "the journal is damaged (an entry that cannot be)";
    return false;
  }
  return true;
}

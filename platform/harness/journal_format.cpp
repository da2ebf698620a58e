// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/harness/journal_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/graphics/adapter_name.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/zlib_pack.h"

namespace {

constexpr std::string_view kMagic = "PRALLINO-JOURNAL";
// The leading space is part of the word, so Open finds it only at the start of a word. The
// checksum covers the text before that space.
constexpr std::string_view kCheckWord = " check=";
// Open looks for the newline within this many bytes; a file without one there is turned away as
// not a journal.
constexpr std::size_t kLongestFormatLine = 512;

// The byte that opens an entry. An answer's tag is kTagAnswer plus the number of its question, so
// the order of the questions is part of the format: question 2 is written as 18.
constexpr std::uint8_t kTagWait = 1, kTagAskClock = 2, kTagQuit = 3, kTagWaitExact = 4, kTagAskClockExact = 5,
                       kTagDigest = 6, kTagAnswer = 16;
constexpr char kKindCompressed = 'Z', kKindRaw = 'R', kKindEnd = 'E';

// The shape of each question's answer: its numbers, their bounds, and whether bytes follow.
struct AnswerShape {
  int numbers;
  // Both ends are allowed. DecodeEntry enforces them; EncodeEntry writes what it is given, so an
  // answer outside them makes a journal that does not read back.
  std::array<std::int64_t, 4> low, high;
  std::size_t maxBytes;  // 0: no bytes
};
constexpr std::int64_t kI32Low = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32High = std::numeric_limits<std::int32_t>::max();
constexpr AnswerShape kFileResult{1, {0}, {255}, 0};
// Indexed by the value of Question, so the rows must keep that order. Changing a row's count of
// numbers, or whether bytes follow, changes how every later byte of a block is read.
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

// The clock as a whole number of microseconds, where it is one; the clock of a real-time
// backend always is, a virtual one at most tick rates.
std::int64_t Microseconds(double ms) { return std::llround(ms * 1000.0); }
// A clock's bits: for clocks of zero and above, in the order of the clocks. (memcpy, not
// std::bit_cast, which the web build's library lacks.)
std::uint64_t Bits(double ms) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &ms, sizeof bits);
  return bits;
}
// The inverse of Bits, so an exact clock comes back bit for bit.
double FromBits(std::uint64_t bits) {
  double ms = 0.0;
  std::memcpy(&ms, &bits, sizeof ms);
  return ms;
}
// The longest clock as bits. As bits sort like the clocks, DecodeEntry can check the limit on
// whole numbers.
const std::uint64_t kLongestClockBits = Bits(static_cast<double>(kLongestJournalClockUs) / 1000.0);

// Seven bits to a byte, lowest first, the top bit set while more follow: 300 becomes AC 02. Zero
// still takes one byte.
void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit, so that small differences of either sign stay short: 0, -1,
// 1, -2 become 0, 1, 2, 3. The shift is done unsigned, where it cannot overflow.
void PutSigned(std::string& out, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  PutVarint(out, (u << 1) ^ (v < 0 ? ~std::uint64_t{0} : 0));
}

// Lowest byte first whatever the machine, so a journal can move between backends.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU32(unsigned char* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// The caller makes sure that four bytes stand at pos. The cast to unsigned char keeps bytes of
// 0x80 and above from spreading their sign over the higher bits.
std::uint32_t GetU32(std::string_view in, std::size_t pos) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
  return v;
}

// A block's header: kind, number, entries' length, stored length, then the CRC-32 of those
// thirteen bytes and the stored ones.
void BlockHeader(char kind, std::uint32_t sequence, std::uint32_t rawLength, std::string_view stored,
                 unsigned char (&header)[kBlockHeaderBytes]) {
  header[0] = static_cast<unsigned char>(kind);
  PutU32(header + 1, sequence);
  PutU32(header + 5, rawLength);
  PutU32(header + 9, static_cast<std::uint32_t>(stored.size()));
  // The inner CRC over the header's first thirteen bytes seeds the one over the stored bytes, so a
  // changed length or number shows as surely as changed data. NextBlock must chain them in the
  // same order.
  PutU32(header + 13, Crc32(stored.data(), stored.size(), Crc32(header, 13)));
}

std::string Block(char kind, std::uint32_t sequence, std::uint32_t rawLength, std::string_view stored) {
  unsigned char header[kBlockHeaderBytes];
  BlockHeader(kind, sequence, rawLength, stored, header);
  std::string out(reinterpret_cast<const char*>(header), sizeof header);
  out += stored;
  return out;
}

// Eight lower-case digits with leading zeros. Open compares the check as text, so the form matters
// as much as the value.
std::string Hex32(std::uint32_t v) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
  return text;
}

// The whole text must be the number: "12x", an empty text and a value too large for the type all
// fail.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseYesNo(std::string_view text, bool& value) {
  if (text != "yes" && text != "no") return false;
  value = text == "yes";
  return true;
}

// Reads "key=value" words of the format line into settings; false if one is missing or malformed.
bool ParseSettings(std::string_view line, JournalSettings& settings) {
  // One flag for each word that must be there. They may come in any order, and when one is
  // repeated the last counts.
  bool program = false, adapter = false, mouse = false, heap = false, ticks = false, terminal = false,
       colours = false;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t eq = word.find('=');
    // Passes over words without a value, such as the version number that still leads the line, and
    // the empty word between two spaces. Unknown keys are passed over as well.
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
      // -1 or a positive number; zero is refused.
      heap = ParseNumber(value, settings.heapLimit) && settings.heapLimit >= -1 && settings.heapLimit != 0;
      if (!heap) return false;
    } else if (key == "ticks") {
      ticks = ParseNumber(value, settings.ticksPerSecond) && settings.ticksPerSecond >= 1 &&
              settings.ticksPerSecond <= 100000;
      if (!ticks) return false;
    } else if (key == "terminal") {
      terminal = ParseYesNo(value, settings.terminal);
      if (!terminal) return false;
    } else if (key == "colours") {
      colours = ParseYesNo(value, settings.colours);
      if (!colours) return false;
    }
  }
  return program && adapter && mouse && heap && ticks && terminal && colours;
}

// One entry from raw at pos, checked against its bounds; false where it cannot be.
bool DecodeEntry(std::string_view raw, std::size_t& pos, JournalHistory& history, JournalEntry& entry) {
  // Reads what PutVarint wrote. False when raw ends inside the number or the number needs more
  // than 64 bits.
  const auto varint = [&](std::uint64_t& v) {
    v = 0;
    for (int shift = 0; pos < raw.size(); shift += 7) {
      const auto byte = static_cast<unsigned char>(raw[pos++]);
      // The tenth byte holds the last bit of 64.
      if (shift == 63 && byte > 1) return false;
      v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
      if (shift == 63) return false;
    }
    return false;
  };
  const auto signedVarint = [&](std::int64_t& v) {
    std::uint64_t u = 0;
    if (!varint(u)) return false;
    // Undoes PutSigned: the lowest bit becomes a mask of all zeros or all ones. For 3 that is 1
    // xor all ones, which is -2.
    v = static_cast<std::int64_t>((u >> 1) ^ (~(u & 1) + 1));
    return true;
  };
  // Needs a byte at pos, which the loop in Next guarantees.
  const auto tag = static_cast<unsigned char>(raw[pos++]);
  entry = JournalEntry{};
  switch (tag) {
    case kTagWait:
    case kTagAskClock: {
      entry.kind = tag == kTagWait ? JournalEntry::Kind::Wait : JournalEntry::Kind::AskClock;
      std::uint64_t delta = 0;
      const std::int64_t before = Microseconds(history.clockMs);
      // Compared with the room left instead of adding first, so a huge difference cannot overflow
      // the clock or take it past its limit.
      if (!varint(delta) || delta > static_cast<std::uint64_t>(kLongestJournalClockUs - before)) return false;
      entry.clockMs = history.clockMs = static_cast<double>(before + static_cast<std::int64_t>(delta)) / 1000.0;
      return true;
    }
    case kTagWaitExact:
    case kTagAskClockExact: {
      entry.kind = tag == kTagWaitExact ? JournalEntry::Kind::Wait : JournalEntry::Kind::AskClock;
      std::uint64_t delta = 0;
      // The difference here is one of bit patterns, not of time. As it is unsigned and bounded,
      // the clock cannot run backwards in a journal that is accepted.
      const std::uint64_t before = Bits(history.clockMs);
      if (!varint(delta) || delta > kLongestClockBits - before) return false;
      entry.clockMs = history.clockMs = FromBits(before + delta);
      return true;
    }
    case kTagQuit:
      entry.kind = JournalEntry::Kind::Quit;
      return true;
    case kTagDigest:
      // A digest is stored whole in four bytes: it has no useful relation to the one before it.
      if (raw.size() - pos < 4) return false;
      entry.kind = JournalEntry::Kind::Digest;
      entry.digest = GetU32(raw, pos);
      pos += 4;
      return true;
    default:
      break;
  }
  // Tags 0 and 7 to 15 belong to nothing and are refused, as are those past the last question.
  if (tag < kTagAnswer || tag >= kTagAnswer + kQuestionCount) return false;
  const std::size_t q = tag - kTagAnswer;
  const AnswerShape& shape = kShapes[q];
  entry.kind = JournalEntry::Kind::Answer;
  entry.question = static_cast<Question>(q);
  for (int i = 0; i < shape.numbers; ++i) {
    const auto index = static_cast<std::size_t>(i);
    std::int64_t delta = 0;
    if (!signedVarint(delta)) return false;
    // The number is stored as the change since the last answer to the same question. Added
    // unsigned, a wild difference wraps instead of overflowing, and the bounds below then judge
    // the result. After 98, a stored change of 2 gives 100.
    const auto value = static_cast<std::int64_t>(static_cast<std::uint64_t>(history.last[q][index]) +
                                                 static_cast<std::uint64_t>(delta));
    if (value < shape.low[index] || value > shape.high[index]) return false;
    entry.answer.n[index] = history.last[q][index] = value;
  }
  if (shape.maxBytes > 0) {
    std::uint64_t length = 0;
    // The last test keeps the bytes inside this block: an entry cannot run on into the next one.
    if (!varint(length) || length > shape.maxBytes || length > raw.size() - pos) return false;
    entry.answer.bytes.assign(raw.substr(pos, length));
    pos += length;
  }
  return true;
}

std::string MiB(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

// The settings are parted by spaces, so the program's version must hold neither a space nor a
// newline: only the part before a space would be read back. The whole line must also fit in
// kLongestFormatLine.
std::string JournalFormatLine(const JournalSettings& settings) {
  const std::string line = std::string(kMagic) + " " + std::to_string(kJournalFormatVersion) +
                           " program=" + settings.program + " adapter=" + std::string(AdapterName(settings.adapter)) +
                           " mouse=" + (settings.mouse ? "on" : "off") + " heap=" + std::to_string(settings.heapLimit) +
                           " ticks=" + std::to_string(settings.ticksPerSecond) +
                           " terminal=" + (settings.terminal ? "yes" : "no") +
                           " colours=" + (settings.colours ? "yes" : "no");
  return line + std::string(kCheckWord) + Hex32(Crc32(line.data(), line.size())) + "\n";
}

// The history must see the same entries in the same order as the reader's does. It runs on from
// block to block, so a block cannot be decoded without those before it.
void EncodeEntry(const JournalEntry& entry, JournalHistory& history, std::string& raw) {
  switch (entry.kind) {
    case JournalEntry::Kind::Wait:
    case JournalEntry::Kind::AskClock: {
      const bool wait = entry.kind == JournalEntry::Kind::Wait;
      const std::int64_t before = Microseconds(history.clockMs), after = Microseconds(entry.clockMs);
      // Takes the short form only when DecodeEntry's division gives back the very same double.
      // 16.683 ms passes as 16683; a sixtieth of a second, 16.666... ms, would come back as 16.667
      // and goes the exact way.
      if (after >= before && static_cast<double>(after) / 1000.0 == entry.clockMs) {
        raw.push_back(static_cast<char>(wait ? kTagWait : kTagAskClock));
        PutVarint(raw, static_cast<std::uint64_t>(after - before));
      } else {
        raw.push_back(static_cast<char>(wait ? kTagWaitExact : kTagAskClockExact));
        // Expects a clock that has not gone back: an earlier one would wrap to a huge difference,
        // which DecodeEntry refuses.
        PutVarint(raw, Bits(entry.clockMs) - Bits(history.clockMs));
      }
      history.clockMs = entry.clockMs;
      return;
    }
    case JournalEntry::Kind::Quit:
      raw.push_back(static_cast<char>(kTagQuit));
      return;
    case JournalEntry::Kind::Digest:
      raw.push_back(static_cast<char>(kTagDigest));
      PutU32(raw, entry.digest);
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

// Falls back to the raw bytes when packing fails or saves nothing, so a block is never larger than
// its entries plus a header. An empty block also goes raw.
std::string PackedBlock(std::uint32_t sequence, std::string_view raw) {
  std::vector<std::uint8_t> out;
  const auto rawLength = static_cast<std::uint32_t>(raw.size());
  if (ZlibPack(raw.data(), raw.size(), out, PackLevel::Fast) != PackResult::Packed || out.size() >= raw.size()) {
    return Block(kKindRaw, sequence, rawLength, raw);
  }
  return Block(kKindCompressed, sequence, rawLength,
               std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

// The header alone, for a caller that holds the entries and writes them right after it. Together
// they are the same bytes as a raw block from PackedBlock.
void RawBlockHeader(std::uint32_t sequence, std::string_view raw, unsigned char (&header)[kBlockHeaderBytes]) {
  BlockHeader(kKindRaw, sequence, static_cast<std::uint32_t>(raw.size()), raw, header);
}

// A header with both lengths zero, numbered like any other block. Without it at the end, the
// reader reports the journal as torn.
std::string EndBlock(std::uint32_t sequence) { return Block(kKindEnd, sequence, 0, {}); }

// Starts the reader afresh. It keeps a view of file, not a copy, so the bytes must outlive the
// reader. The error is set ahead of each group of tests, so that a plain return false carries the
// right text; settings may be partly filled by then.
bool JournalReader::Open(std::string_view file, JournalSettings& settings, std::string& error) {
  *this = JournalReader{};
  const std::size_t newline = file.substr(0, kLongestFormatLine).find('\n');
  const std::string_view line = newline == std::string_view::npos ? file.substr(0, 0) : file.substr(0, newline);
  error = "not a PRALLINO journal";
  if (line.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") return false;
  const std::string_view rest = line.substr(kMagic.size() + 1);
  const std::string_view versionText = rest.substr(0, rest.find(' '));
  int version = 0;
  if (!ParseNumber(versionText, version)) return false;
  // Tested before the checksum, so that a journal of another version is named as such even if its
  // line is laid out differently.
  if (version != kJournalFormatVersion) {
    error = "a journal of format version " + std::string(versionText) + "; this program replays version " +
            std::to_string(kJournalFormatVersion);
    return false;
  }
  error = "the journal's format line is damaged";
  const std::size_t check = line.rfind(kCheckWord);
  if (check == std::string_view::npos) return false;
  const std::string_view checked = line.substr(0, check), checkText = line.substr(check + kCheckWord.size());
  if (checkText != Hex32(Crc32(checked.data(), checked.size()))) return false;
  if (!ParseSettings(checked.substr(kMagic.size() + 1), settings)) return false;
  error.clear();
  file_ = file;
  pos_ = newline + 1;
  return true;
}

// Ends the reading for good: with the block emptied and ended_ set, each later Next returns false.
// It returns false itself so that callers can pass it straight on.
bool JournalReader::Fail(const std::string& why) {
  error_ = why;
  ended_ = true;
  block_.clear();
  inBlock_ = 0;
  return false;
}

// False has three meanings, told apart by the members: a proper end (ended_ alone), a torn file
// (torn_ too) or damage (error_ set). Lengths are checked against the limits before they are used
// to take memory or bytes.
bool JournalReader::NextBlock() {
  const std::size_t left = file_.size() - pos_;
  if (left < kBlockHeaderBytes) {
    // Cut in a block's header, or after a whole block: what came before is all there is.
    torn_ = ended_ = true;
    return false;
  }
  const std::string where = " (block at byte " + std::to_string(pos_) + ")";
  const char kind = file_[pos_];
  const std::uint32_t sequence = GetU32(file_, pos_ + 1), rawLength = GetU32(file_, pos_ + 5),
                      storedLength = GetU32(file_, pos_ + 9), crc = GetU32(file_, pos_ + 13);
  const bool shapeFits = (kind == kKindCompressed && storedLength <= ZlibPackBound(rawLength)) ||
                         (kind == kKindRaw && storedLength == rawLength) ||
                         (kind == kKindEnd && rawLength == 0 && storedLength == 0);
  // The running number catches a block that is lost, repeated or out of place though its own CRC
  // is right.
  if (!shapeFits || sequence != sequence_) return Fail("the journal is damaged" + where);
  if (rawLength > kLargestJournalBlock) {
    return Fail("a block of the journal unpacks to more than " + MiB(kLargestJournalBlock) + where);
  }
  // entryBytes_ never passes the limit, so the subtraction cannot wrap.
  if (rawLength > kLargestJournalEntryBytes - entryBytes_) {
    return Fail("the journal unpacks to more than " + MiB(kLargestJournalEntryBytes));
  }
  if (left - kBlockHeaderBytes < storedLength) {
    torn_ = ended_ = true;  // the file ends inside the block: a write that did not finish
    return false;
  }
  const std::string_view stored = file_.substr(pos_ + kBlockHeaderBytes, storedLength);
  const bool last = left - kBlockHeaderBytes == storedLength;
  if (Crc32(stored.data(), stored.size(), Crc32(file_.data() + pos_, 13)) != crc) {
    // A bad CRC in the block that ends the file counts as a write that did not finish, and what
    // came before stays usable. With more bytes after it, the same fault is damage.
    if (last) {
      torn_ = ended_ = true;
      return false;
    }
    return Fail("the journal is damaged" + where);
  }
  if (kind == kKindEnd) {
    if (!last) return Fail("the journal goes on after its end" + where);
    ended_ = true;
    return false;
  }
  if (kind == kKindRaw) {
    block_.assign(stored);
  } else {
    // A spare byte gives zlib room even for an empty block.
    block_.resize(rawLength + std::size_t{1});
    if (!ZlibUnpack(stored.data(), stored.size(), block_.data(), rawLength)) return Fail("the journal is damaged" + where);
    block_.resize(rawLength);
  }
  entryBytes_ += rawLength;
  pos_ += kBlockHeaderBytes + storedLength;
  ++sequence_;
  inBlock_ = 0;
  return true;
}

bool JournalReader::Next(JournalEntry& entry) {
  // A loop, not a single test, because a block may unpack to no entries at all.
  while (inBlock_ >= block_.size()) {
    if (ended_ || !NextBlock()) return false;
  }
  // False here is damage, not a torn file: the block's CRC has already matched.
  if (!DecodeEntry(block_, inBlock_, history_, entry)) return Fail("the journal is damaged (an entry that cannot be)");
  if (++entries_ > kMostJournalEntries) {
    return Fail("the journal holds more than " + std::to_string(kMostJournalEntries >> 20) + " Mi entries");
  }
  return true;
}

// Reads every entry once and drops it, so a replay does not meet damage halfway. A torn journal
// still passes, with torn set; when Open fails, torn is left as it was.
bool CheckJournal(std::string_view file, JournalSettings& settings, bool& torn, std::string& error) {
  JournalReader reader;
  if (!reader.Open(file, settings, error)) return false;
  for (JournalEntry entry; reader.Next(entry);) {
  }
  error = reader.Error();
  torn = reader.Torn();
  return error.empty();
}

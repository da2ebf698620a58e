// SPDX-License-Identifier: GPL-2.0-or-later
// Build-time font generator.
//
//   makefonts <consolefonts dir> <hershey dir> <output .cpp> [--report-missing]
//
// --report-missing lists the CP437 codes that no console font has a glyph for.
// Reads the 8x8 VGA console fonts (PSF1 or PSF2, gzip or plain) and picks a
// glyph for every CP437 code through each font's Unicode table; reads three
// Hershey fonts (.jhf) for the stroked fonts and adds the German umlauts and
// sharp s. Writes C++ tables in the layout of platform/graphics/fonts_data.h, so the
// program needs no font file when it runs.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/fonts_data.h"
#include "platform/text/cp437.h"

namespace {

namespace fs = std::filesystem;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// CP437 to Unicode. The first entry of each code is the character it shows;
// the others are look-alikes that some console fonts list instead.

struct CodeMapping {
  std::vector<char32_t> candidates;
};

std::array<CodeMapping, 256> Cp437Table() {
  std::array<CodeMapping, 256> table;
  for (std::size_t c = 0; c < table.size(); ++c) table[c].candidates = {cp437::kGlyphs[c]};
  // Look-alikes.
  table[0x10].candidates.push_back(0x25B6);  // black right-pointing triangle
  table[0x11].candidates.push_back(0x25C0);  // black left-pointing triangle
  table[0x16].candidates.push_back(0x2582);  // lower quarter block for the black rectangle
  table[0x9E].candidates.push_back(0x20A7);
  table[0xE1].candidates.push_back(0x03B2);  // beta for sharp s
  table[0xE4].candidates.push_back(0x2211);  // n-ary summation for capital sigma
  table[0xE6].candidates.push_back(0x03BC);  // mu for micro sign
  table[0xEA].candidates.push_back(0x2126);  // ohm sign for capital omega
  table[0xED].candidates.push_back(0x03D5);  // phi symbol
  table[0xEE].candidates.push_back(0x2208);  // element of, for epsilon
  table[0xF9].candidates.push_back(0x00B7);  // middle dot for bullet operator
  table[0xFA].candidates.push_back(0x2219);
  table[0xFE].candidates.push_back(0x25AA);  // small black square
  return table;
}

// ---------------------------------------------------------------------------
// Console fonts.

std::vector<std::uint8_t> ReadMaybeGzipped(const fs::path& path) {
  gzFile file = gzopen(path.string().c_str(), "rb");  // reads plain files as they are
  if (file == nullptr) throw Failure("cannot open " + path.string());
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[16384];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      int code = 0;
      const std::string message = gzerror(file, &code);
      gzclose(file);
      throw Failure("cannot read " + path.string() + ": " + message);
    }
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  gzclose(file);
  return data;
}

struct ConsoleFont {
  std::string name;
  std::vector<std::array<std::uint8_t, 8>> glyphs;
  std::vector<std::pair<char32_t, std::size_t>> unicode;  // code point -> glyph index
};

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 character at d[at], advancing at; nullopt on a bad byte
// (then at stands on the byte that broke the sequence).
std::optional<char32_t> DecodeUtf8(const std::vector<std::uint8_t>& d, std::size_t& at,
                                   std::size_t end) {
  const cp437::Utf8Sequence seq =
      cp437::ReadUtf8(std::string_view(reinterpret_cast<const char*>(d.data()) + at, end - at));
  at += seq.length;
  if (!seq.complete) return std::nullopt;
  return seq.cp;
}

ConsoleFont ParseConsoleFont(const fs::path& path) {
  const std::vector<std::uint8_t> d = ReadMaybeGzipped(path);
  ConsoleFont font;
  font.name = path.filename().string();
  const auto bad = [&](const std::string& why) { return Failure(path.string() + ": " + why); };

  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {  // PSF1
    const std::uint8_t mode = d[2];
    const std::size_t height = d[3];
    const std::size_t count = (mode & 0x01) ? 512 : 256;
    if (height != 8) throw bad("glyphs are " + std::to_string(height) + " rows high, need 8");
    const std::size_t tableAt = 4 + count * height;
    if (d.size() < tableAt) throw bad("file is cut short");
    for (std::size_t g = 0; g < count; ++g) {
      std::array<std::uint8_t, 8> rows{};
      std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(4 + g * height), 8, rows.begin());
      font.glyphs.push_back(rows);
    }
    if ((mode & 0x06) == 0) throw bad("has no Unicode table");
    std::size_t at = tableAt;
    for (std::size_t g = 0; g < count; ++g) {
      bool inSequence = false;
      for (;;) {
        if (at + 2 > d.size()) throw bad("Unicode table is cut short");
        const unsigned v = d[at] | static_cast<unsigned>(d[at + 1]) << 8;
        at += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) inSequence = true;  // combining sequences are not single characters
        if (!inSequence) font.unicode.emplace_back(static_cast<char32_t>(v), g);
      }
    }
    return font;
  }

  if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {  // PSF2
    const std::uint32_t headerSize = Le32(d, 8);
    const std::uint32_t flags = Le32(d, 12);
    const std::uint32_t count = Le32(d, 16);
    const std::uint32_t charSize = Le32(d, 20);
    const std::uint32_t height = Le32(d, 24);
    const std::uint32_t width = Le32(d, 28);
    if (height != 8 || width != 8 || charSize != 8) throw bad("glyphs are not 8x8");
    if (count == 0 || count > 4096) throw bad("implausible glyph count");
    const std::size_t tableAt = headerSize + static_cast<std::size_t>(count) * charSize;
    if (d.size() < tableAt) throw bad("file is cut short");
    for (std::size_t g = 0; g < count; ++g) {
      std::array<std::uint8_t, 8> rows{};
      std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(headerSize + g * charSize), 8, rows.begin());
      font.glyphs.push_back(rows);
    }
    if ((flags & 1) == 0) throw bad("has no Unicode table");
    std::size_t at = tableAt;
    for (std::size_t g = 0; g < count; ++g) {
      bool inSequence = false;
      for (;;) {
        if (at >= d.size()) throw bad("Unicode table is cut short");
        if (d[at] == 0xFF) {
          ++at;
          break;
        }
        if (d[at] == 0xFE) {
          inSequence = true;
          ++at;
          continue;
        }
        const std::optional<char32_t> cp = DecodeUtf8(d, at, d.size());
        if (cp && !inSequence) font.unicode.emplace_back(*cp, g);
      }
    }
    return font;
  }
  throw bad("is not a PSF console font");
}

// Console fonts in the order they are searched: the Latin ones first (their
// shapes are the familiar VGA ones), then the wide Unicode sets for the rest.
const char* const kConsoleFonts[] = {
    "Lat15-VGA8.psf.gz", "Lat2-VGA8.psf.gz",  "Uni2-VGA8.psf.gz", "Uni1-VGA8.psf.gz",
    "Lat38-VGA8.psf.gz", "Lat7-VGA8.psf.gz",  "Greek-VGA8.psf.gz", "FullGreek-VGA8.psf.gz",
    "CyrSlav-VGA8.psf.gz", "FullCyrSlav-VGA8.psf.gz", "Hebrew-VGA8.psf.gz"};

// In the VGA8 fonts the Greek letters of CP437 carry the shapes of other
// characters (box-drawing pieces, ß for alpha, the division sign for phi, a
// triple bar for pi). These code points are taken only from the fonts listed
// here, where the glyph is right; the others stay missing.
struct Untrusted {
  char32_t cp;
  std::vector<std::string> goodIn;
};
const std::vector<Untrusted>& UntrustedCodePoints() {
  static const std::vector<Untrusted> list = {
      {0x03B1, {}}, {0x0393, {}}, {0x03C0, {"Lat7-VGA8.psf.gz", "Hebrew-VGA8.psf.gz"}},
      {0x03A3, {}}, {0x03C3, {}}, {0x03C4, {}}, {0x03A6, {}}, {0x0398, {}}, {0x03A9, {}},
      {0x2126, {}}, {0x03B4, {}}, {0x03C6, {}}, {0x03D5, {}}, {0x03B5, {}}, {0x03B2, {}}};
  return list;
}
bool Trusted(char32_t cp, const std::string& fontName) {
  for (const Untrusted& u : UntrustedCodePoints())
    if (u.cp == cp) return std::find(u.goodIn.begin(), u.goodIn.end(), fontName) != u.goodIn.end();
  return true;
}

// A hollow box, shown for codes that no console font has.
constexpr std::array<std::uint8_t, 8> kMissingBitmap = {0x00, 0x7E, 0x42, 0x42,
                                                        0x42, 0x42, 0x7E, 0x00};

struct BitmapResult {
  std::array<std::array<std::uint8_t, 8>, 256> glyphs{};
  std::array<std::string, 256> source;
  std::vector<int> missing;
};

BitmapResult BuildBitmapFont(const fs::path& dir) {
  std::vector<ConsoleFont> fonts;
  for (const char* name : kConsoleFonts) {
    const fs::path path = dir / name;
    if (fs::exists(path)) fonts.push_back(ParseConsoleFont(path));
  }
  if (fonts.empty() || fonts.front().name != kConsoleFonts[0])
    throw Failure("console font " + (dir / kConsoleFonts[0]).string() +
                  " not found (install the console-setup-linux package)");

  const auto table = Cp437Table();
  // Console fonts list look-alikes for characters they lack (the single-line
  // corner for the double-line one, an arrow for a triangle). A glyph that a
  // font gives to two CP437 characters is such a stand-in there, so a font
  // whose glyph is that character's alone is preferred.
  struct Entry {
    std::size_t glyph = 0;
    bool exact = false;
  };
  std::vector<std::array<std::optional<Entry>, 256>> entries(fonts.size());
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    const ConsoleFont& font = fonts[f];
    const auto lookup = [&](char32_t cp) -> std::optional<std::size_t> {
      for (const auto& [u, g] : font.unicode)
        if (u == cp && g < font.glyphs.size()) return g;
      return std::nullopt;
    };
    std::vector<int> users(font.glyphs.size(), 0);
    std::array<std::optional<std::size_t>, 256> primary;
    for (int c = 1; c < 256; ++c) {
      primary[c] = lookup(table[c].candidates.front());
      if (primary[c]) ++users[*primary[c]];
    }
    for (int c = 1; c < 256; ++c) {
      // The first candidate whose glyph is this character's alone, else the first one found.
      for (std::size_t k = 0; k < table[c].candidates.size(); ++k) {
        const char32_t cp = table[c].candidates[k];
        if (!Trusted(cp, font.name)) continue;
        const auto g = lookup(cp);
        if (!g) continue;
        const bool exact = users[*g] == (k == 0 ? 1 : 0);
        if (exact) {
          entries[f][c] = Entry{*g, true};
          break;
        }
        if (!entries[f][c]) entries[f][c] = Entry{*g, false};
      }
    }
  }

  BitmapResult result;
  for (int c = 0; c < 256; ++c) {
    if (c == 0) {  // NUL shows as a blank cell
      result.source[c] = "blank";
      continue;
    }
    std::optional<std::size_t> chosen;
    for (const bool wantExact : {true, false}) {
      for (std::size_t f = 0; f < fonts.size() && !chosen; ++f) {
        const auto& e = entries[f][c];
        if (e && (e->exact || !wantExact)) {
          chosen = f;
          result.glyphs[c] = fonts[f].glyphs[e->glyph];
          result.source[c] = fonts[f].name + (e->exact ? "" : " (shared)");
        }
      }
      if (chosen) break;
    }
    if (!chosen) {
      result.glyphs[c] = kMissingBitmap;
      result.source[c] = "missing";
      result.missing.push_back(c);
    }
  }
  return result;
}

// ---------------------------------------------------------------------------
// Hershey fonts.

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};
using Path = std::vector<Point>;  // one pen-down stroke

struct HersheyGlyph {
  int left = 0, right = 0;
  std::vector<Path> paths;
};

// Reads a .jhf file: per glyph a 5-character number, a 3-character count of
// coordinate pairs, then the pairs as characters offset from 'R'; the first
// pair holds the left and right bounds and " R" lifts the pen. A glyph may be
// wrapped over several lines.
std::vector<HersheyGlyph> ParseHershey(const fs::path& path) {
  std::ifstream in(path);
  if (!in)
    throw Failure("Hershey font " + path.string() +
                  " not found (install the hershey-fonts-data package)");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<HersheyGlyph> glyphs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& head = lines[i];
    if (head.find_first_not_of(' ') == std::string::npos) continue;
    const auto bad = [&](const std::string& why) {
      return Failure(path.string() + ":" + std::to_string(i + 1) + ": " + why);
    };
    if (head.size() < 10) throw bad("glyph line too short");
    int pairs = 0;
    try {
      pairs = std::stoi(head.substr(5, 3));
    } catch (const std::exception&) {
      throw bad("bad vertex count");
    }
    if (pairs < 1) throw bad("bad vertex count");
    std::string body = head.substr(8);
    while (body.size() < static_cast<std::size_t>(pairs) * 2) {
      if (++i >= lines.size()) throw bad("glyph is cut short");
      body += lines[i];
    }
    if (body.size() != static_cast<std::size_t>(pairs) * 2) throw bad("glyph has extra characters");
    HersheyGlyph glyph;
    glyph.left = body[0] - 'R';
    glyph.right = body[1] - 'R';
    Path current;
    for (int p = 1; p < pairs; ++p) {
      const char a = body[2 * p];
      const char b = body[2 * p + 1];
      if (a == ' ' && b == 'R') {
        if (!current.empty()) glyph.paths.push_back(current);
        current.clear();
        continue;
      }
      if (a < ' ' || b < ' ' || a > '~' || b > '~') throw bad("bad coordinate character");
      current.push_back({a - 'R', b - 'R'});
    }
    if (!current.empty()) glyph.paths.push_back(current);
    glyphs.push_back(glyph);
  }
  if (glyphs.size() < 95)
    throw Failure(path.string() + ": holds " + std::to_string(glyphs.size()) +
                  " glyphs, need the 95 of ASCII 32..126");
  return glyphs;
}

struct Box {
  int minX = 1000, minY = 1000, maxX = -1000, maxY = -1000;
  void Add(const Point& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

Box PathsBox(const std::vector<Path>& paths) {
  Box box;
  for (const Path& path : paths)
    for (const Point& p : path) box.Add(p);
  return box;
}

struct StrokeResult {
  std::string name;
  int capLine = 0, baseLine = 0;
  std::array<HersheyGlyph, 256> glyphs;
};

// The dot of the font's own 'i' (the strokes above the x-height), so that the
// umlaut dots match the style of the font.
std::vector<Path> DotOfI(const HersheyGlyph& i, int xHeight) {
  std::vector<Path> dot;
  for (const Path& path : i.paths) {
    bool above = true;
    for (const Point& p : path) above = above && p.y < xHeight;
    if (above) dot.push_back(path);
  }
  if (dot.empty()) throw Failure("the letter i has no dot to copy");
  return dot;
}

// Base letter plus two dots above: at the height of the i's dot for small
// letters, two units above the capital line for capitals.
HersheyGlyph WithUmlaut(const HersheyGlyph& base, const std::vector<Path>& dot, bool capital,
                        int capLine) {
  const Box dotBox = PathsBox(dot);
  const int dotCentre = (dotBox.minX + dotBox.maxX) / 2;
  const int centre = (base.left + base.right) / 2;
  const int spread = capital ? 4 : 3;
  const int dy = capital ? (capLine - 2) - dotBox.maxY : 0;
  HersheyGlyph out = base;
  for (const int side : {-1, 1}) {
    const int dx = centre + side * spread - dotCentre;
    for (Path path : dot) {
      for (Point& p : path) {
        p.x += dx;
        p.y += dy;
      }
      out.paths.push_back(path);
    }
  }
  return out;
}

// A sharp s drawn in the proportions of the Hershey roman letters: a stem
// with a small upper and a larger lower bow. The triplex form doubles the
// stem and adds a foot serif like its other small letters.
HersheyGlyph SharpS(bool triplex) {
  HersheyGlyph g;
  g.left = triplex ? -10 : -9;
  g.right = triplex ? 10 : 9;
  g.paths.push_back({{-5, 9},  {-5, -5}, {-4, -9}, {-2, -11}, {0, -12}, {2, -12}, {4, -11},
                     {5, -9},  {5, -7},  {4, -5},  {2, -4},   {0, -4},  {3, -3},  {5, -1},
                     {6, 1},   {6, 4},   {5, 7},   {3, 8},    {1, 9},   {-1, 9}});
  if (triplex) {
    g.paths.push_back({{-4, 9}, {-4, -6}, {-3, -9}, {-1, -11}, {0, -12}});
    g.paths.push_back({{-8, 9}, {-2, 9}});
    g.paths.push_back({{1, -4}, {4, -2}, {5, 1}, {5, 4}, {4, 7}, {2, 9}});
  }
  return g;
}

StrokeResult BuildStrokeFont(const fs::path& file, const std::string& name, bool triplex) {
  const std::vector<HersheyGlyph> ascii = ParseHershey(file);
  const auto at = [&](char c) -> const HersheyGlyph& { return ascii[static_cast<std::size_t>(c - 32)]; };
  StrokeResult font;
  font.name = name;
  const Box capital = PathsBox(at('H').paths);
  font.capLine = capital.minY;
  font.baseLine = capital.maxY;
  const int xHeight = PathsBox(at('x').paths).minY;
  const std::vector<Path> dot = DotOfI(at('i'), xHeight);

  // Codes without a glyph of their own show a question mark; the no-break
  // space is a space.
  for (int c = 0; c < 256; ++c) font.glyphs[c] = at('?');
  for (int c = 32; c < 127; ++c) font.glyphs[c] = ascii[static_cast<std::size_t>(c - 32)];
  font.glyphs[0xFF] = at(' ');
  font.glyphs[0x84] = WithUmlaut(at('a'), dot, false, font.capLine);
  font.glyphs[0x94] = WithUmlaut(at('o'), dot, false, font.capLine);
  font.glyphs[0x81] = WithUmlaut(at('u'), dot, false, font.capLine);
  font.glyphs[0x8E] = WithUmlaut(at('A'), dot, true, font.capLine);
  font.glyphs[0x99] = WithUmlaut(at('O'), dot, true, font.capLine);
  font.glyphs[0x9A] = WithUmlaut(at('U'), dot, true, font.capLine);
  font.glyphs[0xE1] = SharpS(triplex);
  return font;
}

// ---------------------------------------------------------------------------
// Output.

std::string Ident(const std::string& name) { return "k" + name; }

void EmitStrokeFont(std::ostream& out, const StrokeResult& font) {
  std::vector<fontdata::StrokeVertex> vertices;
  std::array<fontdata::StrokeGlyph, 256> glyphs{};
  // Codes that share a glyph (the question mark stands for many) share its points.
  std::vector<std::pair<std::vector<Path>, std::size_t>> placed;
  for (int c = 0; c < 256; ++c) {
    const HersheyGlyph& g = font.glyphs[c];
    std::size_t first = vertices.size();
    const auto same = std::find_if(placed.begin(), placed.end(),
                                   [&](const auto& entry) { return entry.first == g.paths; });
    if (same != placed.end()) {
      first = same->second;
    } else {
      placed.emplace_back(g.paths, first);
      bool firstPath = true;
      for (const Path& path : g.paths) {
        if (!firstPath) vertices.push_back({fontdata::kPenUp, 0});
        firstPath = false;
        for (const Point& p : path) {
          if (p.x <= fontdata::kPenUp || p.x > 127 || p.y < -128 || p.y > 127)
            throw Failure(font.name + ": coordinate out of range");
          vertices.push_back({static_cast<std::int8_t>(p.x), static_cast<std::int8_t>(p.y)});
        }
      }
    }
    std::size_t count = 0;
    for (const Path& path : g.paths) count += path.size() + 1;
    if (count > 0) --count;  // no pen lift after the last path
    if (first + count > 0xFFFF) throw Failure(font.name + ": too many points");
    glyphs[c] = {static_cast<std::int8_t>(g.left), static_cast<std::int8_t>(g.right),
                 static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(count)};
  }
  const std::string id = Ident(font.name);
  out << "\nconstexpr StrokeVertex " << id << "Vertices[] = {";
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    out << (i % 12 == 0 ? "\n    " : " ") << "{" << int{vertices[i].x} << ", " << int{vertices[i].y}
        << "},";
  }
  out << "\n};\n\nconstexpr StrokeGlyph " << id << "Glyphs[256] = {";
  for (int c = 0; c < 256; ++c) {
    out << (c % 6 == 0 ? "\n    " : " ") << "{" << int{glyphs[c].left} << ", "
        << int{glyphs[c].right} << ", " << glyphs[c].first << ", " << glyphs[c].count << "},";
  }
  const std::uint32_t checksum = fontdata::StrokeFontChecksum(
      glyphs.data(), vertices.data(), static_cast<std::uint32_t>(vertices.size()));
  out << "\n};\n\nconstexpr StrokeFont " << id << "Font = {\"" << font.name << "\", "
      << font.capLine << ", " << font.baseLine << ", " << id << "Glyphs, " << id << "Vertices, "
      << vertices.size() << "u, " << checksum << "u};\n";
  out << "static_assert(StrokeFontChecksum(" << id << "Glyphs, " << id << "Vertices, "
      << vertices.size() << "u) == " << checksum << "u);\n";
}

void Emit(std::ostream& out, const BitmapResult& bitmap, const std::vector<StrokeResult>& fonts,
          const fs::path& consoleDir, const fs::path& hersheyDir) {
  out << "// Generated by tools/makefonts from " << consoleDir.string() << " and "
      << hersheyDir.string() << ". Do not edit.\n"
      << "// The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the\n"
      << "// U. S. National Bureau of Standards. The format of the Font data in this distribution\n"
      << "// was originally created by James Hurt, Cognition, Inc., 900 Technology Park Drive,\n"
      << "// Billerica, MA 01821 (mit-eddie!ci-dandelion!hurt).\n"
      << "#include \"platform/graphics/fonts_data.h\"\n\nnamespace fontdata {\n\n"
      << "constexpr std::uint8_t kBitmap8x8[256][8] = {\n";
  for (int c = 0; c < 256; ++c) {
    out << "    {";
    for (int r = 0; r < 8; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", bitmap.glyphs[c][r]);
      out << hex << (r < 7 ? ", " : "");
    }
    out << "},  // " << c << " " << bitmap.source[c] << "\n";
  }
  out << "};\n";
  for (const StrokeResult& font : fonts) EmitStrokeFont(out, font);
  out << "\n}  // namespace fontdata\n";
}

int Run(int argc, char** argv) {
  const bool reportMissing = argc == 5 && std::string_view(argv[4]) == "--report-missing";
  if (argc != 4 && !reportMissing) {
    std::fprintf(stderr, "usage: makefonts <consolefonts dir> <hershey dir> <output .cpp> [--report-missing]\n");
    return 64;
  }
  const fs::path consoleDir = argv[1];
  const fs::path hersheyDir = argv[2];
  const fs::path output = argv[3];

  const BitmapResult bitmap = BuildBitmapFont(consoleDir);
  std::vector<StrokeResult> fonts;
  fonts.push_back(BuildStrokeFont(hersheyDir / "rowmant.jhf", "Triplex", true));
  fonts.push_back(BuildStrokeFont(hersheyDir / "rowmans.jhf", "Small", false));
  fonts.push_back(BuildStrokeFont(hersheyDir / "futural.jhf", "SansSerif", false));

  std::ostringstream text;
  Emit(text, bitmap, fonts, consoleDir, hersheyDir);
  const fs::path temp = output.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary);
    out << text.str();
    if (!out) throw Failure("cannot write " + temp.string());
  }
  fs::rename(temp, output);

  // The codes no console font has are known and stable (the hollow box stands in
  // for them, and the output marks them "missing"), so they are listed only on request.
  if (reportMissing && !bitmap.missing.empty()) {
    std::string list;
    for (const int c : bitmap.missing) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " 0x%02X", c);
      list += hex;
    }
    std::fprintf(stderr, "makefonts: no console glyph for CP437%s (drawn as a hollow box)\n",
                 list.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makefonts: error: %s\n", e.what());
    return 1;
  }
}

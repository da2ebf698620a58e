// SPDX-License-Identifier: GPL-2.0-or-later
// PNG shots: chunks and checksums read here by hand, the picture data through zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/graphics_feed.h"
#include "platform/harness/png.h"
#include "support/bytes.h"
#include "support/files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bit by bit, independent of the table the encoder uses.
std::uint32_t SlowCrc(const std::uint8_t* data, std::size_t size) {
  // The register starts with all bits set and is inverted at the end. In the inner loop 0u - (crc
  // & 1u) is all ones when the low bit is set and zero otherwise, so the constant is applied only
  // when a one is shifted out.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The checksum result is stored rather than checked on the spot, so the caller can name the chunk
// when it reports a failure.
struct Chunk {
  std::string type;
  Bytes data;
  bool crcOk;
};

// Walks the file from just after the 8-byte signature. A chunk takes 12 bytes besides its data:
// length, type and checksum, four each. If the last one is cut short the loop stops early, and the
// check after it fails because at is not the file's size.
std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndian32(png, at);
    if (at + 12 + length > png.size()) break;
    Chunk chunk;
    chunk.type.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    chunk.data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    // The checksum covers the type and the data but not the length field, hence the start at at +
    // 4 and the size length + 4. Its stored value follows the data.
    chunk.crcOk = SlowCrc(png.data() + at + 4, length + 4) == BigEndian32(png, at + 8 + length);
    chunks.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
  return chunks;
}

// Unpacks the zlib stream with zlib itself; expected is the size it must give.
Bytes Inflate(const Bytes& z, std::size_t expected) {
  Bytes out(expected + 1);  // one byte more: a stream that is too long shows
  // Goes in as the room available and comes back as the number of bytes unpacked, which is why out
  // is cut to it afterwards.
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &size, z.data(), static_cast<uLong>(z.size())), Z_OK);
  out.resize(size);
  return out;
}

// Encodes the pixels, checks every part of the file and decodes them again; gives the file.
Bytes ExpectRoundTrip(int width, int height, const Bytes& pixels) {
  const Bytes png = EncodePng(width, height, pixels);

  EXPECT_GE(png.size(), 8u);
  // The ASSERT macros need a function returning void, so here a failed EXPECT is followed by a
  // plain return, which keeps the code below from indexing data that isn't there.
  if (png.size() < 8) return png;
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  const std::vector<Chunk> chunks = Chunks(png);
  EXPECT_EQ(chunks.size(), 4u);
  if (chunks.size() != 4) return png;
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "PLTE");
  EXPECT_EQ(chunks[2].type, "IDAT");
  EXPECT_EQ(chunks[3].type, "IEND");
  for (const Chunk& chunk : chunks) EXPECT_TRUE(chunk.crcOk) << chunk.type;

  const Bytes& ihdr = chunks[0].data;
  EXPECT_EQ(ihdr.size(), 13u);
  if (ihdr.size() != 13 || chunks[1].data.size() != 48) return png;
  EXPECT_EQ(BigEndian32(ihdr, 0), static_cast<std::uint32_t>(width));
  EXPECT_EQ(BigEndian32(ihdr, 4), static_cast<std::uint32_t>(height));
  EXPECT_EQ(Bytes(ihdr.begin() + 8, ihdr.end()), (Bytes{8, 3, 0, 0, 0}));  // 8-bit palette, no interlace

  for (int i = 0; i < 16; ++i) {
    // Three palette bytes are packed as 0xRRGGBB to match kPalette, so 0xAA, 0x55, 0x00 becomes
    // 0xAA5500.
    const std::uint32_t rgb = (std::uint32_t{chunks[1].data[3 * i]} << 16) |
                              (std::uint32_t{chunks[1].data[3 * i + 1]} << 8) | chunks[1].data[3 * i + 2];
    EXPECT_EQ(rgb, kPalette[i]) << "colour " << i;
  }

  // In the unpacked data a filter byte precedes each row, so a 3 x 2 picture has a stride of 4 and
  // 8 bytes in all.
  const auto stride = static_cast<std::size_t>(width) + 1;
  const Bytes raw = Inflate(chunks[2].data, stride * static_cast<std::size_t>(height));
  EXPECT_EQ(raw.size(), stride * static_cast<std::size_t>(height));
  if (raw.size() != stride * static_cast<std::size_t>(height)) return png;
  Bytes decoded;
  for (int y = 0; y < height; ++y) {
    // Filter 0 means the row is stored unchanged, so dropping this byte leaves the pixels
    // themselves. Any other filter would have to be undone first.
    EXPECT_EQ(raw[static_cast<std::size_t>(y) * stride], 0) << "filter of row " << y;
    decoded.insert(decoded.end(), raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride + 1),
                   raw.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) + 1) * stride));
  }
  EXPECT_EQ(decoded, pixels);
  return png;
}

// Every colour in a pattern that does not repeat along a row.
Bytes Pattern(int width, int height) {
  Bytes pixels(static_cast<std::size_t>(width * height));
  // i * 7 alone would repeat after 16 pixels; adding i / 13 breaks that, so pixel 0 gives 0 but
  // pixel 16 gives 113 % 16 = 1.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 13) % 16);
  return pixels;
}

TEST(Png, ImagesDecodeToTheirPixels) {
  // Width and height differ here, so an encoder that swapped them would fail.
  ExpectRoundTrip(3, 2, Pattern(3, 2));
  ExpectRoundTrip(640, 350, Pattern(640, 350));
  ExpectRoundTrip(1, 1, {15});
}

TEST(Png, AScreenOfAFewColoursIsCompressedSmall) {
  // Grey with a bar across: what the game's screens are mostly made of.
  Bytes pixels(640u * 480u, 8);
  for (std::size_t i = 640u * 400u; i < 640u * 440u; ++i) pixels[i] = 1;
  const Bytes png = ExpectRoundTrip(640, 480, pixels);
  // Uncompressed, the picture would need 640 x 480 pixel bytes plus 480 filter bytes, so this
  // limit can't be met without real compression.
  EXPECT_LT(png.size(), 2000u);
}

TEST(Png, ThePaletteIsTheDesignOne) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kPalette[i], expected[i]) << i;
}

TEST(Png, WritePngWritesTheBytesOrReportsFailure) {
  const TempFolder folder;
  const std::filesystem::path& dir = folder.path();
  const Bytes pixels = {1, 2, 3, 4};
  ASSERT_TRUE(WritePng((dir / "a.png").string(), 2, 2, pixels));
  const std::string written = folder.Read("a.png");
  // Comparing with a second encoding works because the same pixels must give the same bytes.
  EXPECT_EQ(Bytes(written.begin(), written.end()), EncodePng(2, 2, pixels));
  // No temporary file may remain beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png.tmp"));
  // The parent folder doesn't exist and WritePng is expected to return false, not to create it.
  EXPECT_FALSE(WritePng((dir / "no-such-folder" / "b.png").string(), 2, 2, pixels));
}

}  // namespace

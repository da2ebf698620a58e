// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/harness/png.h"

#include <new>
#include <stdexcept>

#include "platform/files/whole_file.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/zlib_pack.h"

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[5], const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// The zlib stream of raw at the best compression. The screens are large runs of
// a few colours, so a whole screen takes a few kilobytes instead of its 300.
std::vector<std::uint8_t> ZlibCompressed(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z;
  const PackResult result = ZlibPack(raw.data(), raw.size(), z);
  if (result == PackResult::NoMemory) throw std::bad_alloc();
  if (result != PackResult::Packed) throw std::runtime_error("zlib could not compress a picture");
  return z;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  std::vector<std::uint8_t> ihdr;
  PutU32(ihdr, static_cast<std::uint32_t>(width));
  PutU32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, filter 0, no interlace
  PutChunk(out, "IHDR", ihdr);

  std::vector<std::uint8_t> plte;
  for (std::uint32_t rgb : kPalette) {
    plte.push_back(static_cast<std::uint8_t>(rgb >> 16));
    plte.push_back(static_cast<std::uint8_t>(rgb >> 8));
    plte.push_back(static_cast<std::uint8_t>(rgb));
  }
  PutChunk(out, "PLTE", plte);

  // Each row: filter type 0, then one palette number per pixel. Pixels missing
  // from a short buffer are black; numbers are kept inside the 16 colours.
  std::vector<std::uint8_t> raw;
  raw.reserve(h * (w + 1));
  for (std::size_t y = 0; y < h; ++y) {
    raw.push_back(0);
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t i = y * w + x;
      raw.push_back(i < pixels.size() ? static_cast<std::uint8_t>(pixels[i] & 0x0F) : 0);
    }
  }
  PutChunk(out, "IDAT", ZlibCompressed(raw));
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels) {
  const std::vector<std::uint8_t> bytes = EncodePng(width, height, pixels);
  return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

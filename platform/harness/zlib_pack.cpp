// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/harness/zlib_pack.h"

#include <zlib.h>

// Wraps zlib's one-shot calls, turning their status codes and in-out lengths into plain results;
// no state is kept between calls.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t before) {
  if (size == 0) return before;  // zlib gives its start value for no data at all (a null pointer)
  return static_cast<std::uint32_t>(crc32(before, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

PackResult ZlibPack(const void* data, std::size_t size, std::vector<std::uint8_t>& packed, PackLevel level) {
  // compress2 takes packedSize as the room available, so it starts at the worst case, and leaves
  // the length written in it.
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  packed.resize(packedSize);
  const int result = compress2(packed.data(), &packedSize, static_cast<const Bytef*>(data), static_cast<uLong>(size),
                               level == PackLevel::Best ? Z_BEST_COMPRESSION : Z_BEST_SPEED);
  if (result != Z_OK) {
    packed.clear();
    return result == Z_MEM_ERROR ? PackResult::NoMemory : PackResult::Failed;
  }
  // Cuts off the unused tail, which would otherwise count as part of the stream.
  packed.resize(packedSize);
  return PackResult::Packed;
}

std::size_t ZlibPackBound(std::size_t size) { return compressBound(static_cast<uLong>(size)); }

bool ZlibUnpack(const void* packed, std::size_t packedSize, void* raw, std::size_t rawSize) {
  uLongf size = static_cast<uLongf>(rawSize);
  // A stream that unpacks to 90 bytes where rawSize is 100 still gives Z_OK, with size set to 90;
  // the comparison after it turns that into false.
  return uncompress(static_cast<Bytef*>(raw), &size, static_cast<const Bytef*>(packed), static_cast<uLong>(packedSize)) ==
             Z_OK &&
         size == rawSize;
}

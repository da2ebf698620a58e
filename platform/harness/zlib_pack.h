// SPDX-License-Identifier: GPL-2.0-or-later
// zlib's packing and CRC-32 for the PNG shots and the journal: one place that
// fixes the compression of each, so that both files keep their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How packing went; lack of memory kept apart from zlib's other failures.
enum class PackResult { Packed, NoMemory, Failed };

// How hard to pack: the shots at the best compression (their bytes are pinned), the
// journal's blocks cheaply, as they are packed on the game's own thread while it plays.
enum class PackLevel { Best, Fast };

// The CRC-32 of size bytes, continuing from the CRC of the bytes before them (0 for none);
// allocates nothing, so it serves after a crash too.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t before = 0);
// packed becomes the zlib stream of the size bytes at data, at that level.
PackResult ZlibPack(const void* data, std::size_t size, std::vector<std::uint8_t>& packed,
                    PackLevel level = PackLevel::Best);
// The most a zlib stream of size bytes can take, at any level.
std::size_t ZlibPackBound(std::size_t size);
// Unpacks the zlib stream into raw; true only if it gives exactly rawSize bytes.
bool ZlibUnpack(const void* packed, std::size_t packedSize, void* raw, std::size_t rawSize);

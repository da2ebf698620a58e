// SPDX-License-Identifier: GPL-2.0-or-later
// zlib's packing and CRC-32 for the PNG shots and the journal: one place that
// fixes the compression, so that both files keep their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How packing went; lack of memory kept apart from zlib's other failures.
enum class PackResult { Packed, NoMemory, Failed };

// The CRC-32 of size bytes; allocates nothing, so it serves after a crash too.
std::uint32_t Crc32(const void* data, std::size_t size);
// packed becomes the zlib stream of the size bytes at data, at the best compression.
PackResult ZlibPack(const void* data, std::size_t size, std::vector<std::uint8_t>& packed);
// Unpacks the zlib stream into raw; true only if it gives exactly rawSize bytes.
bool ZlibUnpack(const void* packed, std::size_t packedSize, void* raw, std::size_t rawSize);

// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers stored in bytes (a std::string or a vector of bytes), most or least
// significant byte first: PNG chunks, the high-score file, raw audio.
#pragma once

#include <cstddef>
#include <cstdint>

template <class Bytes>
std::uint32_t ByteAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

template <class Bytes>
std::uint32_t BigEndian32(const Bytes& b, std::size_t at) {
  return (ByteAt(b, at) << 24) | (ByteAt(b, at + 1) << 16) | (ByteAt(b, at + 2) << 8) | ByteAt(b, at + 3);
}

template <class Bytes>
std::uint16_t LittleEndian16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(ByteAt(b, at) | (ByteAt(b, at + 1) << 8));
}

template <class Bytes>
std::uint32_t LittleEndian32(const Bytes& b, std::size_t at) {
  return ByteAt(b, at) | (ByteAt(b, at + 1) << 8) | (ByteAt(b, at + 2) << 16) | (ByteAt(b, at + 3) << 24);
}

#pragma once
// Unsigned integers as file formats store them in bytes: least significant byte first (BMP, WMF,
// GIF) or most significant first (PNG, JPEG). The caller has checked that the bytes are there; the
// bytes may be chars or unsigned chars.

#include <cstdint>

namespace fendra {

template <class Byte>
constexpr std::uint32_t ByteAt(const Byte* p, int i)
{
    return static_cast<std::uint8_t>(p[i]);
}

template <class Byte>
constexpr std::uint16_t ReadLe16(const Byte* p)
{
    return static_cast<std::uint16_t>(ByteAt(p, 0) | (ByteAt(p, 1) << 8));
}

template <class Byte>
constexpr std::uint32_t ReadLe32(const Byte* p)
{
    return ByteAt(p, 0) | (ByteAt(p, 1) << 8) | (ByteAt(p, 2) << 16) | (ByteAt(p, 3) << 24);
}

template <class Byte>
constexpr std::uint16_t ReadBe16(const Byte* p)
{
    return static_cast<std::uint16_t>((ByteAt(p, 0) << 8) | ByteAt(p, 1));
}

template <class Byte>
constexpr std::uint32_t ReadBe32(const Byte* p)
{
    return (ByteAt(p, 0) << 24) | (ByteAt(p, 1) << 16) | (ByteAt(p, 2) << 8) | ByteAt(p, 3);
}

template <class Byte>
constexpr void WriteLe32(Byte* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<Byte>((v >> (8 * i)) & 0xFF);
}

template <class Byte>
constexpr void WriteBe32(Byte* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<Byte>((v >> (24 - 8 * i)) & 0xFF);
}

} // namespace fendra

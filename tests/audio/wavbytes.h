// Builds RIFF/WAVE byte images for the reader tests, including broken ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace wavbytes {

inline std::string U32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    return s;
}

inline std::string U16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// A chunk with its real size in the header (and a pad byte when odd).
inline std::string Chunk(const std::string &id, const std::string &body, bool pad = true)
{
    std::string s = id + U32(std::uint32_t(body.size())) + body;
    if (pad && body.size() % 2 == 1)
        s += '\0';
    return s;
}

// A chunk header claiming `size`, followed by `body` (which may be shorter).
inline std::string ChunkClaiming(const std::string &id, std::uint32_t size, const std::string &body)
{
    return id + U32(size) + body;
}

inline std::string Fmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t tag = 1)
{
    const std::uint16_t align = std::uint16_t(channels * (bits / 8));
    return Chunk("fmt ", U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}

inline std::string Wav(std::initializer_list<std::string> chunks)
{
    std::string body = "WAVE";
    for (const auto &c : chunks)
        body += c;
    return "RIFF" + U32(std::uint32_t(body.size())) + body;
}

inline std::string Bytes(std::initializer_list<int> v)
{
    std::string s;
    for (int b : v)
        s += char(b);
    return s;
}

} // namespace wavbytes

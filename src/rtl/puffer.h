// Write buffers that start small and grow with what is written, so that a
// small file costs no large allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace rtl {

// Makes buf (Kapazitaet bytes, the first Belegt of them in use) hold at least
// Bedarf bytes: the capacity doubles from at least Anfang and never passes
// Hoechstens (Bedarf must not either). The bytes in use are kept; the new
// memory is not zero-filled.
inline void PufferWachsen(std::unique_ptr<char[]> &buf, std::size_t &Kapazitaet, std::size_t Belegt,
                          std::size_t Bedarf, std::size_t Anfang, std::size_t Hoechstens)
{
    if (Bedarf <= Kapazitaet)
        return;
    std::size_t c = std::max(Kapazitaet, Anfang);
    while (c < Bedarf)
        c *= 2;
    c = std::min(c, Hoechstens);
    auto neu = std::make_unique_for_overwrite<char[]>(c);
    if (Belegt > 0)
        std::memcpy(neu.get(), buf.get(), Belegt);
    buf = std::move(neu);
    Kapazitaet = c;
}

} // namespace rtl

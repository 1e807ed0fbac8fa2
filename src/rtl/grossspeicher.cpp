#include "rtl/grossspeicher.h"

#include <sys/mman.h>

#include <cstdint>

namespace rtl {

namespace {

constexpr std::size_t Seite = GrossSeite;
constexpr std::size_t AbGross = std::size_t{1} << 19;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Eigene = false; // the sanitizer watches only the heap's blocks
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Eigene = false;
#else
constexpr bool Eigene = true;
#endif
#else
constexpr bool Eigene = true;
#endif

bool Gross(std::size_t Bytes) { return Eigene && Bytes >= AbGross; }

std::size_t Gerundet(std::size_t Bytes) { return (Bytes + Seite - 1) & ~(Seite - 1); }

} // namespace

bool GrossEigeneSeiten(std::size_t Bytes) { return Gross(Bytes); }

void *GrossHolen(std::size_t Bytes)
{
    if (!Gross(Bytes))
        return ::operator new(Bytes);
    const std::size_t laenge = Gerundet(Bytes);
    if (laenge < Bytes || laenge + Seite < laenge)
        throw std::bad_alloc();
    // One large page more than needed, then what lies before the first
    // large page border and after the block's last large page is given back.
    void *roh = ::mmap(nullptr, laenge + Seite, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED)
        throw std::bad_alloc();
    const auto a = reinterpret_cast<std::uintptr_t>(roh);
    const std::uintptr_t b = (a + Seite - 1) & ~(std::uintptr_t{Seite} - 1);
    if (b > a)
        ::munmap(roh, b - a);
    if (const std::uintptr_t rest = a + laenge + Seite - (b + laenge); rest > 0)
        ::munmap(reinterpret_cast<void *>(b + laenge), rest);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void *>(b), laenge, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(b);
}

void GrossFreigeben(void *p, std::size_t Bytes) noexcept
{
    if (!Gross(Bytes)) {
        ::operator delete(p);
        return;
    }
    ::munmap(p, Gerundet(Bytes));
}

} // namespace rtl

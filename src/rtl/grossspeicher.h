// Memory for the large arrays of a log (times, values, validity codes).
//
// An array (or buffer) of half a megabyte or more gets pages of its own,
// aligned to the large page size and marked for large pages: a log of a
// million rows is then mapped in a few hundred page faults instead of
// thousands (where a page fault is dear, as in a virtual machine, that is
// much of the time a log takes to read). Smaller arrays come from the usual
// heap. The memory goes back to the system as soon as the array is freed.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace rtl {

// Bytes of memory (not zero-filled); raises std::bad_alloc when there are
// none. GrossFreigeben must be given the same number of bytes.
void *GrossHolen(std::size_t Bytes);
void GrossFreigeben(void *p, std::size_t Bytes) noexcept;

// Whether a block of this size gets pages of its own: not under the address
// sanitizer, which watches only the heap's blocks.
bool GrossEigeneSeiten(std::size_t Bytes);
// The size of a large page, to which such a block is aligned and rounded.
inline constexpr std::size_t GrossSeite = std::size_t{2} << 20;

template <class T>
struct TGrossAllokator {
    using value_type = T;

    TGrossAllokator() noexcept = default;
    template <class U>
    TGrossAllokator(const TGrossAllokator<U> &) noexcept
    {
    }

    T *allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(GrossHolen(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { GrossFreigeben(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const TGrossAllokator<U> &) const noexcept
    {
        return true;
    }
};

template <class T>
using TGrossVektor = std::vector<T, TGrossAllokator<T>>;

// A buffer of bytes from the same memory, not zero-filled.
struct TGrossFrei {
    std::size_t Bytes = 0;
    void operator()(char *p) const noexcept { GrossFreigeben(p, Bytes); }
};
using TGrossPuffer = std::unique_ptr<char[], TGrossFrei>;

inline TGrossPuffer GrossPuffer(std::size_t Bytes)
{
    return TGrossPuffer(static_cast<char *>(GrossHolen(Bytes)), TGrossFrei{Bytes});
}

} // namespace rtl

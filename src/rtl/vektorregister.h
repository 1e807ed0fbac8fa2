// The state of the wide vector registers on x86 processors.
#pragma once

namespace rtl {

// Our code is built for the plain x86-64 instruction set (SSE2). Library code
// that uses the wider AVX registers (Qt's filling and text drawing, for one)
// can leave their upper halves in use; until they are cleared, every SSE2
// instruction that writes a register must merge with them on some processors,
// and a computation then runs two to three times slower (measured on the
// statistics of a zoom step right after a picture). This clears them; call it
// before a long computation on a thread that may have run such code. It costs
// a cycle and does nothing on processors without AVX, on other processors, or
// where the program itself is built for AVX (the compiler then clears them).
inline void ObereVektorHaelftenFrei()
{
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__AVX__)
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (avx)
        __asm__ volatile("vzeroupper");
#endif
}

} // namespace rtl

#include "rtl/grossspeicher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

// The mapping of this process that contains p, as "start-end" in bytes, or
// an empty pair when none does.
std::pair<std::uintptr_t, std::uintptr_t> Abbildung(const void *p)
{
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream maps("/proc/self/maps");
    std::string zeile;
    while (std::getline(maps, zeile)) {
        std::istringstream z(zeile);
        std::uintptr_t von = 0, bis = 0;
        char strich = 0;
        z >> std::hex >> von >> strich >> bis;
        if (von <= a && a < bis)
            return {von, bis};
    }
    return {0, 0};
}

} // namespace

// Every byte of a block can be written and read back, around the size from
// which blocks get pages of their own and around the large page's size; such
// a block starts on a large page border, is mapped over its size rounded up to
// large pages, and all of that is given back when it is freed.
TEST(GrossSpeicher, BlocksOfEverySizeHoldTheirBytes)
{
    const std::size_t S = rtl::GrossSeite;
    for (std::size_t n : {std::size_t{1}, std::size_t{4096}, (std::size_t{1} << 19) - 1, std::size_t{1} << 19,
                          S - 1, S, S + 1, 5 * S + 3}) {
        SCOPED_TRACE(n);
        char *p = static_cast<char *>(rtl::GrossHolen(n));
        for (std::size_t i = 0; i < n; ++i)
            p[i] = static_cast<char>(i * 7 + 1);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(p[i], static_cast<char>(i * 7 + 1)) << i;
        if (rtl::GrossEigeneSeiten(n)) {
            const auto a = reinterpret_cast<std::uintptr_t>(p);
            EXPECT_EQ(a % S, 0u);
            const std::size_t gerundet = (n + S - 1) / S * S;
            // (neighbouring mappings may have merged with it)
            const auto [von, bis] = Abbildung(p);
            EXPECT_LE(von, a);
            EXPECT_GE(bis, a + gerundet);
            rtl::GrossFreigeben(p, n);
            EXPECT_EQ(Abbildung(p).first, 0u) << "still mapped after it was freed";
            EXPECT_EQ(Abbildung(p + gerundet - 1).first, 0u);
        } else {
            rtl::GrossFreigeben(p, n);
        }
    }
    EXPECT_FALSE(rtl::GrossEigeneSeiten(4096));
}

// Arrays of such memory behave as arrays: they grow (moving from the heap to
// pages of their own and on), are copied, swapped and moved with their values.
TEST(GrossSpeicher, ArraysGrowCopyAndSwap)
{
    rtl::TGrossVektor<float> a;
    for (int i = 0; i < 1'500'000; ++i)
        a.push_back(static_cast<float>(i));
    rtl::TGrossVektor<float> b = a;
    ASSERT_EQ(b.size(), a.size());
    EXPECT_EQ(b, a);
    b.resize(10);
    std::swap(a, b);
    ASSERT_EQ(a.size(), 10u);
    ASSERT_EQ(b.size(), 1'500'000u);
    EXPECT_EQ(b[1'499'999], 1'499'999.0f);
    rtl::TGrossVektor<float> c = std::move(b);
    EXPECT_EQ(c[123'456], 123'456.0f);
    c.shrink_to_fit();
    EXPECT_EQ(c.back(), 1'499'999.0f);

    rtl::TGrossPuffer p = rtl::GrossPuffer(3 << 20);
    p[(3 << 20) - 1] = 'x';
    EXPECT_EQ(p[(3 << 20) - 1], 'x');
}

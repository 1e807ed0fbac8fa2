#include "rtl/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "rtl/errors.h"

// Every index runs exactly once, also when a loop is started from inside
// another one or while the threads are busy with another loop.
TEST(ParallelFuer, EveryIndexOnce)
{
    for (std::size_t n : {0u, 1u, 2u, 3u, 17u, 1000u}) {
        std::vector<std::atomic<int>> mal(n);
        rtl::ParallelFuer(n, [&](std::size_t i) { ++mal[i]; });
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(mal[i], 1) << n << " " << i;
    }
    std::vector<std::atomic<int>> mal(64);
    rtl::ParallelFuer(8, [&](std::size_t a) { rtl::ParallelFuer(8, [&](std::size_t b) { ++mal[a * 8 + b]; }); });
    for (auto &m : mal)
        EXPECT_EQ(m, 1);
}

TEST(ParallelFuer, RaisesTheErrorOfTheLowestIndexAfterAllEnded)
{
    std::atomic<int> fertig{0};
    try {
        rtl::ParallelFuer(50, [&](std::size_t i) {
            if (i == 31 || i == 7)
                throw rtl::ERangeError("index " + std::to_string(i));
            ++fertig;
        });
        FAIL() << "no error";
    } catch (const rtl::ERangeError &e) {
        EXPECT_EQ(e.Message(), "index 7");
    }
    EXPECT_EQ(fertig, 48);
}

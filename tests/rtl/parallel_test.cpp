#include "rtl/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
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

// Nebenbei runs once on the caller's thread while the other threads take the
// iterations (so it can wait for one of them), then the caller helps; every
// index runs exactly once, also with no iterations at all.
TEST(ParallelFuer, NebenbeiOnTheCallersThreadBesideTheIterations)
{
    const std::thread::id ich = std::this_thread::get_id();
    for (std::size_t n : {0u, 1u, 2u, 17u, 1000u}) {
        std::vector<std::atomic<int>> mal(n);
        std::atomic<bool> begonnen{false};
        int nebenbei = 0;
        bool gewartet = false;
        rtl::ParallelFuer(
            n,
            [&](std::size_t i) {
                begonnen = true;
                ++mal[i];
            },
            [&] {
                ++nebenbei;
                EXPECT_EQ(std::this_thread::get_id(), ich);
                if (rtl::Kerne() > 1 && n > 0) {
                    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (!begonnen && std::chrono::steady_clock::now() < bis)
                        std::this_thread::yield();
                    gewartet = begonnen;
                }
            });
        EXPECT_EQ(nebenbei, 1) << n;
        if (rtl::Kerne() > 1 && n > 0) {
            EXPECT_TRUE(gewartet) << n << ": no iteration ran beside it";
        }
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(mal[i], 1) << n << " " << i;
    }
}

// An error of Nebenbei comes after every iteration has ended and before
// those of the iterations; without it, the iterations' error comes.
TEST(ParallelFuer, NebenbeiErrorsAfterAllEnded)
{
    for (bool nebenbeiWirft : {true, false}) {
        std::atomic<int> fertig{0};
        try {
            rtl::ParallelFuer(
                40,
                [&](std::size_t i) {
                    if (i == 13)
                        throw rtl::ERangeError("index 13");
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    ++fertig;
                },
                [&] {
                    if (nebenbeiWirft)
                        throw rtl::EConvertError("beside");
                });
            FAIL() << "no error";
        } catch (const rtl::EConvertError &e) {
            EXPECT_TRUE(nebenbeiWirft);
            EXPECT_EQ(e.Message(), "beside");
        } catch (const rtl::ERangeError &e) {
            EXPECT_FALSE(nebenbeiWirft);
            EXPECT_EQ(e.Message(), "index 13");
        }
        EXPECT_EQ(fertig, 39) << nebenbeiWirft;
    }
}

/*
 * Tests HFFaktor, which turns a set-up index, a range index and a voltage index into the factor
 * from mV readings to uW/m^2, and checks that an index outside its table throws.
 */
#include "multipoint/hfeinheitu.h"

#include "rtl/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(HFFaktor, SetUpsRangesAndVoltages)
{
    struct Case {
        int sel, bereich, spannung;
        double faktor;
    } cases[] = {
        {0, 1, 0, 0.01},   // the dialog's initial choice: 1 * 20 / 2000
        {1, 2, 1, 0.8},    // four-fold set-up, 200 uW/m^2, 1 V: 4 * 200 / 1000
        {0, 0, 0, 0.001},  {0, 6, 1, 2000}, {1, 6, 0, 4000},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(HFFaktor(c.sel, c.bereich, c.spannung), c.faktor) << c.sel << c.bereich << c.spannung;
    // 1500 mV with the four-fold set-up: 1200 uW/m^2
    EXPECT_DOUBLE_EQ(1500 * HFFaktor(1, 2, 1), 1200);
}

TEST(HFFaktor, IndexOutsideATableIsARangeError)
{
    // Each index is checked against its own table: set-up 2 and range 7 are one past the end, and
    // the voltage index is negative.
    EXPECT_THROW(HFFaktor(2, 0, 0), rtl::ERangeError);
    EXPECT_THROW(HFFaktor(0, 7, 0), rtl::ERangeError);
    EXPECT_THROW(HFFaktor(0, 0, -1), rtl::ERangeError);
}

} // namespace

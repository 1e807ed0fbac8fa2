/*
 * Tests rounding to integers and the text forms of numbers. RoundEven sends exact halves to the
 * even neighbour, and it and Trunc raise ERangeError beyond the 64-bit range. FormatFloat rounds
 * halves away from zero on the 15-digit decimal value, and its patterns support required and
 * optional digits, grouping, literals, sections and exponents. Its fast path is checked against
 * the general path on pseudo-random values.
 */
#include "rtl/errors.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rtl;

TEST(RoundEven, HalvesGoToTheEvenNeighbour)
{
    struct {
        double v;
        std::int64_t want;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},     {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {0.49999999999999994, 0}, {2.5000000001, 3}, {-2.4999, -2}, {1e15 + 0.5, 1000000000000000},
        {0.0, 0},   {-0.0, 0},  {123.0, 123},
    };
    // 0.49999999999999994 is the largest double below one half. Adding 0.5 and flooring would
    // round the sum to 1.0 and give 1. 1e15 + 0.5 is exact and goes to the even 1000000000000000.
    for (auto &c : cases)
        EXPECT_EQ(RoundEven(c.v), c.want) << c.v;
}

TEST(RoundEven, OutOfRangeAndNanRaise)
{
    EXPECT_THROW(RoundEven(std::numeric_limits<double>::quiet_NaN()), ERangeError);
    // 1e19 lies beyond the largest 64-bit integer, about 9.22e18, on either side.
    EXPECT_THROW(RoundEven(1e19), ERangeError);
    EXPECT_THROW(RoundEven(-1e19), ERangeError);
    EXPECT_THROW(Trunc(std::numeric_limits<double>::infinity()), ERangeError);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(2.9), 2);
}

TEST(FormatFloat, Patterns)
{
    struct {
        const char *pattern;
        double v;
        const char *want;
    } cases[] = {
        // the writer's patterns; halves round away from zero on the decimal value
        {"0.000", 1.2345, "1.235"},
        {"0.000", 0.0005, "0.001"},
        {"0.000", -0.0005, "-0.001"},
        {"0.000", 1.0005, "1.001"}, // binary 1.000499999.. but 1.00050000000000 in 15 digits
        {"0.00", 2.675, "2.68"},
        {"0.000", -1.5, "-1.500"},
        {"0.000", -0.0004, "0.000"}, // rounds to zero: no minus sign
        {"0.000", 0, "0.000"},
        {"0.000", -0.0, "0.000"},
        {"0.000", 1234567.8915, "1234567.892"},
        {"00.00", 5.5, "05.50"},
        {"00.00", 123.456, "123.46"},
        {"000.0", 0.05, "000.1"},
        {"000.0", -7.25, "-007.3"},
        {"0000", 12.5, "0013"},
        {"0000", 123456, "123456"},
        {"0", 0.5, "1"},
        {"0", -0.5, "-1"},
        {"0", 2.5, "3"},
        {"0.000", 1e20, "100000000000000000000.000"},
        // optional digits
        {"##0.###", 1.5, "1.5"},
        {"##0.###", 0, "0"},
        {"##0.###", 1234.56789, "1234.568"},
        {"##0.###", -0.0001, "0"},
        {"#.##", 0.5, ".5"},
        {"#.##", 1, "1"},
        {"0.0#", 1, "1.0"},
        {"0.0#", 1.256, "1.26"},
        {"#", 0, ""},
        // grouping, literals, sections
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", 999, "999"},
        {"#,##0", -1000, "-1,000"},
        {"0.0 \"V/m\"", 3.14159, "3.1 V/m"},
        {"'x='0", 7, "x=7"},
        {"0.0;(0.0)", -2.25, "(2.3)"},
        {"0.0;(0.0);'zero'", 0, "zero"},
        {"0.0;(0.0);'zero'", -0.01, "zero"},
        {"0.0;;'zero'", -1.25, "-1.3"},
        // exponents
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.00E-00", 12345, "1.23E04"},
        {"0.00e+000", -0.5, "-5.00e-001"},
        {"0.0E+0", 0, "0.0E+0"},
        {"0.00E+00", 9.999, "1.00E+01"},
        {"#.###E-00", 0, "0E00"},
        {"#.###E-00", 1234.5678, "1.235E03"},
    };
    // Worked example: 2.675 is stored just below 2.675 but reads 2.67500000000000 in 15 digits, so
    // it rounds up to 2.68. Required zeros set only a minimum width, # writes nothing for a zero
    // digit, and a value that rounds to zero drops its minus. The zero section is chosen after
    // rounding, and an empty negative section falls back to the first one with a minus.
    for (auto &c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.v, '.'), c.want) << c.pattern << " " << c.v;
}

TEST(FormatFloat, DecimalSeparatorAndEmptyPattern)
{
    EXPECT_EQ(FormatFloat("0.000", 1.5, ','), "1,500");
    // With a comma as the decimal separator, the grouping mark becomes a point.
    EXPECT_EQ(FormatFloat("#,##0.0", 12345.25, ','), "12.345,3");
    EXPECT_EQ(FormatFloat("", 1.5, '.'), "1.5");
    // many leading zeros
    EXPECT_EQ(FormatFloat(std::string(50, '0') + ".0", 1.24, '.'), std::string(49, '0') + "1.2");
}

// The fast path for the writer's patterns must agree with the general path:
// compare against the same value formatted by an equivalent pattern that the
// fast path does not take ("0.000" vs "0.000;-0.000").
TEST(FormatFloat, FastPatternsAgreeWithGeneralPath)
{
    const char *pats[][2] = {{"0.000", "0.000;-0.000"}, {"00.00", "00.00;-00.00"}, {"000.0", "000.0;-000.0"},
                             {"0000", "0000;-0000"}};
    std::uint64_t seed = 12345;
    // Each step is a 64-bit linear congruential update, so every run sees the same 20000 values
    // and any failure can be reproduced.
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // seed >> 11 keeps 53 bits, which the divisor scales into [0,1). scale runs from -4 to 7,
        // so v lies in [-0.5, 0.5) times 1e-4 up to 1e7.
        double mant = static_cast<double>(seed >> 11) / 9007199254740992.0; // [0,1)
        int scale = static_cast<int>((seed >> 3) % 12) - 4;
        double v = (mant - 0.5) * std::pow(10.0, scale);
        // Rounding to a multiple of 1/2000 makes the third decimal land on values such as 0.0005.
        if (i % 4 == 0) // exact decimal halves, the interesting case
            v = std::round(v * 2000) / 2000;
        for (auto &p : pats) {
            std::string fast = FormatFloat(p[0], v, '.');
            std::string slow = FormatFloat(p[1], v, '.');
            // -0.0 passes v >= 0, and std::round gives it for small negative v, such as
            // round(-0.2). Any minus the sectioned pattern writes for it is dropped, because the
            // plain pattern writes none.
            if (slow.size() > 1 && slow[0] == '-' && v >= 0)
                slow.erase(0, 1);
            ASSERT_EQ(fast, slow) << p[0] << " " << v;
        }
    }
}

// An empty pattern gives the general form with 15 significant digits.
TEST(FormatFloat, EmptyPatternFifteenSignificantDigits)
{
    struct {
        double v;
        const char *want;
    } cases[] = {
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {0, "0"},
        {0.1 + 0.2, "0.3"},
        {1e20, "1E20"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.25e-7, "-1.25E-7"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {100, "100"},
    };
    // Plain notation covers 1e-4 up to 15 integer digits. 1e15 needs 16 digits and 1e-5 is
    // smaller, so both switch to an exponent. 0.1 + 0.2 prints as 0.3 because the tail beyond 15
    // digits is cut.
    for (auto &c : cases)
        EXPECT_EQ(FormatFloat("", c.v, '.'), c.want) << c.v;
    EXPECT_EQ(FormatFloat("", 1.5, ','), "1,5");
}

TEST(FloatToStrDefault, StrDefaultForm)
{
    // A space stands where a minus would go, the mantissa has 15 significant digits, and the
    // exponent has a sign and three digits.
    EXPECT_EQ(FloatToStrDefault(1.5), " 1.50000000000000E+000");
    EXPECT_EQ(FloatToStrDefault(-2), "-2.00000000000000E+000");
    EXPECT_EQ(FloatToStrDefault(0), " 0.00000000000000E+000");
    EXPECT_EQ(FloatToStrDefault(1.25e-300), " 1.25000000000000E-300");
    EXPECT_EQ(FloatToStrDefault(40000.5), " 4.00005000000000E+004");
}

// The 15 digits where they read back exactly, else 17: every finite number
// reads back as itself.
TEST(FloatToStrExakt, ReadsBackAsTheSameNumber)
{
    EXPECT_EQ(FloatToStrExakt(1.5), " 1.50000000000000E+000");
    EXPECT_EQ(FloatToStrExakt(0.1), " 1.00000000000000E-001");
    EXPECT_EQ(FloatToStrExakt(0.30000000000000004), " 3.0000000000000004E-001");
    EXPECT_EQ(FloatToStrExakt(-std::numeric_limits<double>::max()), "-1.7976931348623157E+308");
    for (double v : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::min(), 123456789012345678.0, 1.0 / 3, -2.0 / 3, 1e300, -0.0}) {
        // fehler starts at 1, so the check shows that ValFloat resets it to 0 on success.
        int fehler = 1;
        EXPECT_EQ(ValFloat(FloatToStrExakt(v), fehler), v) << v;
        EXPECT_EQ(fehler, 0) << v;
    }
}

TEST(Format, WidthsPrecisionsAndIndexes)
{
    // -2.25 rounds away from zero to -2.3, and the sign counts toward the width of 5.
    EXPECT_EQ(Format("%0:5.1f", {2.25}, '.'), "  2.3");
    EXPECT_EQ(Format("%0:5.1f", {-2.25}, '.'), " -2.3");
    EXPECT_EQ(Format("%0:10.0d", {std::int64_t(42)}, '.'), "        42");
    EXPECT_EQ(Format("%0:-6d|", {std::int64_t(-42)}, '.'), "-42   |");
    EXPECT_EQ(Format("%.4d", {std::int64_t(7)}, '.'), "0007");
    // A plain specifier continues after the last explicit index: %0:s is followed by index 1, so
    // the final %s prints b.
    EXPECT_EQ(Format("%1:s %0:s %s", {std::string("a"), std::string("b")}, '.'), "b a b");
    EXPECT_EQ(Format("%s=%d%%", {std::string("x"), std::int64_t(5)}, '.'), "x=5%");
    EXPECT_EQ(Format("%x", {std::int64_t(255)}, '.'), "FF");
    EXPECT_EQ(Format("%.3s", {std::string("abcdef")}, '.'), "abc");
    EXPECT_EQ(Format("%*d", {std::int64_t(4), std::int64_t(1)}, '.'), "   1");
    EXPECT_EQ(Format("%f", {1.0}, ','), "1,00");
    // For e the precision counts significant digits, here 2, and the exponent has a sign and three
    // digits.
    EXPECT_EQ(Format("%.2e", {12345.0}, '.'), "1.2E+004");
    EXPECT_EQ(Format("%n", {1234.5}, '.'), "1,234.50");
}

TEST(Format, BadFormatsRaise)
{
    // A value of the wrong kind, too few arguments, an index past the list, an unknown letter or a
    // lone % at the end each raise EConvertError.
    EXPECT_THROW(Format("%d", {1.5}, '.'), EConvertError);
    EXPECT_THROW(Format("%f", {std::int64_t(1)}, '.'), EConvertError);
    EXPECT_THROW(Format("%d %d", {std::int64_t(1)}, '.'), EConvertError);
    EXPECT_THROW(Format("%3:d", {std::int64_t(1)}, '.'), EConvertError);
    EXPECT_THROW(Format("%q", {std::int64_t(1)}, '.'), EConvertError);
    EXPECT_THROW(Format("abc%", {}, '.'), EConvertError);
}

TEST(IntText, IntToStrAndHex)
{
    EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(Format("%.6x", {std::int64_t(0xABC)}, '.'), "000ABC");
    // -1 prints its full 64-bit two's-complement pattern of sixteen F digits, which is longer than
    // the precision of 1.
    EXPECT_EQ(Format("%.1x", {std::int64_t(-1)}, '.'), "FFFFFFFFFFFFFFFF");
}

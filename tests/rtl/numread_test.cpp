/*
 * Pins down the number readers of rtl. StrToInt and StrToFloatDef must accept the whole string or
 * refuse it. ValFloat reads what it can and reports where it stopped. Each test walks a table of
 * inputs with their expected outcomes.
 */
#include "rtl/errors.h"
#include "rtl/numread.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(StrictReading, Integers)
{
    // One StrToInt case: the input, whether it must be accepted, and the value expected then. v is
    // ignored for rejected inputs.
    struct {
        const char *s;
        bool ok;
        std::int64_t v;
    } cases[] = {
        {"0", true, 0},
        {"-17", true, -17},
        {"+17", true, 17},
        {"$FF", true, 255},
        {"0x1f", true, 31},
        {"9223372036854775807", true, 9223372036854775807LL},
        {"-9223372036854775808", true, -9223372036854775807LL - 1},
        {"9223372036854775808", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1.0", false, 0},
        {"12a", false, 0},
        {"$", false, 0},
    };
    // An accepted input must give exactly v. A rejected one, from INT64_MAX plus one to a lone
    // "$", must throw EConvertError.
    for (auto &c : cases) {
        if (c.ok)
            EXPECT_EQ(StrToInt(c.s), c.v) << c.s;
        else
            EXPECT_THROW(StrToInt(c.s), EConvertError) << c.s;
    }
    // The message is checked once, on "x1": it quotes the input.
    try {
        StrToInt("x1");
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "\"x1\" is an invalid integer");
    }
}

TEST(StrictReading, Floats)
{
    // sep is handed to StrToFloatDef as the decimal separator. Only that character counts as a
    // point, so "1,25" passes with ',' and fails with '.'.
    struct {
        const char *s;
        char sep;
        bool ok;
        double v;
    } cases[] = {
        {"1.5", '.', true, 1.5},
        {"-1.5e3", '.', true, -1500},
        {"+.5", '.', true, 0.5},
        {"5.", '.', true, 5},
        {"1,25", ',', true, 1.25},
        {"1E-400", '.', true, 0},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         '.', true, 0}, // too small without an exponent: 0 as well
        {"-0.1e-400", '.', true, 0},
        {"1,25", '.', false, 0},
        {"1.25", ',', false, 0},
        {"1e", '.', false, 0},
        {"1e400", '.', false, 0},
        {"inf", '.', false, 0},
        {"nan", '.', false, 0},
        {"0x10", '.', false, 0},
        {" 1", '.', false, 0},
        {"1 ", '.', false, 0},
        {"", '.', false, 0},
        {".", '.', false, 0},
        {"1,000.5", '.', false, 0},
    };
    // The default cannot match by chance: accepted inputs get -7, which equals no expected value,
    // and rejected ones must return 2.5. So "1e400" (overflow) gives 2.5, while "1E-400" reads as
    // 0.
    for (auto &c : cases)
        EXPECT_EQ(StrToFloatDef(c.s, c.ok ? -7 : 2.5, c.sep), c.ok ? c.v : 2.5) << c.s;
}

TEST(LenientReading, ValReportsTheFirstUnreadPosition)
{
    // pos is 0 when all was read, else the 1-based place of the first unread character: the 'a' of
    // "12.5abc" is 5. Leading blanks are skipped, but a trailing one stops the read, so "12 "
    // gives 3 and "   " gives 4.
    struct {
        const char *s;
        double v;
        int pos;
    } cases[] = {
        {"12.5", 12.5, 0},
        {"  12.5", 12.5, 0},
        {"\t-3e2", -300, 0},
        {"12.5abc", 12.5, 5},
        {"12,5", 12, 3},
        {"1e", 1, 2},
        {"1e+", 1, 2},
        {"12 ", 12, 3},
        {"", 0, 1},
        {"   ", 0, 4},
        {"abc", 0, 1},
        {"-", 0, 1},
        {".5", 0.5, 0},
        {"1e-999x", 0, 7}, // too small: 0
    };
    for (auto &c : cases) {
        // Starting at -1 makes a call that never sets pos fail every case.
        int pos = -1;
        double v = ValFloat(c.s, pos);
        EXPECT_EQ(v, c.v) << '"' << c.s << '"';
        EXPECT_EQ(pos, c.pos) << '"' << c.s << '"';
    }
}

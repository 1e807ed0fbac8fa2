/*
 * Tests the dztool text helpers: shortest number text with a chosen decimal mark, fixed notation
 * without exponent, JSON numbers and strings, escaped line text, CSV fields, ISO time text and
 * strict reading of clock text. Each test checks its own expectations without shared state.
 * Table-driven cases stream their input into the failure message so the failing row is named.
 */
#include "tool/toolformat.h"

#include "rtl/datetime.h"
#include "rtl/strutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace dztool;

TEST(ToolFormat, NumbersAreShortestWithTheGivenDecimalMark)
{
    // A float is written as a float: widening it to double first would show
    // 1.2345000505447388.
    EXPECT_EQ(ZahlText(1.2345f), "1.2345");
    EXPECT_EQ(ZahlText(static_cast<double>(1.2345f)), "1.2345000505447388");
    EXPECT_EQ(ZahlText(2.5), "2.5");
    // The optional second argument replaces the decimal point, and the minus sign stays in front.
    EXPECT_EQ(ZahlText(-0.25, ','), "-0,25");
    // NaN and infinity are written as lower-case words, and infinity keeps its sign.
    EXPECT_EQ(ZahlText(std::nan("")), "nan");
    EXPECT_EQ(ZahlText(-std::numeric_limits<double>::infinity()), "-inf");
    // Spreadsheet cells get no exponent.
    EXPECT_EQ(FestText(1e-5f), "0.00001");
    // With no fractional part the decimal mark never appears, so the separator argument has no
    // effect here.
    EXPECT_EQ(FestText(1.5e9f, ','), "1500000000");
    EXPECT_EQ(FestText(-0.125f, ','), "-0,125");
}

TEST(ToolFormat, JsonNumbersAndStrings)
{
    // JSON has no NaN or infinity, so both are written as null, whatever the floating type.
    EXPECT_EQ(JsonZahl(std::nan("")), "null");
    EXPECT_EQ(JsonZahl(std::numeric_limits<float>::infinity()), "null");
    // Unlike FestText, JsonZahl keeps an exponent for small values.
    EXPECT_EQ(JsonZahl(1e-7), "1e-07");

    // Each case pairs a raw input with the complete quoted JSON literal it must become.
    struct Fall {
        std::string In, Out;
    } faelle[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\nline\r", "\"tab\\there\\nline\\r\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1b[31m", "\"\\u001B[31m\""},
        {"\xC2\xB5T \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xC2\xB5T \xE2\x82\xAC \xF0\x9F\x98\x80\""}, // valid UTF-8 stays
        {"\xA1\xB2", "\"\\uFFFD\\uFFFD\""},                  // stray continuation bytes
        {"\xC3", "\"\\uFFFD\""},                              // cut sequence at the end
        {"\xC0\xAF", "\"\\uFFFD\\uFFFD\""},                  // overlong form
        {"\xED\xA0\x80", "\"\\uFFFD\\uFFFD\\uFFFD\""},      // a surrogate
        {"\xE4rger", "\"\\uFFFDrger\""},                      // Latin-1 text
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(JsonText(f.In), f.Out) << f.In;
}

TEST(ToolFormat, LineTextAndCsvFields)
{
    // Tab, backslash and newline get C-style escapes; other control bytes become \x with two hex
    // digits.
    EXPECT_EQ(ZeilenText("a\tb\\c\nd\x01"), "a\\tb\\\\c\\nd\\x01");
    EXPECT_EQ(ZeilenText("\xC2\xB5T"), "\xC2\xB5T");
    // Messages keep valid UTF-8 and escape the rest (0x9B would start a
    // control sequence on some terminals).
    EXPECT_EQ(rtl::EscapeText("\xC2\xB5T \x9B" "2J \xE4"), "\xC2\xB5T \\x9B2J \\xE4");

    // Sep decides which character forces quoting; quotes are doubled and line breaks always force
    // quoting, while empty text stays unquoted.
    struct Fall {
        std::string In;
        char Sep;
        std::string Out;
    } faelle[] = {
        {"plain text", ',', "plain text"},
        {"a,b", ',', "\"a,b\""},
        {"a,b", ';', "a,b"},
        {"a;b", ';', "\"a;b\""},
        {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
        {"two\nlines", ',', "\"two\nlines\""},
        {"cr\r", '\t', "\"cr\r\""},
        {"a\tb", '\t', "\"a\tb\""},
        {"", ',', ""},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(CsvFeld(f.In, f.Sep), f.Out) << f.In;
}

TEST(ToolFormat, IsoTimeRoundsToTheMillisecond)
{
    EXPECT_EQ(IsoZeit(rtl::EncodeDateTime(2024, 3, 1, 12, 0, 0, 100)), "2024-03-01T12:00:00.100");
    // Just below a full second: rounds up into the next day.
    EXPECT_EQ(IsoZeit(rtl::EncodeDateTime(2024, 12, 31, 23, 59, 59, 999) + 0.0009 / 86400),
              "2025-01-01T00:00:00.000");
}

TEST(ToolFormat, ClockTextIsReadStrictly)
{
    // The rejected cases cover impossible dates, out-of-range fields, missing zero padding, a
    // missing time, trailing space, year zero, a wrong separator and non-digits.
    struct Fall {
        const char *Text;
        bool Ok;
    } faelle[] = {
        {"2024-01-01 00:00:00", true}, {"2024-01-01T12:30:59", true}, {"2024-02-29 23:59:59", true},
        {"2023-02-29 00:00:00", false}, {"2024-13-01 00:00:00", false}, {"2024-01-01 24:00:00", false},
        {"2024-01-01 00:60:00", false}, {"2024-01-01 00:00:60", false}, {"2024-1-01 00:00:00", false},
        {"2024-01-01", false},          {"2024-01-01 00:00:00 ", false}, {"0000-01-01 00:00:00", false},
        {"2024-01-01_00:00:00", false}, {"2024-01-01 0a:00:00", false},
    };
    for (const Fall &f : faelle) {
        // Resetting t for each case keeps one row's result from carrying into the next.
        rtl::TDateTime t = 0;
        EXPECT_EQ(LeseZeitText(f.Text, t), f.Ok) << f.Text;
    }
    rtl::TDateTime t = 0;
    ASSERT_TRUE(LeseZeitText("2024-03-01 12:34:56", t));
    // A successful read must give exactly the encoded time with zero milliseconds.
    EXPECT_DOUBLE_EQ(t, rtl::EncodeDateTime(2024, 3, 1, 12, 34, 56, 0));
}

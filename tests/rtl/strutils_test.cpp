/*
 * Checks rtl's string helpers on small inputs: trimming and case, 1-based search, line splitting,
 * and escaping text for display.
 */
#include "rtl/strutils.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(StrUtils, TrimAndCase)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    // Only ASCII letters change case; the UTF-8 "ü" stays as it is.
    EXPECT_EQ(UpperCase("aBz-ü"), "ABZ-ü");
    EXPECT_TRUE(SameText("Hallo", "hALLO"));
    EXPECT_FALSE(SameText("Hallo", "Hall"));
}

TEST(StrUtils, SearchAndSplit)
{
    // Pos gives a 1-based index and 0 for no match, also for an empty needle.
    EXPECT_EQ(Pos("b", "abc"), 2u);
    EXPECT_EQ(Pos("x", "abc"), 0u);
    EXPECT_EQ(Pos("", "abc"), 0u);
    using L = std::vector<std::string>;
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (L{"a", "b", "c"}));
    // A final line break adds no empty line, an inner blank line is kept, and "\n" alone gives one
    // empty line.
    EXPECT_EQ(SplitLines("a\n\nb\n"), (L{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), L{});
    EXPECT_EQ(SplitLines("\n"), L{""});
}

TEST(StrUtils, EscapeText)
{
    // Control bytes, the backslash and any byte outside a valid UTF-8 sequence become \xHH or a
    // two-character escape; valid multibyte UTF-8 passes through unchanged.
    const std::pair<std::string, std::string> faelle[] = {
        {"plain text", "plain text"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"back\\slash", "back\\\\slash"},
        {"\r\n\t\x01\x7F", "\\r\\n\\t\\x01\\x7F"},
        {"Kühlschrank µT", "Kühlschrank µT"},          // valid UTF-8 stays
        {"\xFF\xC3", "\\xFF\\xC3"},                      // a lone lead byte, a byte that never starts UTF-8
        {"\xE2\x82", "\\xE2\\x82"},                      // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                      // an overlong form
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},              // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},      // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},          // U+1F600
    };
    for (const auto &[in, out] : faelle)
        EXPECT_EQ(EscapeText(in), out) << out;
}

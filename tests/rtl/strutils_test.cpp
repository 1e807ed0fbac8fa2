#include "rtl/strutils.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(StrUtils, TrimAndCase)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \x01"), "  a");
    EXPECT_EQ(UpperCase("aBz-ü"), "ABZ-ü");
    EXPECT_EQ(LowerCase("AbZ"), "abz");
    EXPECT_TRUE(SameText("Hallo", "hALLO"));
    EXPECT_FALSE(SameText("Hallo", "Hall"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_TRUE(StartsText("vi", "VIReru"));
    EXPECT_FALSE(StartsText("VIRerux", "VIReru"));
}

TEST(StrUtils, SearchReplaceSplit)
{
    EXPECT_EQ(Pos("b", "abc"), 2u);
    EXPECT_EQ(Pos("x", "abc"), 0u);
    EXPECT_EQ(Pos("", "abc"), 0u);
    EXPECT_EQ(StringReplaceAll("a.b.c", ".", ","), "a,b,c");
    EXPECT_EQ(StringReplaceAll("aaa", "aa", "a"), "aa");
    EXPECT_EQ(StringReplaceAll("abc", "", "x"), "abc");
    using L = std::vector<std::string>;
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (L{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("a\n\nb\n"), (L{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), L{});
    EXPECT_EQ(SplitLines("\n"), L{""});
}

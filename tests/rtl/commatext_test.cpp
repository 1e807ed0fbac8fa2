/*
 * Checks the conversion between a list of strings and one comma-separated text. Reading splits on
 * commas and on blanks outside double quotes, undoes doubled quotes and keeps empty items. Writing
 * quotes exactly the items that reading would otherwise split or lose, so every written list reads
 * back unchanged.
 */
#include "rtl/commatext.h"

#include <gtest/gtest.h>

using namespace rtl;
using L = std::vector<std::string>;

TEST(CommaText, Reading)
{
    struct {
        const char *text;
        L want;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b,c", {"a", "b", "c"}},
        {"a b", {"a", "b"}},             // blanks outside quotes separate
        {"  a ,  b  ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},        // empty items stay
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"\"a,b\"", {"a,b"}},
        {"\"\"", {""}},
        {"\"open", {"open"}},            // an unclosed quote runs to the end
        {"a\tb", {"a", "b"}},
        {"x\"y", {"x\"y"}},               // a quote inside an unquoted item is kept
    };
    for (auto &c : cases)
        EXPECT_EQ(CommaTextToList(c.text), c.want) << c.text;
}

// An empty item is quoted only when it stands alone. {"", "x", ""} writes ",x," because the commas
// already mark its empty ends, while {""} needs the two quotes to differ from the empty list.
TEST(CommaText, WritingQuotesWhatReadingWouldSplitAndRoundTrips)
{
    struct {
        L items;
        const char *want;
    } cases[] = {
        {{}, ""},
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"a,b"}, "\"a,b\""},
        {{""}, "\"\""},
        {{"", "x", ""}, ",x,"},
        {{"tab\there"}, "\"tab\there\""},
        {{"Grad °C"}, "\"Grad °C\""},
    };
    for (auto &c : cases) {
        EXPECT_EQ(ListToCommaText(c.items), c.want);
        EXPECT_EQ(CommaTextToList(ListToCommaText(c.items)), c.items) << c.want;
    }
}

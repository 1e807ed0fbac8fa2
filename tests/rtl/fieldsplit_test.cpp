#include "rtl/fieldsplit.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {
using V = std::vector<std::string>;
struct Fall {
    std::string line;
    V fields;
};
} // namespace

// The lines of the log file and of the multipoint files.
TEST(SplitFields, SemicolonLines)
{
    const Fall faelle[] = {
        {"a;b", V{"a", "b"}},
        {"a;;b", V{"a", "", "b"}},
        {"a;", V{"a", ""}},
        {"a; ", V{"a", ""}},
        {"a ", V{"a"}},
        {";a", V{"", "a"}},
        {"a ; b", V{"a", "b"}},
        {"a  b", V{"a", "b"}},
        {"  a  b\tc", V{"a", "b", "c"}},
        {"\"x y;z\";b", V{"x y;z", "b"}},
        {"\"say \"\"hi\"\"\";", V{"say \"hi\"", ""}},
        {"\"a;b \"\"c\"\"\";d", V{"a;b \"c\"", "d"}},
        {"\"open", V{"open"}},
        {"\"open to the end", V{"open to the end"}},
        {"\"\"", V{""}},
        {"", V{}},
        {"   ", V{}},
        {"   \t ", V{}},
        {"a\tb\rc", V{"a", "b", "c"}},
        {std::string("a\0b", 3), V{"a", "b"}},
        {"BE Date;Name1;Name2;User", V{"BE", "Date", "Name1", "Name2", "User"}},
        {"01.02.2024 10:00:00,000;12,5;3,2;", V{"01.02.2024", "10:00:00,000", "12,5", "3,2", ""}},
        {"x;\"E Feld\";y", V{"x", "E Feld", "y"}},
        {"a,b;c", V{"a,b", "c"}},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(SplitFields(f.line, ';'), f.fields) << "[" << f.line << "]";
}

TEST(SplitFields, OtherDelimiters)
{
    EXPECT_EQ(SplitFields("a,b;c, \"d,e\",,", ','), (V{"a", "b;c", "d,e", "", ""}));
    EXPECT_EQ(SplitFields("a|b | c||", '|'), (V{"a", "b", "c", "", ""}));
}

// The views of the allocation-free form stay valid until the next call, also
// for unfolded quotes, and the scratch of an earlier, longer line is reused.
TEST(SplitFields, ViewsIntoLineAndScratch)
{
    std::vector<std::string_view> f;
    std::string scratch;
    const std::string lang = "\"" + std::string(5000, 'q') + "\"\"\";x";
    SplitFields(lang, ';', f, scratch);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], std::string(5000, 'q') + "\"");
    const std::string line = "\"a\"\"b\";\"c\"\"d\";e";
    SplitFields(line, ';', f, scratch);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], "a\"b");
    EXPECT_EQ(f[1], "c\"d");
    EXPECT_EQ(f[2], "e");
    EXPECT_EQ(f[2].data(), line.data() + line.size() - 1);
}

// A line of a million empty fields is counted, but only the fields asked for
// are kept: the list never holds more than those. The cursor hands out the
// same fields as the list.
TEST(SplitFields, KeepsOnlyTheFieldsAskedFor)
{
    struct Fall {
        std::string line;
        std::size_t max, anzahl;
        V erste;
    };
    const Fall faelle[] = {
        {std::string(1000000, ';'), 3, 1000001, V{"", "", ""}},
        {"a;b" + std::string(999999, ';'), 2, 1000001, V{"a", "b"}},
        {"BE Date;" + std::string(999998, ';') + "User", 131, 1000001, V(131)},
        {"a;b", 10, 2, V{"a", "b"}},
        {"", 5, 0, V{}},
        {"a;\"b\"\"c\";d", 2, 3, V{"a", "b\"c"}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.line.substr(0, 20));
        std::vector<std::string_view> felder;
        std::string scratch;
        EXPECT_EQ(SplitFields(f.line, ';', felder, scratch, f.max), f.anzahl);
        EXPECT_LE(felder.capacity(), 2 * f.max);
        const V erste(felder.begin(), felder.end());
        if (f.erste.size() == 131) {
            ASSERT_EQ(erste.size(), 131u);
            EXPECT_EQ(erste[0], "BE");
            EXPECT_EQ(erste[1], "Date");
        } else {
            EXPECT_EQ(erste, f.erste);
        }
    }
    for (const std::string line : {"  a ; b;;\"c;d\" e;", "\"x\"\"y\";", ";", " ", "a"}) {
        std::string scratch;
        TFieldCursor c(line, ';', scratch);
        V gelesen;
        std::string_view f;
        while (c.Next(f))
            gelesen.emplace_back(f);
        EXPECT_FALSE(c.Next(f)) << "stays at the end";
        EXPECT_EQ(gelesen, SplitFields(line, ';')) << line;
    }
}

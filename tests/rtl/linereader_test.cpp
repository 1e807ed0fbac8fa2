#include "common/testfiles.h"
#include "rtl/errors.h"
#include "rtl/linereader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace rtl;

namespace {

class LineReaderDir : public ::testing::Test {
protected:
    dztest::TTempOrdner Tmp;
    const std::string dir = Tmp.Path().string();
    std::string Datei(const std::string &inhalt)
    {
        const std::string f = dir + "/f.txt";
        dztest::WriteFile(f, inhalt);
        return f;
    }
    static std::vector<std::string> Zeilen(TLineReader &r)
    {
        std::vector<std::string> z;
        std::string_view l;
        while (r.ReadLine(l))
            z.emplace_back(l);
        return z;
    }
};

} // namespace

TEST_F(LineReaderDir, LineEnds)
{
    using V = std::vector<std::string>;
    struct Fall {
        std::string inhalt;
        V zeilen;
    };
    const Fall faelle[] = {
        {"", V{}},
        {"a", V{"a"}},
        {"a\n", V{"a"}},
        {"a\r\nb\nc", V{"a", "b", "c"}},
        {"a\r\r\nb\r", V{"a\r", "b\r"}}, // only the CR before the LF belongs to the line end
        {"\n\n", V{"", ""}},
        {std::string("x\0y\nz", 5), V{std::string("x\0y", 3), "z"}},
    };
    for (const Fall &f : faelle) {
        TLineReader r(Datei(f.inhalt));
        EXPECT_EQ(r.Size(), static_cast<std::int64_t>(f.inhalt.size()));
        EXPECT_EQ(Zeilen(r), f.zeilen);
        EXPECT_TRUE(r.Eof());
    }
}

// Lines longer than the block the reader reads at a time, and many of them.
TEST_F(LineReaderDir, LongAndManyLines)
{
    const std::string lang(3 << 20, 'q');
    std::string inhalt = "kurz\r\n" + lang + "\r\n";
    for (int i = 0; i < 100000; ++i)
        inhalt += std::to_string(i) + "\n";
    TLineReader r(Datei(inhalt));
    const auto z = Zeilen(r);
    ASSERT_EQ(z.size(), 100002u);
    EXPECT_EQ(z[1], lang);
    EXPECT_EQ(z[100001], "99999");
}

TEST_F(LineReaderDir, EofBeforeEachLine)
{
    TLineReader r(Datei("a\nb\n"));
    std::string_view l;
    EXPECT_FALSE(r.Eof());
    ASSERT_TRUE(r.ReadLine(l));
    EXPECT_FALSE(r.Eof());
    ASSERT_TRUE(r.ReadLine(l));
    EXPECT_EQ(l, "b");
    EXPECT_TRUE(r.Eof());
    EXPECT_FALSE(r.ReadLine(l));
}

TEST_F(LineReaderDir, BoundedLinesAndFailures)
{
    TLineReader gut(Datei("12345\n123456\n"), 5);
    std::string_view l;
    ASSERT_TRUE(gut.ReadLine(l));
    EXPECT_EQ(l, "12345");
    EXPECT_THROW(gut.ReadLine(l), EInOutError);
    // The last line counts too when no line end follows it.
    for (const char *letzte : {"123456", "1234\r\r"}) {
        TLineReader r(Datei(std::string("ab\n") + letzte), 5);
        ASSERT_TRUE(r.ReadLine(l));
        EXPECT_THROW(r.ReadLine(l), EInOutError) << letzte;
    }
    // A line without end that outgrows the bound fails before it is all in memory.
    TLineReader ohneEnde(Datei(std::string(3 << 20, 'x')), 1000);
    EXPECT_THROW(ohneEnde.ReadLine(l), EInOutError);

    try {
        TLineReader r(dir + "/missing.txt");
        FAIL() << "no error";
    } catch (const EFOpenError &e) {
        EXPECT_NE(e.Message().find("/missing.txt\""), std::string::npos) << e.Message();
    }
    EXPECT_THROW(TLineReader r(dir), EFOpenError) << "a folder is no file";
}

// /proc files report size 0 but have content: the real bytes count.
TEST(LineReader, FilesWithoutAKnownSize)
{
    TLineReader r("/proc/self/status");
    std::string_view l;
    ASSERT_TRUE(r.ReadLine(l));
    EXPECT_EQ(l.substr(0, 5), "Name:");
}

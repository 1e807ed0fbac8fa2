#include "logdata/hexescape.h"

#include <gtest/gtest.h>

TEST(HexEscape, StoredForms)
{
    EXPECT_EQ(EncodeComment("abc"), "c616263");
    EXPECT_EQ(EncodeComment("a\nb"), "c610A62");
    EXPECT_EQ(StrEscape(std::string("\x00\xFF", 2)), "00FF");

    struct Fall {
        const char *stored;
        std::string decoded;
    };
    const Fall faelle[] = {
        {"", ""},
        {"Cfirst,second", "first,second"},
        {"c41", "A"},
        {"hello", "hello"},
        {"c414", "A"},       // an odd last digit is ignored
        {"c6g", "\x60"},     // an invalid digit counts as 0
        {"c6a", "\x60"},     // lower-case digits are not hex digits
        {"c", ""},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(DecodeComment(f.stored), f.decoded) << f.stored;
}

TEST(HexEscape, TextAUserSees)
{
    const std::pair<const char *, std::string> faelle[] = {
        {"C\"first line\",\"second, line\"", "first line\nsecond, line"},
        {"Ca b", "a\nb"},
        {"C", ""},
        {"c610A62", "a\nb"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const auto &[stored, text] : faelle)
        EXPECT_EQ(KommentarText(stored), text) << stored;
}

TEST(HexEscape, Nibbles)
{
    const std::pair<char, int> faelle[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 0}, {'G', 0}, {' ', 0}};
    for (auto [ch, v] : faelle)
        EXPECT_EQ(HexNibble(ch), v) << ch;
}

TEST(HexEscape, LongTextsAreKeptWhole)
{
    // Every byte value, several times over: far beyond the old 127-byte limit.
    std::string text;
    for (int rep = 0; rep < 3; ++rep)
        for (int b = 0; b < 256; ++b)
            text += static_cast<char>(b);
    const std::string stored = EncodeComment(text);
    EXPECT_EQ(stored.size(), 1 + 2 * text.size());
    EXPECT_EQ(DecodeComment(stored), text);
}

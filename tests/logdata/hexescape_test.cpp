#include "logdata/hexescape.h"

#include <gtest/gtest.h>

using TZeilen = std::vector<std::string>;

TEST(HexEscape, StoredForms)
{
    EXPECT_EQ(EncodeComment("abc"), "c616263");
    EXPECT_EQ(EncodeComment("a\nb"), "c610A62");
    EXPECT_EQ(StrEscape(std::string("\x00\xFF", 2)), "00FF");
    EXPECT_EQ(StrUnescape("414"), "A");  // an odd last digit is ignored
    EXPECT_EQ(StrUnescape("6g"), "\x60"); // an invalid digit counts as 0
    EXPECT_EQ(StrUnescape("6a"), "\x60"); // lower-case digits are not hex digits
}

// The one decoder: every stored form gives the comment's lines; the comma
// form gives its items, never the raw comma text.
TEST(HexEscape, KommentarZeilenOfEachStoredForm)
{
    struct Fall {
        std::string gespeichert;
        TZeilen zeilen;
        bool klartext = false; // a plain text rather than a comment
    };
    const Fall faelle[] = {
        {"", {}}, // no comment
        {"Cfirst,second", {"first", "second"}},
        {"C\"first line\",\"second, line\"", {"first line", "second, line"}},
        {"C\"x;y\",z", {"x;y", "z"}},
        {"C  1", {"1"}},          // blanks outside quotes separate, a run counts once
        {"Ca  b", {"a", "b"}},
        {"C", {""}},              // a comma comment without items: one empty line
        {"C\"\"", {""}},
        {"C\"a\nb\",c", {"a", "b", "c"}}, // no line holds a line feed
        {"c41", {"A"}},
        {"c414", {"A"}},
        {"c4a", {"@"}},           // 'a' is no hex digit: 0x40
        {"c610A62", {"a", "b"}},
        {"c610A", {"a", ""}},     // every line feed ends a line
        {"c0A", {"", ""}},
        {"c610D0A62", {"a\r", "b"}},
        {"c", {""}},              // a comment without content
        {"hello", {"hello"}, true},
        {"plain text, kept", {"plain text, kept"}, true},
        {"two\nlines", {"two", "lines"}, true},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(KommentarZeilen(f.gespeichert), f.zeilen) << f.gespeichert;
        // the record: the same lines, and its kind
        const TDispKommentar k = KommentarAus(f.gespeichert, 3);
        EXPECT_EQ(k.Zeilen, f.zeilen) << f.gespeichert;
        EXPECT_EQ(k.Position, 3);
        EXPECT_EQ(k.Klartext, f.klartext) << f.gespeichert;
    }
}

TEST(HexEscape, LinesAsTextAndOnOneLine)
{
    struct Fall {
        TZeilen zeilen;
        std::string text, einzeilig;
    };
    const Fall faelle[] = {
        {{}, "", ""},
        {{""}, "", ""},
        {{"a"}, "a", "a"},
        {{"door", "open"}, "door\nopen", "door open"},
        {{"  padded ", ""}, "  padded \n", "padded"},
        {{"a b", "c"}, "a b\nc", "a b c"},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(KommentarText(f.zeilen), f.text);
        EXPECT_EQ(KommentarEinzeilig(f.zeilen), f.einzeilig) << f.text;
        if (!f.zeilen.empty()) {
            EXPECT_EQ(TextZeilen(f.text), f.zeilen) << f.text;
        }
    }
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
    EXPECT_EQ(KommentarText(KommentarZeilen(stored)), text);
}

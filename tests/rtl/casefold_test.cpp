#include "rtl/casefold.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(CaseFold, CodePointsOfTheCommonScripts)
{
    const struct {
        char32_t From, To;
    } cases[] = {
        {U'A', U'a'},   {U'z', U'z'},   {U'@', U'@'},   {U'[', U'['},
        // Latin-1 Supplement: the multiplication sign lies among the capitals
        // but is none; the micro sign folds to Greek mu; sharp s has no
        // simple folding.
        {U'Ä', U'ä'},   {U'Þ', U'þ'},   {U'×', U'×'},   {U'µ', U'μ'},   {U'ß', U'ß'},   {U'ÿ', U'ÿ'},
        // Latin Extended-A: pairs, a run that starts on an odd code point,
        // Y with diaeresis back into Latin-1, long s to s, dotted I unchanged.
        {U'Ā', U'ā'},   {U'ā', U'ā'},   {U'Ĺ', U'ĺ'},   {U'Ň', U'ň'},   {U'Ÿ', U'ÿ'},   {U'ſ', U's'},
        {U'İ', U'İ'},   {U'Ž', U'ž'},   {U'Œ', U'œ'},
        // Greek: accented capitals, final sigma, symbol forms.
        {U'Ω', U'ω'},   {U'Ά', U'ά'},   {U'Ώ', U'ώ'},   {U'Σ', U'σ'},   {U'ς', U'σ'},   {U'ϐ', U'β'},
        {U'΢', U'΢'},   {U'Ϊ', U'ϊ'},
        // Cyrillic: the Ѐ..Џ row, the main alphabet, the paired letters.
        {U'Ё', U'ё'},   {U'Џ', U'џ'},   {U'Я', U'я'},   {U'А', U'а'},   {U'Ѣ', U'ѣ'},   {U'Ӏ', U'ӏ'},
        {U'Ӂ', U'ӂ'},   {U'Ә', U'ә'},
        // Beyond: Armenian, capital sharp s, Kelvin sign, a letter outside
        // the first plane, and a code point without case.
        {U'Ա', U'ա'},   {U'ẞ', U'ß'},   {U'\u212A', U'k'}, {U'\U00010400', U'\U00010428'}, {U'€', U'€'},
        {U'\U0010FFFF', U'\U0010FFFF'},
    };
    for (const auto &c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(FoldCodePoint(c.From)), static_cast<std::uint32_t>(c.To))
            << std::hex << static_cast<std::uint32_t>(c.From);
}

TEST(CaseFold, TextsThatDifferOnlyInCaseFoldAlike)
{
    EXPECT_EQ(FoldCase("ÄB äb"), "äb äb");
    EXPECT_TRUE(SameTextFolded("äb", "ÄB"));
    // Simple folding maps one code point to one: "ß" does not become "ss".
    EXPECT_FALSE(SameTextFolded("Grüße", "GRÜSSE"));
    EXPECT_TRUE(SameTextFolded("Łódź", "ŁÓDŹ"));
    EXPECT_TRUE(SameTextFolded("Ωμέγα", "ΩΜΈΓΑ"));
    EXPECT_TRUE(SameTextFolded("Привет, Мир", "ПРИВЕТ, мир"));
    EXPECT_FALSE(SameTextFolded("a", "b"));
    EXPECT_FALSE(SameTextFolded("ä", "a"));
    // Folding may change the length: long s (two bytes) and the Kelvin sign
    // (three bytes) become one byte each.
    EXPECT_EQ(FoldCase("\xC5\xBF\xE2\x84\xAA"), "sk");
}

TEST(CaseFold, BytesThatAreNoUtf8StayAsTheyAre)
{
    const struct {
        const char *What;
        std::string In, Out;
    } cases[] = {
        {"a lone continuation byte", "A\x80Z", "a\x80z"},
        {"a lead byte at the end", "\xC3", "\xC3"},
        {"a lead byte before ASCII", "\xC3" "A", "\xC3" "a"},
        {"an overlong form of 'A'", "\xC1\x81", "\xC1\x81"},
        {"a surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        {"Latin-1 bytes", "\xC4\xD6", "\xC4\xD6"},
        {"a NUL byte", std::string("A\0B", 3), std::string("a\0b", 3)},
        {"empty", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FoldCase(c.In), c.Out) << c.What;
}

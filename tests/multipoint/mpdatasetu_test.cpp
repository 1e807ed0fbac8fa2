/*
 * Checks the multipoint reader and its helpers through their results: value text from FlToStr,
 * field parsing by MPFeldWert, a TMPDataSet's points, limits and relative modes, the colour scale,
 * whole files read by MPLeseDatei into a TMPDataSets, and the magnetic and HF unit conversions.
 * File cases are written to the test temp directory by tempFile, built with lines and valueLines,
 * and read through message when only the error text matters. Each TEST builds its own data;
 * BadInput reuses one TMPDataSets to see what a later read or failed open leaves in it.
 */
#include "multipoint/mpdatasetu.h"

#include "rtl/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using rtl::RGB;

// Writes content into a file named with the mp_ prefix in the test temp directory, replacing any
// earlier file of that name, and returns its path; binary mode keeps the \r\n and zero bytes of
// the cases unchanged, and the stream is closed by the time the caller reads the file.
std::string tempFile(const std::string &name, const std::string &content)
{
    const std::string path = testing::TempDir() + "mp_" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path;
}

// Joins the lines with a \n after each one, the last included, so the text ends like a file
// written line by line.
std::string lines(const std::vector<std::string> &l)
{
    std::string s;
    for (const auto &x : l)
        s += x + "\n";
    return s;
}

// n value lines for `channels` channels, point k of channel i = 10 * k + i.
std::string valueLines(int n, int channels)
{
    std::string s;
    for (int k = 0; k < n; ++k) {
        // Only the seconds digit changes, as k % 10, so eleven or more points repeat earlier
        // timestamps; for k = 3 and two channels the line ends in ;30;31;.
        s += "01.02.2024 10:00:0" + std::to_string(k % 10) + ",000";
        for (int i = 0; i < channels; ++i)
            s += ";" + std::to_string(10 * k + i);
        // The closing semicolon gives the line an empty last field, so a line with c channels
        // splits into c + 2 fields, as many as its header with the trailing User column.
        s += ";\n";
    }
    return s;
}

// Returns the text of the rtl::Exception thrown while reading path, or (no error) when the read
// succeeds; any other exception type escapes and fails the test.
std::string message(const std::string &path)
{
    TMPDataSets d;
    try {
        MPLeseDatei(path, d);
    } catch (const rtl::Exception &e) {
        return e.Message();
    }
    return "(no error)";
}

// ---- value text -----------------------------------------------------------

TEST(FlToStr, FormsOfValues)
{
    // The cases expect whole numbers from 1000 up, with halves going to the even neighbour (1000.5
    // to 1000, 1001.5 to 1002), at most three decimals below that with trailing zeros dropped
    // (12.5, -3.25), the separator given by sep, and results that round to zero printed without a
    // sign (-0.0004 to 0).
    struct Case {
        double x;
        char sep;
        const char *text;
    } cases[] = {
        {1000, '.', "1000"},       {1000.5, '.', "1000"},    {1001.5, '.', "1002"}, {2500.5, '.', "2500"},
        {0.12345, '.', "0.123"},   {0.12345, ',', "0,123"},  {-2500, '.', "-2500"}, {12.5, ',', "12,5"},
        {0, '.', "0"},             {0.0004, '.', "0"},       {-0.0004, '.', "0"},   {0.0005, '.', "0.001"},
        {-3.25, '.', "-3.25"},     {999.9996, '.', "1000"},  {0.1235, '.', "0.124"}, {7, '.', "7"},
        {1e15 + 0.5, '.', "1000000000000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FlToStr(c.x, c.sep), c.text) << c.x;
}

TEST(FlToStr, BeyondNumbersStillGivesText)
{
    // Infinities and NaN give fixed words instead of digits, whatever the separator.
    EXPECT_EQ(FlToStr(INFINITY, '.'), "INF");
    EXPECT_EQ(FlToStr(-INFINITY, '.'), "-INF");
    EXPECT_EQ(FlToStr(NAN, '.'), "NAN");
}

// ---- fields -------------------------------------------------------------------

TEST(MPFeldWert, NumbersAndNonNumbers)
{
    // The cases expect a decimal comma or point, an optional sign and exponent, and leading spaces
    // to parse; trailing text, a thousands separator, hex, nan, inf, a bare sign or point, and
    // overflow to infinity all give 0 instead of an error.
    struct Case {
        const char *field;
        double value;
    } cases[] = {
        {"12,5", 12.5}, {"12.5", 12.5}, {"1.234,5", 0}, {"", 0},      {"-3", -3},      {"+2,5e1", 25},
        {"5.", 5},      {",5", 0.5},    {"1e", 0},      {"abc", 0},   {"12abc", 0},    {"1e999", 0},
        {"-1e999", 0},  {"nan", 0},     {"inf", 0},     {"  7", 7},   {"1E-3", 0.001}, {"-", 0},
        {".", 0},       {"0x10", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(MPFeldWert(c.field), c.value) << c.field;
}


// ---- dataset --------------------------------------------------------------------

TEST(TMPDataSet, FreshDataset)
{
    // A new dataset is expected to have ten readable points, all zero, limits 0, 1 and 2, absolute
    // mode, no type letter, a count of 0, no name and no picture.
    TMPDataSet d;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.GetPoints(i), 0.0);
    EXPECT_EQ(d.GetGrenzwert(1), 0.0);
    EXPECT_EQ(d.GetGrenzwert(2), 1.0);
    EXPECT_EQ(d.GetGrenzwert(3), 2.0);
    EXPECT_EQ(d.RelMode(), mpdsr_abs);
    EXPECT_EQ(d.Typ, '\0');
    EXPECT_EQ(d.Anzahl, 0);
    EXPECT_TRUE(d.Name.empty());
    EXPECT_EQ(d.Bild, nullptr);
}

TEST(TMPDataSet, RelativeModes)
{
    TMPDataSet d;
    const double p[] = {1, 2, 3, 6};
    for (int i = 0; i < 4; ++i)
        d.SetPoints(i, p[i]);
    d.SetPoints(5, 100); // beyond Anzahl: not part of the reference
    d.Anzahl = 4;
    // The reference is taken from the first Anzahl points 1, 2, 3 and 6: their average 3, maximum
    // 6 or minimum 1; so point 3 reads 3, 0 or 5 and point 5 reads 97, 94 or 99, while Punkt
    // always gives the raw 6.
    struct Case {
        TMPDSRelMode m;
        double p3, p5;
    } cases[] = {{mpdsr_abs, 6, 100}, {mpdsr_avg, 3, 97}, {mpdsr_max, 0, 94}, {mpdsr_min, 5, 99}};
    for (const auto &c : cases) {
        d.SetRelMode(c.m);
        EXPECT_DOUBLE_EQ(d.GetPoints(3), c.p3) << int(c.m);
        EXPECT_DOUBLE_EQ(d.GetPoints(5), c.p5) << int(c.m);
        EXPECT_DOUBLE_EQ(d.Punkt(3), 6);
    }
}

TEST(TMPDataSet, IndexOutsideThePointsIsARangeError)
{
    TMPDataSet d;
    // Only indices 0 to 9 are valid; below, just past and far past that range, both reading and
    // writing must throw rtl::ERangeError.
    for (int i : {-1, 10, 1000}) {
        EXPECT_THROW(d.SetPoints(i, 1), rtl::ERangeError) << i;
        EXPECT_THROW(d.GetPoints(i), rtl::ERangeError) << i;
    }
}

TEST(TMPDataSet, LimitsOnlyOneToThree)
{
    TMPDataSet d;
    // Indices 0 and 4 are expected to be ignored without an error, so limits 1 and 3 keep their
    // defaults while limit 2 takes 7.
    d.SetGrenzwert(0, 9);
    d.SetGrenzwert(4, 9);
    d.SetGrenzwert(2, 7);
    EXPECT_EQ(d.GetGrenzwert(1), 0.0);
    EXPECT_EQ(d.GetGrenzwert(2), 7.0);
    EXPECT_EQ(d.GetGrenzwert(3), 2.0);
}

TEST(TMPDataSet, MultipliziereScalesCountedPointsAndLimits)
{
    TMPDataSet d;
    d.Anzahl = 2;
    d.SetPoints(0, 10);
    d.SetPoints(1, 20);
    d.SetPoints(2, 30);
    d.SetGrenzwert(1, 20);
    d.SetGrenzwert(2, 100);
    d.SetGrenzwert(3, 500);
    // Only the first Anzahl points and the limits are scaled: with Anzahl 2 and factor 0.5, 10 and
    // 20 become 5 and 10, point 2 stays 30, and limits 20 and 500 become 10 and 250.
    d.Multipliziere(0.5);
    EXPECT_DOUBLE_EQ(d.Punkt(0), 5);
    EXPECT_DOUBLE_EQ(d.Punkt(1), 10);
    EXPECT_DOUBLE_EQ(d.Punkt(2), 30);
    EXPECT_DOUBLE_EQ(d.GetGrenzwert(1), 10);
    EXPECT_DOUBLE_EQ(d.GetGrenzwert(3), 250);
}

TEST(TMPDataSet, DataChangesDiscardThePictureLimitsDoNot)
{
    TMPDataSet d;
    d.Anzahl = 4;
    // Attaches a new TMPBild and reports that it is set, so each change below starts with a
    // picture present.
    auto withPicture = [&] {
        d.Bild = std::make_unique<TMPBild>();
        return d.Bild.get() != nullptr;
    };
    ASSERT_TRUE(withPicture());
    // A limit change keeps the picture; a point change, a relative mode change and Multipliziere
    // each drop it.
    d.SetGrenzwert(1, 5);
    EXPECT_NE(d.Bild, nullptr);
    d.SetPoints(0, 1);
    EXPECT_EQ(d.Bild, nullptr);
    withPicture();
    d.SetRelMode(mpdsr_max);
    EXPECT_EQ(d.Bild, nullptr);
    withPicture();
    d.Multipliziere(2);
    EXPECT_EQ(d.Bild, nullptr);
}

// ---- colours --------------------------------------------------------------------

TEST(ValueToColour, ScaleForTheFluxLimits)
{
    // With limits 20, 100 and 500 the cases show the absolute value being coloured (-30 like 30),
    // values up to 10 keeping the first green, values from 2500 up and NaN taking the last violet,
    // and values in between blended.
    struct Case {
        double x;
        TColor c;
    } cases[] = {
        {5, RGB(0, 127, 0)},      {12, RGB(0, 194, 0)},       {20, RGB(170, 255, 0)},
        {30, RGB(213, 255, 0)},   {100, RGB(255, 213, 0)},    {300, RGB(255, 0, 46)},
        {500, RGB(255, 0, 127)},  {1000, RGB(200, 0, 182)},   {2500, RGB(127, 0, 255)},
        {1e6, RGB(127, 0, 255)},  {-30, RGB(213, 255, 0)},    {0, RGB(0, 127, 0)},
        {10, RGB(0, 127, 0)},     {9.999, RGB(0, 127, 0)},    {NAN, RGB(127, 0, 255)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValueToColour(c.x, 20, 100, 500), c.c) << c.x;
}

TEST(ValueToColour, StepBoundaries)
{
    // The eight step starts are half the first limit, the limits themselves, five times the third
    // limit, and the geometric means between neighbours: sqrt(10 * 20) = 14.14, sqrt(20 * 100) =
    // 44.72, sqrt(100 * 500) = 223.61.
    TMPFarbskala s(20, 100, 500);
    const double expected[] = {10, 14.14, 20, 44.72, 100, 223.61, 500, 2500};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(s.Grenzen[std::size_t(i)], expected[i], 0.005) << i;
    // a value at a step's start takes the colour at that start
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.Farbe(s.Grenzen[std::size_t(i)]), MPAnker[std::size_t(i)]) << i;
}

TEST(ValueToColour, ZeroLimitsGiveViolet)
{
    // With every limit 0, any value, zero and negatives included, is expected to give the last
    // violet.
    for (double x : {0.0, 1.0, -5.0, 1e9})
        EXPECT_EQ(ValueToColour(x, 0, 0, 0), RGB(127, 0, 255)) << x;
}

TEST(ColourHelpers, BlendLogFactorAndFFarbe)
{
    // The blend factor is clamped to 0..1, so -1 gives the first colour and 2 the second.
    EXPECT_EQ(BlendColour(RGB(0, 0, 0), RGB(255, 255, 255), -1), RGB(0, 0, 0));
    EXPECT_EQ(BlendColour(RGB(0, 0, 0), RGB(255, 255, 255), 2), RGB(255, 255, 255));
    // 0.5 * 1 + 0.5 * 2 = 1.5 -> 2 (even); 0.5 * 2 + 0.5 * 3 = 2.5 -> 2
    EXPECT_EQ(BlendColour(RGB(1, 2, 0), RGB(2, 3, 0), 0.5), RGB(2, 2, 0));
    EXPECT_EQ(LogFactor(5, 0.0005, 10), 0.0);   // lo below 0.001
    EXPECT_EQ(LogFactor(5, 10, 0.005), 0.0);    // |hi / lo| below 0.001
    // LogFactor places x between lo and hi on a log scale, clamped to 0..1: 4 between 2 and 8
    // gives log(4 / 2) / log(8 / 2) = 0.5.
    EXPECT_EQ(LogFactor(1, 2, 8), 0.0);
    EXPECT_EQ(LogFactor(9, 2, 8), 1.0);
    EXPECT_DOUBLE_EQ(LogFactor(4, 2, 8), 0.5);
    // At the low bound FFarbe gives the first colour, at the high bound the second.
    EXPECT_EQ(FFarbe(RGB(1, 1, 1), RGB(9, 9, 9), 1, 1, 2), RGB(1, 1, 1));
    EXPECT_EQ(FFarbe(RGB(1, 1, 1), RGB(9, 9, 9), 2, 1, 2), RGB(9, 9, 9));
    // Linear interpolation: 4 + 0.25 * (8 - 4) = 5.
    EXPECT_DOUBLE_EQ(Mix(0.25, 4, 8), 5);
}

// ---- files ------------------------------------------------------------------------

struct ReadCase {
    const char *name;     // file name (its extension matters)
    std::string content;
    std::vector<char> typ;                // letters after grouping
    std::vector<std::string> names;       // names after grouping
    // The point count every dataset of the file is expected to report.
    int anzahl;
};

TEST(MPLeseDatei, GoodFiles)
{
    const std::string head3 = "BBE Date;b1;b2;e1;User\n";
    // The cases show: each header letter before the space names one channel; the point count comes
    // from the extension's digit, in upper or lower case, even with fewer or more value lines
    // (four.6PM gives 6, sixlines.4PM gives 4); channels of one letter are brought together; B
    // gets [nT], E [V/m], U [mV], other letters []; a quoted name keeps its space, while an
    // unquoted one splits into two channels.
    const ReadCase cases[] = {
        {"six.6PM", head3 + valueLines(6, 3), {'B', 'B', 'E'}, {"b1 [nT]", "b2 [nT]", "e1 [V/m]"}, 6},
        {"sixlines.4PM", head3 + valueLines(6, 3), {'B', 'B', 'E'}, {"b1 [nT]", "b2 [nT]", "e1 [V/m]"}, 4},
        {"four.6PM", head3 + valueLines(4, 3), {'B', 'B', 'E'}, {"b1 [nT]", "b2 [nT]", "e1 [V/m]"}, 6},
        {"nine.9PM", "BE Date;b;e;User\n" + valueLines(9, 2), {'B', 'E'}, {"b [nT]", "e [V/m]"}, 9},
        {"ten.9PM", "BE Date;b;e;User\n" + valueLines(10, 2), {'B', 'E'}, {"b [nT]", "e [V/m]"}, 10},
        {"lower.4pm", "B Date;b;User\n" + valueLines(4, 1), {'B'}, {"b [nT]"}, 4},
        {"group.4PM", "EBEB Date;e1;b1;e2;b2;User\n" + valueLines(4, 4), {'E', 'E', 'B', 'B'},
         {"e1 [V/m]", "e2 [V/m]", "b1 [nT]", "b2 [nT]"}, 4},
        {"group5.4PM", "BEBUB Date;c0;c1;c2;c3;c4;User\n" + valueLines(4, 5), {'B', 'B', 'B', 'U', 'E'},
         {"c0 [nT]", "c2 [nT]", "c4 [nT]", "c3 [mV]", "c1 [V/m]"}, 4},
        {"quoted.4PM", "BE Date;\"E Feld\";x;User\n" + valueLines(4, 2), {'B', 'E'}, {"E Feld [nT]", "x [V/m]"}, 4},
        {"unquoted.4PM", "BE Date;E Feld;x;User\n" + valueLines(4, 3), {'B', 'E', ' '},
         {"E [nT]", "Feld [V/m]", "x []"}, 4},
        {"crlf.4PM", "B Date;b;User\r\n1.1.2024 10:00;1;\r\n1.1.2024 10:00;2;\r\n", {'B'}, {"b [nT]"}, 4},
        {"noletters.4PM", "x Date;a;b;User\n" + valueLines(4, 2), {'x', ' '}, {"a []", "b []"}, 4},
    };
    for (const auto &c : cases) {
        TMPDataSets d;
        ASSERT_NO_THROW(MPLeseDatei(tempFile(c.name, c.content), d)) << c.name;
        ASSERT_EQ(d.size(), c.typ.size()) << c.name;
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i]->Typ, c.typ[i]) << c.name << " " << i;
            EXPECT_EQ(d[i]->Name, c.names[i]) << c.name << " " << i;
            EXPECT_EQ(d[i]->Anzahl, c.anzahl) << c.name;
        }
    }
}

TEST(MPLeseDatei, PointsLimitsAndDecimalCommas)
{
    TMPDataSets d;
    // Five value lines in a .6PM file: a decimal comma or point, an empty field, a quoted number,
    // a thousands separator, overflow and nan give the expected points, and the sixth point is
    // never read and stays 0.
    MPLeseDatei(tempFile("v.6PM", lines({"BU Date;b;u;User", "d t;12,5;-1e3;", "d t;12.5;1.234,5;", "d t;;\"7\";",
                                         "d t;1e999;nan;"})),
                d);
    ASSERT_EQ(d.size(), 2u);
    const double b[] = {12.5, 12.5, 0, 0, 0, 0};
    const double u[] = {-1000, 0, 7, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(d[0]->Punkt(i), b[i]) << i;
        EXPECT_DOUBLE_EQ(d[1]->Punkt(i), u[i]) << i;
    }
    // Reading sets limits by type: 20, 100 and 500 for B; 10 and 1000 as the first and third for
    // U.
    EXPECT_EQ(d[0]->GetGrenzwert(1), 20);
    EXPECT_EQ(d[0]->GetGrenzwert(2), 100);
    EXPECT_EQ(d[0]->GetGrenzwert(3), 500);
    EXPECT_EQ(d[1]->GetGrenzwert(1), 10);
    EXPECT_EQ(d[1]->GetGrenzwert(3), 1000);
    // points 4 and 5 were never read and count as 0 in the reference
    d[0]->SetRelMode(mpdsr_avg);
    // All six points enter the average: (12.5 + 12.5 + 0 + 0 + 0 + 0) / 6 = 25 / 6 is subtracted
    // from point 0.
    EXPECT_DOUBLE_EQ(d[0]->GetPoints(0), 12.5 - 25.0 / 6);
}

TEST(MPLeseDatei, BadInput)
{
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 rnd(7);
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char(rnd() & 0xFF);
    // A 1 MiB line with no separator and a header of over a million short fields test that
    // oversized input still ends in a short message.
    const std::string megaHeader(1 << 20, 'x');
    std::string megaFields = "B Date";
    while (megaFields.size() < (1u << 20))
        megaFields += ";x";
    auto header = [](int channels) {
        std::string h = "B Date";
        for (int i = 0; i < channels; ++i)
            h += ";c" + std::to_string(i);
        return h + ";User\n";
    };
    // Puts a zero byte after each character, the bytes of ASCII text in little-endian UTF-16.
    auto utf16le = [](const std::string &text) {
        std::string r;
        for (const char c : text) {
            r += c;
            r += '\0';
        }
        return r;
    };
    // A value line just over 1 MiB of ;1,5 fields; read with a one-channel header it is expected
    // to load without error and give 1.5 as the first point.
    std::string megaValue = "d t";
    while (megaValue.size() < (1u << 20))
        megaValue += ";1,5";
    struct Case {
        const char *name;
        std::string content;
        std::string messageStart;
    } cases[] = {
        {"empty.4PM", "", "Bad Header "},
        {"onefield.4PM", "BE\n1;2;3;4\n", "Bad Header BE"},
        {"twofields.4PM", "BE Date\n", "Bad Header BE Date"},
        {"headeronly.4PM", "BE Date;a;b;User\n", "Not enough points"},
        {"headernolf.4PM", "BE Date;a;b;User", "Not enough points"},
        {"eleven.9PM", "BE Date;a;b;User\n" + valueLines(11, 2), "Too many points"},
        {"fewfields.4PM", "BE Date;a;b;User\nd t;1\n", "Too few fields: the line has 3, the 2 channels of the header need 4"},
        {"emptyline.4PM", "BE Date;a;b;User\nd t;1;2;\n\n", "An empty line where the values of a point belong"},
        {"png.4PM", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "Bad Header \x89PNG"},
        {"mega.4PM", megaHeader, "Bad Header xxxxx"},
        {"megafields.4PM", megaFields + "\n" + megaValue + "\n", "The header names more than 128 channels"},
        {"129.4PM", header(129) + valueLines(4, 129), "The header names more than 128 channels"},
        {"utf16le.4PM", utf16le("BE Date;a;b;User\n" + valueLines(4, 2)), "This is not a multipoint file: its text is UTF-16"},
        {"utf16bom.4PM", "\xFF\xFE" + utf16le("BE Date;a;b;User\n" + valueLines(4, 2)), "This is not a multipoint file"},
        {"utf16be.4PM", std::string(1, '\0') + utf16le("BE Date;a;b;User\n"), "This is not a multipoint file"},
    };
    for (const auto &c : cases) {
        const std::string pfad = tempFile(c.name, c.content);
        // Each message must begin with the expected start, contain a line break followed by the
        // quoted path, and stay under 400 characters plus the path length, even for the 1 MiB
        // inputs.
        const std::string m = message(pfad);
        EXPECT_EQ(m.substr(0, c.messageStart.size()), c.messageStart) << c.name;
        EXPECT_NE(m.find("\r\n\"" + pfad + "\""), std::string::npos) << c.name; // names the file
        EXPECT_LT(m.size(), 400u + pfad.size()) << c.name; // the message box stays readable
    }
    // as many channels as the viewer holds are fine
    TMPDataSets d;
    EXPECT_NO_THROW(MPLeseDatei(tempFile("128.4PM", header(128) + valueLines(4, 128)), d));
    EXPECT_EQ(d.size(), 128u);
    // a 1 MB value line is just a long line
    EXPECT_NO_THROW(MPLeseDatei(tempFile("megavalue.4PM", "B Date;a;User\n" + megaValue + "\n"), d));
    // One dataset, not 129: the second read replaced the 128 datasets of the first instead of
    // appending to them.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_DOUBLE_EQ(d[0]->Punkt(0), 1.5);
    // random bytes either fail with a message or give a usable measurement
    TMPDataSets g;
    try {
        MPLeseDatei(tempFile("garbage.4PM", garbage), g);
        for (const auto &x : g)
            EXPECT_EQ(x->Anzahl, 4);
    } catch (const rtl::Exception &e) {
        EXPECT_FALSE(e.Message().empty());
    }
    // A missing path and a folder must both throw rtl::EFOpenError, and the failed open of the
    // folder leaves d empty although it held a dataset before.
    EXPECT_THROW(MPLeseDatei(testing::TempDir() + "mp_does_not_exist.4PM", d), rtl::EFOpenError);
    EXPECT_EQ(message(testing::TempDir() + "mp_does_not_exist.4PM").rfind("Unable to open file \"", 0), 0u);
    const std::string ordner = testing::TempDir() + "mp_folder.4PM";
    std::filesystem::create_directories(ordner);
    EXPECT_THROW(MPLeseDatei(ordner, d), rtl::EFOpenError);
    EXPECT_TRUE(d.empty());
}

TEST(MPLeseDatei, DatasetsMadeBeforeAFailureStay)
{
    TMPDataSets d;
    // The header makes two datasets and the first value line fills point 0 of each before the
    // short second line throws; both datasets and their values stay in d.
    EXPECT_THROW(MPLeseDatei(tempFile("late.4PM", "BE Date;a;b;User\nd t;1;2;\nd t;3\n"), d), rtl::EInOutError);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->Punkt(0), 1);
    EXPECT_EQ(d[1]->Punkt(0), 2);
}

TEST(MPLeseDatei, HandMadeExamples)
{
    struct Case {
        const char *file;
        int anzahl;
        std::vector<char> typ;
        double p0last; // the last channel's first point
    } cases[] = {
        {"bedroom.4PM", 4, {'B', 'E', 'U'}, 4.0},
        {"office-chair.6PM", 6, {'E', 'B', 'U'}, 12.5},
        {"living-room.9PM", 9, {'B', 'E'}, 0.2},
    };
    for (const auto &c : cases) {
        TMPDataSets d;
        // The sample files are read from the multipoint folder under the directory named by
        // DZ_TEST_DATA.
        MPLeseDatei(std::string(DZ_TEST_DATA) + "/multipoint/" + c.file, d);
        ASSERT_EQ(d.size(), c.typ.size()) << c.file;
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i]->Typ, c.typ[i]) << c.file;
            EXPECT_EQ(d[i]->Anzahl, c.anzahl) << c.file;
        }
        EXPECT_DOUBLE_EQ(d.back()->Punkt(0), c.p0last) << c.file;
    }
}

// ---- conversions ------------------------------------------------------------------

TEST(MPUmrechnen, MagneticSwitchThereAndBack)
{
    TMPDataSets d;
    // Two B datasets, one with a bracketed unit and one with none, and an E dataset between them,
    // each with point 0 at 250 and limit 1 at 20.
    for (auto [typ, name] : {std::pair{'B', "x [nT]"}, std::pair{'E', "e [V/m]"}, std::pair{'B', "plain"}}) {
        auto s = std::make_unique<TMPDataSet>();
        s->Typ = typ;
        s->Name = name;
        s->Anzahl = 4;
        s->SetPoints(0, 250);
        s->SetGrenzwert(1, 20);
        d.push_back(std::move(s));
    }
    // Mode 1 is expected to return 2 and to turn B into b, divide points and limits by 100 (250 to
    // 2.5, 20 to 0.2) and write [mG] as the unit, replacing a name that has none; the E dataset
    // keeps its values.
    EXPECT_EQ(MPMagnetUmrechnen(d, 1), 2);
    EXPECT_EQ(d[0]->Typ, 'b');
    EXPECT_EQ(d[0]->Name, "x [mG]");
    EXPECT_DOUBLE_EQ(d[0]->Punkt(0), 2.5);
    EXPECT_DOUBLE_EQ(d[0]->GetGrenzwert(1), 0.2);
    EXPECT_EQ(d[1]->Typ, 'E');
    EXPECT_DOUBLE_EQ(d[1]->Punkt(0), 250);
    EXPECT_EQ(d[2]->Name, "[mG]");
    // Mode 2 restores the nT values, the letter B and the unit in the name.
    EXPECT_EQ(MPMagnetUmrechnen(d, 2), 1);
    EXPECT_EQ(d[0]->Typ, 'B');
    EXPECT_EQ(d[0]->Name, "x [nT]");
    EXPECT_DOUBLE_EQ(d[0]->Punkt(0), 250);
    EXPECT_EQ(d[2]->Name, "[nT]");
    // colours do not change with the unit
    EXPECT_EQ(MPMagnetUmrechnen(d, 1), 2);
    // After converting to mG, the shown value is coloured as 250 nT with the dataset's nT limits
    // 20, 1 and 2, so the colour does not depend on the unit shown.
    EXPECT_EQ(ValueToColour(*d[0], d[0]->GetPoints(0)), ValueToColour(250, 20, 1, 2));
}

TEST(MPUmrechnen, HFConversionOnlyTouchesMillivolts)
{
    TMPDataSets d;
    for (char typ : {'U', 'B', 'U'}) {
        auto s = std::make_unique<TMPDataSet>();
        s->Typ = typ;
        s->Name = "n";
        s->Anzahl = 4;
        s->SetPoints(1, 1500);
        d.push_back(std::move(s));
    }
    // Factor 0.8 is expected to touch only the U datasets: 1500 becomes 1200, the type becomes P,
    // the name is replaced, limits become 0.1, 10 and 1000, and the call returns 2, while the B
    // dataset keeps 1500.
    EXPECT_EQ(MPHFUmrechnen(d, 0.8), 2);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_EQ(d[i]->Typ, 'P');
        EXPECT_EQ(d[i]->Name, "HF uW/m^2");
        EXPECT_DOUBLE_EQ(d[i]->Punkt(1), 1200);
        EXPECT_EQ(d[i]->GetGrenzwert(1), 0.1);
        EXPECT_EQ(d[i]->GetGrenzwert(2), 10);
        EXPECT_EQ(d[i]->GetGrenzwert(3), 1000);
    }
    EXPECT_EQ(d[1]->Typ, 'B');
    EXPECT_DOUBLE_EQ(d[1]->Punkt(1), 1500);
}

} // namespace

#include "logdata/voklogwriteru.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "common/logvergleich.h"
#include "logtestutil.h"
#include "rtl/commatext.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"

namespace {

std::unique_ptr<TKanal> Kanal(const std::string &name, char einheit, const std::vector<float> &werte)
{
    auto k = std::make_unique<TKanal>(name, einheit);
    k->Messwerte.assign(werte.begin(), werte.end());
    k->GueltigFlags.assign(werte.size(), 0);
    return k;
}

const rtl::TDateTime T0 = rtl::EncodeDateTime(2024, 2, 1, 10, 0, 0, 500);

std::string Meldung(const std::function<void()> &f)
{
    try {
        f();
    } catch (const rtl::Exception &e) {
        return e.Message();
    }
    return "(no error)";
}

} // namespace

TEST(WriteVOKLog, ExactBytesOfASmallLog)
{
    TTempOrdner tmp;
    std::vector<std::unique_ptr<TKanal>> k;
    k.push_back(Kanal("X", 'E', {1.23456f}));
    k.push_back(Kanal("Y", 'b', {150}));
    WriteVOKLog(tmp / "a.txt", k, {T0}, {""}, {""}, false, 0, 0, "", nullptr);
    EXPECT_EQ(dztest::ReadFile(tmp / "a.txt"),
              "Ebr Date;\"X\";\"Y\";User\r\n"
              "01.02.2024 10:00:00,500;1,235;150,0;\r\n"
              "#C0 X,X,0,-1.00000000000000E+000\r\n"
              "#C1 Y,Y,0,-1.00000000000000E+000\r\n"
              "#R0 0\r\n"
              "#T\r\n");
}

TEST(WriteVOKLog, RowTextsNamesAndPeakMode)
{
    TTempOrdner tmp;
    std::vector<std::unique_ptr<TKanal>> k;
    k.push_back(Kanal("say \"hi\"", 'B', {1, 2, 3, 4}));
    k[0]->GueltigFlags[1] = 1;
    k[0]->GueltigFlags[2] = 1;
    const rtl::TDateTime s = rtl::OneSecond;
    WriteVOKLog(tmp / "b.txt", k, {T0, T0 + s, T0 + 2 * s, T0 + 3 * s}, {"", "", "c41", "Ax.wav;#+c42"},
                {"", "", "E7 sensor", ""}, true, 1, 3, "Titel", nullptr);
    const std::string text = dztest::ReadFile(tmp / "b.txt");
    EXPECT_EQ(text.substr(0, text.find("#C")),
              "Bp Date;\"say \"\"hi\"\"\";User\r\n"
              "01.02.2024 10:00:00,500;1,000;\r\n"
              "01.02.2024 10:00:01,500;1" + std::string(39, '0') + ";\r\n" // invalid sample, no text
              "01.02.2024 10:00:02,500;3,000;E7 sensor;#+c41\r\n" // error text kept, annotation after it
              "01.02.2024 10:00:03,500;4,000;Ax.wav;#+c42\r\n");
    EXPECT_NE(text.find("\r\n#R1 3\r\n#TTitel\r\n"), std::string::npos);
}

TEST(FormatLogWert, Patterns)
{
    struct Fall {
        float v;
        const char *text;
    };
    const Fall faelle[] = {
        {0, "0,000"},         {1.23456f, "1,235"},    {9.9996f, "10,00"},  {9.9994f, "9,999"},
        {10, "10,00"},        {99.996f, "100,0"},     {150, "150,0"},      {999.96f, "1000"},
        {1000, "1000"},       {1234.5f, "1235"},      {1233.5f, "1234"},   {123456, "123456"},
        {-0.25f, "-0,250"},   {-50, "-50,000"},       {-1234.5678f, "-1234,568"},
        {0.0625f, "0,063"},   {0.0005f, "0,001"},     {5e-5f, "0,000"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(LogWertText(f.v), f.text) << f.v;
}

TEST(FormatLogWert, SameBytesAsThePatternFormatter)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> mant(-1, 1);
    std::uniform_int_distribution<int> expo(-8, 12);
    std::vector<float> werte = {-0.0f, -0.0004f, -0.0005f, 1e-30f, 1e20f, -1e20f, 3e9f,
                                std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (int i = 0; i < 20000; ++i)
        werte.push_back(static_cast<float>(mant(gen) * std::pow(10.0, expo(gen))));
    // Values exactly on a rounding half of each pattern.
    for (float h : {0.0625f, 0.5625f, 10.125f, 99.875f, 100.25f, 999.75f, 1000.5f, 2047.5f})
        werte.push_back(h), werte.push_back(-h);
    // The pattern is that of the rounded value: one whose digits reach the
    // next pattern's range takes that pattern.
    static const char *const patterns[] = {"0.000", "00.00", "000.0", "0000"};
    for (float v : werte) {
        const double d = v;
        int p = d < 10 ? 0 : d < 100 ? 1 : d < 1000 ? 2 : 3;
        std::string erwartet = rtl::FormatFloat(patterns[p], d, ',');
        if (p < 3 && d >= 0 && QuaroToFloat(erwartet) >= (p == 0 ? 10 : p == 1 ? 100 : 1000))
            erwartet = rtl::FormatFloat(patterns[++p], d, ',');
        ASSERT_EQ(LogWertText(v), erwartet) << v;
    }
}

// Values at every border of the patterns: the first save writes the form
// that reading back and saving again keeps.
TEST(FormatLogWert, PatternBordersAreStable)
{
    struct Fall {
        const char *gelesen, *geschrieben;
    };
    const Fall faelle[] = {
        {"9,9994", "9,999"},   {"9,9995", "10,00"},   {"9,9996", "10,00"},  {"9,9997", "10,00"},
        {"9,9998", "10,00"},   {"9,9999", "10,00"},   {"9,99949", "9,999"}, {"10,004", "10,00"},
        {"99,994", "99,99"},   {"99,995", "100,0"},   {"99,996", "100,0"},  {"99,999", "100,0"},
        {"999,94", "999,9"},   {"999,95", "1000"},    {"999,96", "1000"},   {"999,99", "1000"},
        {"9999,4", "9999"},    {"9999,5", "10000"},   {"9999,6", "10000"},  {"-9,9996", "-10,000"},
        {"-99,996", "-99,996"}, {"-999,9996", "-1000,000"}, {"0,0005", "0,001"}, {"0,00049", "0,000"},
    };
    for (const Fall &f : faelle) {
        const float v = static_cast<float>(QuaroToFloat(f.gelesen));
        const std::string eins = LogWertText(v);
        EXPECT_EQ(eins, f.geschrieben) << f.gelesen;
        EXPECT_EQ(LogWertText(static_cast<float>(QuaroToFloat(eins))), eins) << f.gelesen;
    }
}

// No float holds a value beyond the float range: an infinity is written as a
// number that reads back as the same infinity, never as "+Inf" (which reads
// as a valid 0); a NaN as the positive one. Either is an invalid sample of
// its own: the row's other samples stay valid.
TEST(FormatLogWert, NonFiniteValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::string e39 = "1" + std::string(39, '0');
    EXPECT_EQ(LogWertText(inf), e39);
    EXPECT_EQ(LogWertText(-inf), "-" + e39 + ",000");
    EXPECT_EQ(LogWertText(std::nanf("")), e39);
    EXPECT_EQ(static_cast<float>(QuaroToFloat(LogWertText(inf))), inf);
    EXPECT_EQ(static_cast<float>(QuaroToFloat(LogWertText(-inf))), -inf);

    TTempOrdner tmp;
    std::vector<std::unique_ptr<TKanal>> k;
    k.push_back(Kanal("X", 'E', {inf, std::nanf(""), 1, -inf}));
    k.push_back(Kanal("Y", 'E', {5, 6, 7, 8}));
    k[0]->GueltigFlags[2] = 1; // invalid, with a value
    const rtl::TDateTime s = rtl::OneSecond;
    WriteVOKLog(tmp / "n.txt", k, {T0, T0 + s, T0 + 2 * s, T0 + 3 * s}, {"", "", "", ""}, {"", "", "", ""}, false, 0,
                3, "", nullptr);
    const std::string text = dztest::ReadFile(tmp / "n.txt");
    EXPECT_NE(text.find(",500;" + e39 + ";5,000;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",500;" + e39 + ";6,000;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",500;" + e39 + ";7,000;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",500;-" + e39 + ",000;8,000;\r\n"), std::string::npos) << text;
    auto g = ReadVOKLog(tmp / "n.txt", nullptr, nullptr);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Zeilen(), 4);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_NE(g->Kanaele[0]->GueltigFlags[r], 0) << r;
        EXPECT_EQ(g->Kanaele[1]->GueltigFlags[r], 0) << r;
        EXPECT_EQ(g->Kanaele[1]->Messwerte[r], static_cast<float>(5 + r));
        EXPECT_EQ(g->ZeilenTexte[r], "");
    }
}

// One value beyond the float range in a row of valid values: only that
// sample is invalid, before and after a save.
TEST(LogSpeichern, AValueOutOfRangeLeavesItsRowValid)
{
    TTempOrdner tmp;
    dztest::WriteFile(tmp / "o.txt", "EEr Date;\"X\";\"Y\";User\r\n"
                                     "01.01.2024 00:00:00,000;1000000000000000000000000000000000000000;5,000;\r\n"
                                     "01.01.2024 00:00:01,000;-1e39;-1" + std::string(45, '0') + ",5;\r\n");
    auto a = ReadVOKLog(tmp / "o.txt", nullptr, nullptr);
    ASSERT_TRUE(a);
    for (int runde = 0; runde < 2; ++runde) {
        ASSERT_EQ(a->Zeilen(), 2);
        EXPECT_NE(a->Kanaele[0]->GueltigFlags[0], 0);
        EXPECT_EQ(a->Kanaele[1]->GueltigFlags[0], 0);
        EXPECT_EQ(a->Kanaele[1]->Messwerte[0], 5.0f);
        EXPECT_EQ(a->Kanaele[0]->GueltigFlags[1], 0); // "-1e39" reads as -139
        EXPECT_NE(a->Kanaele[1]->GueltigFlags[1], 0);
        EXPECT_EQ(a->ZeilenTexte, TZeilenTexte({"", ""}));
        a->DateiName = tmp / "s.txt";
        LogSpeichern(*a, nullptr);
        a = ReadVOKLog(tmp / "s.txt", nullptr, nullptr);
        ASSERT_TRUE(a);
    }
}

TEST(LogZeitText, SameAsTheDateFormatter)
{
    EXPECT_EQ(LogZeitText(T0), "01.02.2024 10:00:00,500");
    EXPECT_EQ(LogZeitText(rtl::EncodeDateTime(1999, 12, 31, 23, 59, 59, 999) + 0.6 * rtl::OneMillisecond),
              "01.01.2000 00:00:00,000");
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> tage(0, 80000);
    for (int i = 0; i < 5000; ++i) {
        const double t = tage(gen);
        ASSERT_EQ(LogZeitText(t), rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", t)) << t;
    }
}

TEST(WriteVOKLog, FailuresLeaveTheOldFile)
{
    TTempOrdner tmp;
    const std::string ziel = tmp / "log.txt";
    dztest::WriteFile(ziel, "old");
    std::vector<std::unique_ptr<TKanal>> k;
    k.push_back(Kanal("X", 'E', {1, 2}));
    const rtl::TGrossVektor<rtl::TDateTime> zwei = {T0, T0 + rtl::OneSecond};
    const std::vector<std::string> leer2(2), leer1(1);

    struct Fall {
        const char *meldung;
        std::function<void()> schreiben;
    };
    const Fall faelle[] = {
        {"No measurement data to save", [&] { WriteVOKLog(ziel, k, {}, {}, {}, false, 0, 0, "", nullptr); }},
        {"Measurement metadata length mismatch", [&] { WriteVOKLog(ziel, k, zwei, leer1, leer2, false, 0, 0, "", nullptr); }},
        {"Measurement metadata length mismatch", [&] { WriteVOKLog(ziel, k, zwei, leer2, leer1, false, 0, 0, "", nullptr); }},
        {"Channel length mismatch", [&] { WriteVOKLog(ziel, k, {T0}, leer1, leer1, false, 0, 0, "", nullptr); }},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(Meldung(f.schreiben), f.meldung);
        EXPECT_EQ(dztest::ReadFile(ziel), "old");
        EXPECT_EQ(tmp.Dateien(), std::vector<std::string>{"log.txt"});
    }
    // A folder that does not exist: the replacement file cannot be created.
    EXPECT_THROW(WriteVOKLog(tmp / "nix/log.txt", k, zwei, leer2, leer2, false, 0, 1, "", nullptr), rtl::Exception);
    EXPECT_EQ(tmp.Dateien(), std::vector<std::string>{"log.txt"});
}

TEST(WriteVOKLog, ProgressEvery5000Rows)
{
    TTempOrdner tmp;
    const std::size_t n = 12000;
    std::vector<std::unique_ptr<TKanal>> k;
    k.push_back(Kanal("X", 'E', std::vector<float>(n, 1)));
    rtl::TGrossVektor<rtl::TDateTime> z(n);
    for (std::size_t i = 0; i < n; ++i)
        z[i] = T0 + static_cast<double>(i) * 0.1 * rtl::OneSecond;
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    WriteVOKLog(tmp / "p.txt", k, z, std::vector<std::string>(n), std::vector<std::string>(n), false, 0, 0, "",
                [&](std::int64_t i, std::int64_t m) { calls.emplace_back(i, m); });
    const std::vector<std::pair<std::int64_t, std::int64_t>> erwartet = {{4999, 12000}, {9999, 12000}};
    EXPECT_EQ(calls, erwartet);
}

TEST(LogSpeichern, SaveCommand)
{
    TTempOrdner tmp;
    TLogDocument d;
    d.Kanaele.push_back(Kanal("X", 'E', {1, 2, 3}));
    d.Zeiten = {T0, T0 + rtl::OneSecond, T0 + 2 * rtl::OneSecond};
    d.ZeilenTexte = {"E5"}; // shorter than the time axis: made as long by saving
    d.AudioLinks = {{0, "a.wav", tmp / "a.wav"}, {-1, "gone.wav", tmp / "gone.wav"}, {7, "far.wav", tmp / "far.wav"}};
    d.NeuerKommentar("c41", 0);
    d.NeuerKommentar("c42", -1);  // cleared
    d.NeuerKommentar("c43", 3);   // beyond the last row
    d.NeuerKommentar("c44", 2);
    d.NeuerKommentar("c45", 2);
    d.VonIdx = 0;
    d.BisIdx = 2;
    d.Geaendert = true;

    // A ".vkl" name is refused and nothing is written.
    d.DateiName = tmp / "x.VkL";
    EXPECT_EQ(Meldung([&] { LogSpeichern(d, nullptr); }), "VKL export is not implemented. Please save as .txt.");
    EXPECT_TRUE(d.Geaendert);
    EXPECT_TRUE(tmp.Dateien().empty());

    // Writing fails: the flag stays set.
    d.DateiName = tmp / "no/such/folder.txt";
    EXPECT_THROW(LogSpeichern(d, nullptr), rtl::Exception);
    EXPECT_TRUE(d.Geaendert);

    d.DateiName = tmp / "s.txt";
    LogSpeichern(d, nullptr);
    EXPECT_FALSE(d.Geaendert);
    EXPECT_EQ(d.ZeilenTexte.size(), 3u);
    const std::string text = dztest::ReadFile(tmp / "s.txt");
    EXPECT_NE(text.find(";1,000;E5;#+Aa.wav;#+c41\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(";2,000;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(";3,000;c44;#+c45\r\n"), std::string::npos) << text; // comments in the hex form
    EXPECT_EQ(text.find("gone"), std::string::npos);
    EXPECT_EQ(text.find("far"), std::string::npos);
    EXPECT_EQ(text.find("c42"), std::string::npos);
    EXPECT_EQ(text.find("c43"), std::string::npos);

    // A log without rows: nothing happens.
    TLogDocument leer;
    leer.DateiName = tmp / "leer.txt";
    leer.Geaendert = true;
    LogSpeichern(leer, nullptr);
    EXPECT_TRUE(leer.Geaendert);
    EXPECT_FALSE(std::filesystem::exists(tmp / "leer.txt"));
}

// Comments are written in the hex form of their lines, whatever form they
// were read in; a plain text read from a log stays a plain text: as it is
// when it reads back so, else in double quotes. Error texts and audio links
// that the writer cannot put into the file as they are (the reader would
// split, join, shorten or reinterpret them) are written in a form that reads
// back exactly.
TEST(LogSpeichern, RowTextsReadBackExactly)
{
    TTempOrdner tmp;
    const std::vector<std::string> namen = {"a b.wav", "x;y.wav", "q\"z.wav", "two  blanks.wav", "#+x.wav", "t\tab.wav"};
    for (const std::string &n : namen)
        dztest::WriteFile(tmp / n, "RIFF");

    struct Fall {
        std::string gespeichert; // the comment as a log row holds it
        std::string imDatei;     // how the writer writes it
        bool klartext;           // a plain text when read back
    };
    const Fall kommentare[] = {
        {"plain", "plain", true},
        {"Door open", "Door open", true},
        {"Kühlschrank läuft", "Kühlschrank läuft", true},
        {"a\"b", "a\"b", true},
        {"c616263", "c616263", false},                      // a comment stays in the hex form
        {"c414243", EncodeComment("ABC"), false},
        {"c", "c", false},                                  // a comment without content
        {"C", "c", false},
        {"C  1", EncodeComment("1"), false},                // the line "1"
        {"C\"x;y\",z", EncodeComment("x;y\nz"), false},     // two lines
        {"Ca  b", EncodeComment("a\nb"), false},
        {"C\"first line\",\"second, line\"", EncodeComment("first line\nsecond, line"), false},
        {"cx Hallo Welt", EncodeComment(std::string(6, '\0')), false}, // no hex digits: six zero bytes
        {"c4a", "c40", false},                              // lower-case 'a' is no hex digit
        {"c610A", EncodeComment("a\n"), false},
        // plain texts that would not read back as they are: in quotes
        {"a ; b", "\"a ; b\"", true},
        {"a;#+c41", "\"a;#+c41\"", true},
        {"x  y", "\"x  y\"", true},
        {"x #+Ay", "\"x #+Ay\"", true},
        {"x \"y z\"", "\"x \"\"y z\"\"\"", true},
        {"\"quoted\"", "\"\"\"quoted\"\"\"", true},
        {"tab\there", "\"tab\there\"", true},
        {"with\rcr", "\"with\rcr\"", true},
        {std::string("nul\0byte", 8), "\"" + std::string("nul\0byte", 8) + "\"", true},
        // plain texts that no row holds as one (only a program makes them):
        // the hex form of their lines, read back as a comment
        {" lead", EncodeComment(" lead"), false},
        {"trail ", EncodeComment("trail "), false},
        {"two\nlines", EncodeComment("two\nlines"), false},
        {"Error?", EncodeComment("Error?"), false}, // would read as an error text
        {"Audio", EncodeComment("Audio"), false},   // would read as an audio link
        {"#hash", EncodeComment("#hash"), false},   // would be ignored
        {EncodeComment("cafe"), EncodeComment("cafe"), false},
        {EncodeComment("Cx"), EncodeComment("Cx"), false},
    };
    TLogDocument d;
    const std::size_t n = std::size(kommentare) + namen.size() + 4;
    d.Kanaele.push_back(Kanal("X", 'E', std::vector<float>(n, 1)));
    for (std::size_t i = 0; i < n; ++i)
        d.Zeiten.push_back(T0 + static_cast<double>(i) * rtl::OneSecond);
    d.ZeilenTexte.assign(n, "");
    for (std::size_t i = 0; i < std::size(kommentare); ++i)
        d.NeuerKommentar(kommentare[i].gespeichert, static_cast<std::int32_t>(i));
    std::size_t r = std::size(kommentare);
    for (const std::string &name : namen)
        d.AudioLinks.push_back({static_cast<std::int32_t>(r++), name, tmp / name});
    // Error texts as the reader leaves them: from a quoted field, and two
    // error texts of one row joined.
    const std::vector<std::pair<std::string, std::string>> fehler = {
        {"E1 ; x", "\"E1 ; x\""}, {"E2;#+E3", "E2;#+E3"}, {"E4;#+c41", "\"E4;#+c41\""}, {"E5 \"q\"", "\"E5 \"\"q\"\"\""}};
    for (const auto &[t, form] : fehler) {
        d.ZeilenTexte[r] = t;
        d.Kanaele[0]->GueltigFlags[r] = 1;
        d.NeuerKommentar("a ; b", static_cast<std::int32_t>(r)); // and a further annotation after it
        d.NeuerKommentar("c41", static_cast<std::int32_t>(r));
        ++r;
    }
    d.VonIdx = 0;
    d.BisIdx = static_cast<std::int32_t>(n - 1);
    d.DateiName = tmp / "k.txt";
    LogSpeichern(d, nullptr);
    const std::string text = dztest::ReadFile(tmp / "k.txt");
    for (std::size_t i = 0; i < std::size(kommentare); ++i)
        EXPECT_NE(text.find(";1,000;" + kommentare[i].imDatei + "\r\n"), std::string::npos) << kommentare[i].gespeichert;
    EXPECT_NE(text.find(";1,000;\"Ax;y.wav\"\r\n"), std::string::npos);
    EXPECT_NE(text.find(";1,000;Aa b.wav\r\n"), std::string::npos);
    for (const auto &[t, form] : fehler)
        EXPECT_NE(text.find(";1,000;" + form + ";#+ \"a ; b\";#+c41\r\n"), std::string::npos) << t;

    auto g = ReadVOKLog(tmp / "k.txt", nullptr, nullptr);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Kommentare.size(), std::size(kommentare) + 2 * fehler.size());
    for (std::size_t i = 0; i < std::size(kommentare); ++i) {
        EXPECT_EQ(g->Kommentare[i].Zeilen, KommentarZeilen(kommentare[i].gespeichert)) << kommentare[i].gespeichert;
        EXPECT_EQ(g->Kommentare[i].Position, static_cast<std::int32_t>(i));
        EXPECT_EQ(g->Kommentare[i].Klartext, kommentare[i].klartext) << kommentare[i].gespeichert;
    }
    for (std::size_t i = std::size(kommentare); i < g->Kommentare.size(); i += 2) {
        EXPECT_EQ(g->Kommentare[i].Zeilen, std::vector<std::string>{"a ; b"});
        EXPECT_TRUE(g->Kommentare[i].Klartext);
        EXPECT_EQ(g->Kommentare[i + 1].Zeilen, std::vector<std::string>{"A"});
        EXPECT_FALSE(g->Kommentare[i + 1].Klartext);
    }
    ASSERT_EQ(g->AudioLinks.size(), namen.size());
    for (std::size_t i = 0; i < namen.size(); ++i)
        EXPECT_EQ(g->AudioLinks[i].Name, namen[i]);
    for (std::size_t i = 0; i < fehler.size(); ++i)
        EXPECT_EQ(g->ZeilenTexte[std::size(kommentare) + namen.size() + i], fehler[i].first);
    g->DateiName = tmp / "k2.txt";
    LogSpeichern(*g, nullptr);
    EXPECT_EQ(dztest::ReadFile(tmp / "k2.txt"), text);
}

namespace {

// A random log file as a person or another program might have made it: hostile
// names, values (at every border of the writer's patterns, beyond the float
// range, denormal, malformed), row texts of every kind (error texts, audio
// links, ignored "#" texts, comments plain, in the "c" form with odd lengths
// and lower-case digits and in the "C" form with quotes, semicolons, runs of
// blanks and control characters, several annotations with "#+"), criteria,
// ranges and titles anywhere after the header, lines ending in CR LF, LF or
// either, sometimes a byte order mark, and bytes that are no UTF-8.
class TLogGenerator {
public:
    explicit TLogGenerator(std::uint32_t seed) : G(seed) {}

    std::string Log(const std::vector<std::string> &audioNamen)
    {
        std::string t;
        FZeilenende = Zahl(0, 2);
        if (Zahl(0, 9) == 0)
            t += "\xEF\xBB\xBF";
        const int n = Zahl(1, 3);
        static const char buchstaben[] = "BbDEePUufm_";
        for (int i = 0; i < n; ++i)
            if (Zahl(0, 5) != 0)
                t += buchstaben[Zahl(0, 10)];
        t += Zahl(0, 1) ? "p" : "r";
        t += " Date";
        for (int i = 0; i < n; ++i) {
            t += ";";
            t += Zahl(0, 2) ? Quoted(Text(0, 8)) : Wort();
        }
        t += Zahl(0, 1) ? ";User" : ";";
        t += Ende();
        const int zeilen = Zahl(1, 6);
        for (int r = 0; r < zeilen; ++r) {
            char zeit[40];
            std::snprintf(zeit, sizeof zeit, "%02d.03.2024 %02d:%02d:%02d,%d%02d;", 10 + r / 3, 8 + r, Zahl(0, 59),
                          Zahl(0, 59), Zahl(0, 9), Zahl(0, 99));
            t += zeit;
            for (int i = 0; i < n; ++i)
                t += Wert() + ";";
            t += Zeilentext(audioNamen);
            t += Ende();
            if (Zahl(0, 9) == 0)
                t += Trailer(n, zeilen);
        }
        for (int i = 0; i < n; ++i)
            if (Zahl(0, 2) == 0)
                t += Kriterium(i);
        if (Zahl(0, 1))
            t += Trailer(n, zeilen);
        if (Zahl(0, 1))
            t += "#T" + Text(0, 20) + Ende();
        if (Zahl(0, 19) == 0) // a line that ends the reading, and what follows it
            t += (Zahl(0, 1) ? "#X" : "") + Text(0, 5) + Ende() + "#Tnot read" + Ende();
        return t;
    }

private:
    int Zahl(int a, int b) { return std::uniform_int_distribution<int>(a, b)(G); }

    std::string Ende()
    {
        const int art = FZeilenende == 2 ? Zahl(0, 1) : FZeilenende;
        return art == 0 ? "\r\n" : "\n";
    }

    // Any byte but a line feed; blanks, quotes, semicolons, "#+", commas and
    // UTF-8 often.
    std::string Text(int min, int max)
    {
        static const char *const teile[] = {"a", "b", "Z", " ", "  ", ";", "\"", "#", "#+", "+", ",", "\t", "\r", "E",
                                            "A", "c", "C", "4", "ä", "µ", "\\", "'"};
        std::string s;
        const int k = Zahl(min, max);
        for (int i = 0; i < k; ++i) {
            if (Zahl(0, 19) == 0) {
                const char b = static_cast<char>(Zahl(0, 255));
                s += b == '\n' ? ' ' : b;
            } else {
                s += teile[Zahl(0, static_cast<int>(std::size(teile)) - 1)];
            }
        }
        return s;
    }
    std::string Wort()
    {
        std::string s = Text(0, 4);
        for (char &c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == ';' || c == '"')
                c = '_';
        return s;
    }
    static std::string Quoted(const std::string &s)
    {
        std::string r = "\"";
        for (char c : s) {
            r += c;
            if (c == '"')
                r += '"';
        }
        return r + "\"";
    }
    std::string Wert()
    {
        switch (Zahl(0, 9)) {
        case 0: return std::to_string(Zahl(-50, 50)) + "," + std::to_string(Zahl(0, 999));
        case 1: return std::to_string(Zahl(0, 9)) + "." + std::to_string(Zahl(0, 9));
        case 2: return "0," + std::string(static_cast<std::size_t>(Zahl(30, 400)), '0') + "7";
        case 3: return std::string(Zahl(0, 1) ? "-" : "") + std::to_string(Zahl(1, 9)) +
                       std::string(static_cast<std::size_t>(Zahl(36, 400)), '0');
        case 4: {
            static const char *const schlecht[] = {"", "-", "x3,5y", "1.234,5", "--1", ",5", "5,", "1e5", "12V", "0,0",
                                                   "1e39", "-0", "-0,0001", "+5", "\"7\"", "0x10"};
            return schlecht[Zahl(0, 15)];
        }
        case 5: {
            const float v = static_cast<float>(std::ldexp(Zahl(1, 1 << 20), Zahl(-30, 30)));
            return LogWertText(Zahl(0, 1) ? v : -v);
        }
        case 6: {
            // At the borders of the writer's patterns.
            static const char *const grenzen[] = {
                "9,9995", "9,9996", "9,9997", "9,9998", "9,9999", "9,99949", "9,9994", "99,995", "99,996", "99,999",
                "99,9949", "999,95", "999,96", "999,99", "999,949", "9999,5", "9999,4", "9999,9", "0,0005", "0,00049",
                "99999,5", "16777217", "-9,9996", "-99,995", "-999,95", "-0,0005"};
            return grenzen[Zahl(0, static_cast<int>(std::size(grenzen)) - 1)];
        }
        case 7: {
            // Beyond the float range, at its end, denormal.
            static const char *const rand[] = {
                "340282346638528859811704183484516925440", "340282356779733661637539395458142568448",
                "340282366920938463463374607431768211456", "-340282366920938463463374607431768211456",
                "1000000000000000000000000000000000000000", "0,0000000000000000000000000000000000000117549435",
                "0,00000000000000000000000000000000000001", "0,000000000000000000000000000000000000000000001401298",
                "0,0000000000000000000000000000000000000000000007", "-0,000000000000000000000000000000000000000001"};
            return rand[Zahl(0, static_cast<int>(std::size(rand)) - 1)];
        }
        default: return std::to_string(Zahl(0, 2000));
        }
    }
    std::string HexZiffern()
    {
        static const char ziffern[] = "0123456789ABCDEFabcdefg";
        std::string s;
        const int k = Zahl(0, 13);
        for (int i = 0; i < k; ++i)
            s += ziffern[Zahl(0, 22)];
        return s;
    }
    std::string KommaText()
    {
        std::vector<std::string> zeilen(static_cast<std::size_t>(Zahl(0, 3)));
        for (std::string &z : zeilen)
            z = Text(0, 5);
        return "C" + rtl::ListToCommaText(zeilen);
    }
    std::string Anmerkung(const std::vector<std::string> &audioNamen)
    {
        const auto audio = [&] {
            return audioNamen[static_cast<std::size_t>(Zahl(0, static_cast<int>(audioNamen.size()) - 1))];
        };
        switch (Zahl(0, 11)) {
        case 0: return "E" + Text(0, 5);
        case 1: return Quoted("E" + Text(0, 5));
        case 2: return "A" + audio();
        case 3: return Quoted("A" + audio());
        case 4: return Quoted(Text(1, 10));
        case 5: return "c" + StrEscape(Text(0, 6));
        case 6: return "c" + HexZiffern();       // odd lengths, lower-case and wrong digits
        case 7: return Quoted(KommaText());      // "C" with quotes, semicolons, blanks
        case 8: return "C" + Text(0, 8);          // "C" as it comes
        case 9: return "#" + Text(0, 5);          // an ignored text
        default: return Text(1, 10);
        }
    }
    std::string Zeilentext(const std::vector<std::string> &audioNamen)
    {
        std::string t;
        const int k = Zahl(0, 3);
        for (int i = 0; i < k; ++i) {
            if (i > 0)
                t += Zahl(0, 3) ? ";#+" : (Zahl(0, 1) ? ";" : (Zahl(0, 1) ? " " : "   "));
            t += Anmerkung(audioNamen);
        }
        return t;
    }
    std::string Kriterium(int i)
    {
        static const char *const arten[] = {"0", "1", "2", "3", "7", "256", "-5", "100000"};
        static const char *const schwellen[] = {"0.1000000000000000055511151231257827", "1E300", "-0", "3.5",
                                                "1.7976931348623157E308", "5E-324", "2.2250738585072014E-308",
                                                "0.30000000000000004", "123456789012345678"};
        const std::string name = Text(0, 6);
        const std::string schwelle = Zahl(0, 1) ? rtl::FloatToStrDefault(Zahl(-1000, 1000) / 8.0)
                                                : schwellen[Zahl(0, static_cast<int>(std::size(schwellen)) - 1)];
        return "#C" + std::to_string(i) + " " + rtl::ListToCommaText({name, name, arten[Zahl(0, 7)], schwelle}) + Ende();
    }
    std::string Trailer(int n, int zeilen)
    {
        switch (Zahl(0, 2)) {
        case 0: return Kriterium(Zahl(0, n));
        case 1: return "#R" + std::string(Zahl(0, 1) ? " " : "") + std::to_string(Zahl(-1, zeilen)) + " " +
                       std::to_string(Zahl(0, zeilen + 1)) + (Zahl(0, 1) ? "  " : "") + Ende();
        default: return "#T" + Text(0, 20) + Ende();
        }
    }

    std::mt19937 G;
    int FZeilenende = 0; // 0 CR LF, 1 LF, 2 either, line by line
};

} // namespace

// Read, save, read, save, for every log that reads: the second reading means
// the same as the first (every channel's samples and validity, every row
// text and comment as its lines, audio links, criteria, range, title), and
// the two saved files are the same bytes.
TEST(LogSpeichern, ReadSaveReadSaveKeepsTheMeaning)
{
    TTempOrdner tmp(SchnellerBasisOrdner());
    const std::vector<std::string> audioNamen = {"a.wav", "b c.wav", "x;y.wav", "q\"z.wav", "two  blanks.wav",
                                                 "#+h.wav", "missing.wav"};
    for (std::size_t i = 0; i + 1 < audioNamen.size(); ++i)
        dztest::WriteFile(tmp / audioNamen[i], "RIFF");
    TLogGenerator gen(20240315);
    int gelesen = 0;
    for (int fall = 0; fall < 10000; ++fall) {
        const std::string original = gen.Log(audioNamen);
        dztest::WriteFile(tmp / "o.txt", original);
        std::unique_ptr<TLogDocument> a;
        try {
            a = ReadVOKLog(tmp / "o.txt", nullptr, nullptr);
        } catch (const rtl::Exception &) {
            continue; // refused with a message (a "#R" or "#C" line that is no number)
        }
        ASSERT_TRUE(a) << fall;
        if (a->Zeilen() == 0)
            continue; // nothing to save
        ++gelesen;
        a->DateiName = tmp / "1.txt";
        LogSpeichern(*a, nullptr);
        std::unique_ptr<TLogDocument> b;
        ASSERT_NO_THROW(b = ReadVOKLog(tmp / "1.txt", nullptr, nullptr)) << fall << "\n" << original;
        ASSERT_TRUE(b) << fall;
        ASSERT_EQ(dztest::LogUnterschied(*a, *b), "") << "log " << fall << ":\n" << original;
        b->DateiName = tmp / "2.txt";
        LogSpeichern(*b, nullptr);
        const std::string eins = dztest::ReadFile(tmp / "1.txt"), zwei = dztest::ReadFile(tmp / "2.txt");
        ASSERT_EQ(eins, zwei) << "log " << fall << ":\n" << original;
    }
    EXPECT_GT(gelesen, 5000); // the generator's logs mostly read
}

// The cases that once changed the meaning of a log or the bytes of its second save.
TEST(LogSpeichern, KnownRoundTripFaults)
{
    TTempOrdner tmp;
    const std::string kopf = "Br Date;\"X\";User\n";
    const std::string zeile = "01.01.2024 00:00:00,000;";
    const std::string faelle[] = {
        kopf + zeile + "9,9996;\n",
        kopf + zeile + "99,996;\n",
        kopf + zeile + "999,96;\n",
        kopf + zeile + "1,000;\"C\"\"x;y\"\",z\"\n",
        kopf + zeile + "1,000;\"C  1\"\n",
        kopf + zeile + "1,000;\"Ca  b\"\n",
        "EEr Date;\"X\";\"Y\";User\r\n" + zeile + "1000000000000000000000000000000000000000;5,000;\r\n",
    };
    for (const std::string &f : faelle) {
        dztest::WriteFile(tmp / "o.txt", f);
        auto a = ReadVOKLog(tmp / "o.txt", nullptr, nullptr);
        ASSERT_TRUE(a) << f;
        a->DateiName = tmp / "1.txt";
        LogSpeichern(*a, nullptr);
        auto b = ReadVOKLog(tmp / "1.txt", nullptr, nullptr);
        ASSERT_TRUE(b) << f;
        EXPECT_EQ(dztest::LogUnterschied(*a, *b), "") << f;
        b->DateiName = tmp / "2.txt";
        LogSpeichern(*b, nullptr);
        EXPECT_EQ(dztest::ReadFile(tmp / "1.txt"), dztest::ReadFile(tmp / "2.txt")) << f;
    }
}

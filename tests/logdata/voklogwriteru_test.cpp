#include "logdata/voklogwriteru.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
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
              "01.02.2024 10:00:01,500;2,000;E1\r\n"          // invalid sample, no text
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
        {0, "0,000"},         {1.23456f, "1,235"},    {9.9996f, "10,000"}, {9.9994f, "9,999"},
        {10, "10,00"},        {99.996f, "100,00"},    {150, "150,0"},      {999.96f, "1000,0"},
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
    for (float v : werte) {
        const double d = v;
        const char *pattern = d < 10 ? "0.000" : d < 100 ? "00.00" : d < 1000 ? "000.0" : "0000";
        ASSERT_EQ(LogWertText(v), rtl::FormatFloat(pattern, d, ',')) << v;
    }
}

// No float holds a value beyond the float range: an infinity is written as a
// number that reads back as the same infinity, never as "+Inf" (which reads
// as a valid 0); a NaN as 0. Both make their row invalid.
TEST(FormatLogWert, NonFiniteValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(LogWertText(inf), "1" + std::string(39, '0'));
    EXPECT_EQ(LogWertText(-inf), "-1" + std::string(39, '0') + ",000");
    EXPECT_EQ(LogWertText(std::nanf("")), "0");
    EXPECT_EQ(static_cast<float>(QuaroToFloat(LogWertText(inf))), inf);
    EXPECT_EQ(static_cast<float>(QuaroToFloat(LogWertText(-inf))), -inf);

    TTempOrdner tmp;
    std::vector<std::unique_ptr<TKanal>> k;
    k.push_back(Kanal("X", 'E', {inf, std::nanf(""), 1}));
    const rtl::TDateTime s = rtl::OneSecond;
    WriteVOKLog(tmp / "n.txt", k, {T0, T0 + s, T0 + 2 * s}, {"", "", ""}, {"", "", ""}, false, 0, 2, "", nullptr);
    const std::string text = dztest::ReadFile(tmp / "n.txt");
    EXPECT_NE(text.find(";1" + std::string(39, '0') + ";E1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",500;0;E1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(";1,000;\r\n"), std::string::npos) << text;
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
    EXPECT_NE(text.find(";3,000;c44;#+c45\r\n"), std::string::npos) << text;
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

// Comments, error texts and audio links that the writer cannot put into the
// file as they are (the reader would split, join, shorten or reinterpret
// them) are written in a form that reads back exactly; those that read back
// exactly as they are stay as they are.
TEST(LogSpeichern, RowTextsReadBackExactly)
{
    TTempOrdner tmp;
    const std::vector<std::string> namen = {"a b.wav", "x;y.wav", "q\"z.wav", "two  blanks.wav", "#+x.wav", "t\tab.wav"};
    for (const std::string &n : namen)
        dztest::WriteFile(tmp / n, "RIFF");

    struct Fall {
        std::string gespeichert; // the stored comment text
        std::string imDatei;     // how the writer writes it
    };
    const Fall kommentare[] = {
        {"plain", "plain"},
        {"Door open", "Door open"},
        {"Kühlschrank läuft", "Kühlschrank läuft"},
        {"cx Hallo Welt", "cx Hallo Welt"},
        {"C\"first line\",\"second, line\"", "C\"first line\",\"second, line\""},
        {"a\"b", "a\"b"},
        {"c414243", "c414243"},
        {"a ; b", EncodeComment("a ; b")},
        {"a;#+c41", EncodeComment("a;#+c41")},
        {"x  y", EncodeComment("x  y")},
        {"x #+Ay", EncodeComment("x #+Ay")},
        {"x \"y z\"", EncodeComment("x \"y z\"")},
        {"\"quoted\"", EncodeComment("\"quoted\"")},
        {" lead", EncodeComment(" lead")},
        {"trail ", EncodeComment("trail ")},
        {"tab\there", EncodeComment("tab\there")},
        {std::string("nul\0byte", 8), EncodeComment(std::string("nul\0byte", 8))},
        {"two\nlines", EncodeComment("two\nlines")},
        {"Error?", EncodeComment("Error?")}, // would read as an error text
        {"Audio", EncodeComment("Audio")},   // would read as an audio link
        {"#hash", EncodeComment("#hash")},   // would be ignored
        {"Ca  b", EncodeComment("a  b")},    // comma form: its display text, in hex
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
        EXPECT_NE(text.find(";1,000;" + form + ";#+" + EncodeComment("a ; b") + "\r\n"), std::string::npos) << t;

    auto g = ReadVOKLog(tmp / "k.txt", nullptr, nullptr);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Kommentare.size(), std::size(kommentare) + fehler.size());
    for (std::size_t i = 0; i < std::size(kommentare); ++i) {
        EXPECT_EQ(g->Kommentare[i].Text, kommentare[i].imDatei);
        EXPECT_EQ(DecodeComment(g->Kommentare[i].Text), DecodeComment(kommentare[i].gespeichert));
        EXPECT_EQ(g->Kommentare[i].Position, static_cast<std::int32_t>(i));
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
// names, values, row texts (comments, error texts, audio links, several
// annotations, quotes, semicolons, blanks, control characters, "#+" fields),
// criteria, ranges and titles, and sometimes a byte order mark.
class TLogGenerator {
public:
    explicit TLogGenerator(std::uint32_t seed) : G(seed) {}

    std::string Log(const std::vector<std::string> &audioNamen)
    {
        std::string t;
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
        t += Zahl(0, 1) ? ";User\r\n" : ";\r\n";
        const int zeilen = Zahl(1, 6);
        for (int r = 0; r < zeilen; ++r) {
            char zeit[40];
            std::snprintf(zeit, sizeof zeit, "%02d.03.2024 %02d:%02d:%02d,%d%02d;", 10 + r / 3, 8 + r, Zahl(0, 59),
                          Zahl(0, 59), Zahl(0, 9), Zahl(0, 99));
            t += zeit;
            for (int i = 0; i < n; ++i)
                t += Wert() + ";";
            t += Zeilentext(audioNamen);
            t += "\r\n";
        }
        for (int i = 0; i < n; ++i)
            if (Zahl(0, 2) == 0) {
                static const char *const arten[] = {"0", "1", "2", "3", "7", "256", "-5", "100000"};
                const std::string name = Text(0, 6);
                t += "#C" + std::to_string(i) + " " +
                     rtl::ListToCommaText({name, name, arten[Zahl(0, 7)], rtl::FloatToStrDefault(Zahl(-1000, 1000) / 8.0)}) +
                     "\r\n";
            }
        if (Zahl(0, 1))
            t += "#R" + std::string(Zahl(0, 1) ? " " : "") + std::to_string(Zahl(-1, 6)) + " " + std::to_string(Zahl(0, 7)) +
                 (Zahl(0, 1) ? "  " : "") + "\r\n";
        if (Zahl(0, 1))
            t += "#T" + Text(0, 20) + "\r\n";
        return t;
    }

private:
    int Zahl(int a, int b) { return std::uniform_int_distribution<int>(a, b)(G); }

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
    // A value field. The writer picks its pattern by the value before
    // rounding, so a value just below 10, 100 or 1000 is written as 10,000,
    // which reads back as 10 and is then written as 10,00: the same value,
    // other bytes. Such values are left out here.
    std::string Wert()
    {
        switch (Zahl(0, 7)) {
        case 0: return std::to_string(Zahl(-50, 50)) + "," + std::to_string(Zahl(0, 999));
        case 1: return std::to_string(Zahl(0, 9)) + "." + std::to_string(Zahl(0, 9));
        case 2: return "0," + std::string(static_cast<std::size_t>(Zahl(30, 400)), '0') + "7";
        case 3: return std::string(Zahl(0, 1) ? "-" : "") + "9" + std::string(static_cast<std::size_t>(Zahl(36, 400)), '0');
        case 4: {
            static const char *const schlecht[] = {"", "-", "x3,5y", "1.234,5", "--1", ",5", "5,", "1e5", "12V", "0,0"};
            return schlecht[Zahl(0, 9)];
        }
        case 5: {
            const float v = static_cast<float>(std::ldexp(Zahl(1, 1 << 20), Zahl(-30, 30)));
            const double a = v;
            if ((a >= 9.9995 && a < 10) || (a >= 99.995 && a < 100) || (a >= 999.95 && a < 1000))
                return "1";
            return LogWertText(v);
        }
        default: return std::to_string(Zahl(0, 2000));
        }
    }
    std::string Anmerkung(const std::vector<std::string> &audioNamen)
    {
        switch (Zahl(0, 6)) {
        case 0: return "E" + Text(0, 5);
        case 1: return Quoted("E" + Text(0, 5));
        case 2: return "A" + audioNamen[static_cast<std::size_t>(Zahl(0, static_cast<int>(audioNamen.size()) - 1))];
        case 3: return Quoted("A" + audioNamen[static_cast<std::size_t>(Zahl(0, static_cast<int>(audioNamen.size()) - 1))]);
        case 4: return Quoted(Text(1, 10));
        case 5: return "c" + StrEscape(Text(0, 6));
        default: return Text(1, 10);
        }
    }
    std::string Zeilentext(const std::vector<std::string> &audioNamen)
    {
        std::string t;
        const int k = Zahl(0, 3);
        for (int i = 0; i < k; ++i) {
            if (i > 0)
                t += Zahl(0, 3) ? ";#+" : (Zahl(0, 1) ? ";" : " ");
            t += Anmerkung(audioNamen);
        }
        return t;
    }

    std::mt19937 G;
};

} // namespace

// Read, save, read, save: the two saved files are the same bytes, and the
// second reading holds the same texts as the first, for every log.
TEST(LogSpeichern, ReadSaveReadSaveIsStable)
{
    TTempOrdner tmp(SchnellerBasisOrdner());
    const std::vector<std::string> audioNamen = {"a.wav", "b c.wav", "x;y.wav", "q\"z.wav", "two  blanks.wav",
                                                 "#+h.wav", "missing.wav"};
    for (std::size_t i = 0; i + 1 < audioNamen.size(); ++i)
        dztest::WriteFile(tmp / audioNamen[i], "RIFF");
    TLogGenerator gen(20240315);
    for (int fall = 0; fall < 10000; ++fall) {
        const std::string original = gen.Log(audioNamen);
        dztest::WriteFile(tmp / "o.txt", original);
        std::unique_ptr<TLogDocument> a;
        ASSERT_NO_THROW(a = ReadVOKLog(tmp / "o.txt", nullptr, nullptr)) << fall << "\n" << original;
        ASSERT_TRUE(a) << fall;
        if (a->Zeilen() == 0)
            continue; // nothing to save
        a->DateiName = tmp / "1.txt";
        LogSpeichern(*a, nullptr);
        auto b = ReadVOKLog(tmp / "1.txt", nullptr, nullptr);
        ASSERT_TRUE(b) << fall;
        b->DateiName = tmp / "2.txt";
        LogSpeichern(*b, nullptr);
        const std::string eins = dztest::ReadFile(tmp / "1.txt"), zwei = dztest::ReadFile(tmp / "2.txt");
        ASSERT_EQ(eins, zwei) << "log " << fall << ":\n" << original;

        // A row with an invalid sample and no error text is saved with "E1".
        std::vector<std::string> texte = a->ZeilenTexte;
        for (std::size_t z = 0; z < texte.size(); ++z)
            for (const auto &k : a->Kanaele)
                if (texte[z].empty() && k->GueltigFlags[z] != 0)
                    texte[z] = "E1";
        ASSERT_EQ(texte, b->ZeilenTexte) << fall;
        ASSERT_EQ(a->Ueberschrift, b->Ueberschrift) << fall;
        ASSERT_EQ(a->Kommentare.size(), b->Kommentare.size()) << fall << "\n" << original;
        for (std::size_t k = 0; k < a->Kommentare.size(); ++k) {
            ASSERT_EQ(DecodeComment(a->Kommentare[k].Text), DecodeComment(b->Kommentare[k].Text)) << fall << "\n" << original;
            ASSERT_EQ(a->Kommentare[k].Position, b->Kommentare[k].Position) << fall;
        }
        ASSERT_EQ(a->AudioLinks.size(), b->AudioLinks.size()) << fall << "\n" << original;
        for (std::size_t k = 0; k < a->AudioLinks.size(); ++k) {
            ASSERT_EQ(a->AudioLinks[k].Name, b->AudioLinks[k].Name) << fall;
            ASSERT_EQ(a->AudioLinks[k].Zeile, b->AudioLinks[k].Zeile) << fall;
        }
        ASSERT_EQ(a->Kanaele.size(), b->Kanaele.size());
        for (std::size_t k = 0; k < a->Kanaele.size(); ++k) {
            ASSERT_EQ(a->Kanaele[k]->RawName(), b->Kanaele[k]->RawName()) << fall;
            ASSERT_EQ(a->Kanaele[k]->Einheit(), b->Kanaele[k]->Einheit()) << fall;
            ASSERT_EQ(a->Kanaele[k]->Params.SchwellenArt, b->Kanaele[k]->Params.SchwellenArt) << fall;
            ASSERT_EQ(a->Kanaele[k]->Params.Schwelle, b->Kanaele[k]->Params.Schwelle) << fall;
        }
    }
}

#include "logdata/voklogwriteru.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "logdata/logdocument.h"
#include "logdata/voklogreader.h"
#include "logtestutil.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"

namespace {

std::unique_ptr<TKanal> Kanal(const std::string &name, char einheit, const std::vector<float> &werte)
{
    auto k = std::make_unique<TKanal>(name, einheit);
    k->Messwerte = werte;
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
    EXPECT_EQ(LeseDatei(tmp / "a.txt"),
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
    const std::string text = LeseDatei(tmp / "b.txt");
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
                                std::numeric_limits<float>::infinity(), std::nanf("")};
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
    SchreibeDatei(ziel, "old");
    std::vector<std::unique_ptr<TKanal>> k;
    k.push_back(Kanal("X", 'E', {1, 2}));
    const std::vector<rtl::TDateTime> zwei = {T0, T0 + rtl::OneSecond};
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
        EXPECT_EQ(LeseDatei(ziel), "old");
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
    std::vector<rtl::TDateTime> z(n);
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
    const std::string text = LeseDatei(tmp / "s.txt");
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

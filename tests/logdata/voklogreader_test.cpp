#include "logdata/voklogreader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "app/translateu.h"
#include "logdata/voklogwriteru.h"
#include "logtestutil.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"

namespace {

const char *const Kopf2 = "EEr Date;\"X\";\"Y\";User\r\n";

std::string Zeile(int sekunde, const std::string &rest)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "01.02.2024 10:%02d:%02d,000;", sekunde / 60, sekunde % 60);
    return buf + rest + "\r\n";
}

// Reads a file of the given text from a fresh temporary folder.
struct TGelesen {
    TTempOrdner tmp;
    std::unique_ptr<TLogDocument> doc;
};

std::unique_ptr<TGelesen> Lies(const std::string &inhalt, const TLogDocument *vorher = nullptr)
{
    auto g = std::make_unique<TGelesen>();
    dztest::WriteFile(g->tmp / "log.txt", inhalt);
    g->doc = ReadVOKLog(g->tmp / "log.txt", vorher, nullptr);
    return g;
}

template <class E>
std::string Fehler(const std::string &inhalt)
{
    TTempOrdner tmp;
    dztest::WriteFile(tmp / "log.txt", inhalt);
    try {
        ReadVOKLog(tmp / "log.txt", nullptr, nullptr);
    } catch (const E &e) {
        return e.Message();
    }
    return "(no error of the expected kind)";
}

} // namespace

TEST(IstMehrpunktDatei, ExtensionDecides)
{
    struct Fall {
        const char *name;
        bool mp;
    };
    const Fall faelle[] = {
        {"a.4PM", true},       {"a.6pm", true},    {"dir/x.9Pm", true}, {"a.txt", false},
        {"a.PM", false},       {"a", false},       {"a.4PMX", true},    {"dir.4PM/file", false},
        {"/x/y.4P", false},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(IstMehrpunktDatei(f.name), f.mp) << f.name;
}

TEST(QuaroToFloat, Values)
{
    struct Fall {
        const char *text;
        double wert;
    };
    const Fall faelle[] = {
        {"1,5", 1.5},     {"2", 2},        {"-0,25", -0.25}, {"1.5", 1.5},   {"1.234,5", 0},
        {"", 0},          {"-", 0},        {"1-2", 0},       {"12 V", 12},   {"x3,5y", 3.5},
        {",5", 0.5},      {"5,", 5},       {"--1", 0},       {"0,1", 0.1},   {"123456789012345678901", 123456789012345678901.0},
        {"1e5", 15},      {"150,0", 150},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(QuaroToFloat(f.text), f.wert) << f.text;
}

TEST(QuaroDate, PositionsAndErrors)
{
    EXPECT_EQ(QuaroDate("01.02.2024", "10:00:00,5"), rtl::EncodeDateTime(2024, 2, 1, 10, 0, 0, 500));
    EXPECT_EQ(QuaroDate("29-02-2024xyz", "23h59m58s9"), rtl::EncodeDateTime(2024, 2, 29, 23, 59, 58, 900));
    const std::pair<const char *, const char *> schlecht[] = {
        {"01.02.2024", "10:00:00"},  // no tenths
        {"01.02.2024", "10:00:00,"}, // no tenths
        {"1.02.2024", "10:00:00,0"},
        {"01.02.24", "10:00:00,0"},
        {"30.02.2024", "10:00:00,0"}, // impossible date
        {"01.13.2024", "10:00:00,0"},
        {"01.02.2024", "25:00:00,0"},
        {"01.02.2024", "10:60:00,0"},
        {"01.02.2024", "1a:00:00,0"},
    };
    for (auto [d, z] : schlecht)
        EXPECT_THROW(QuaroDate(d, z), rtl::EConvertError) << d << " " << z;
}

// The message of a date or time that is none names the field and says what
// it is not, in each language.
TEST(QuaroDate, MessagesNameTheField)
{
    struct Fall {
        TLanguage Sprache;
        const char *Datum, *Zeit, *Meldung;
    };
    const Fall faelle[] = {
        {l_en, "31.02.2024", "10:00:00,0", "the date \"31.02.2024\" is not a valid date"},
        {l_en, "3x.02.2024;1;2", "10:00:00,0", "the date \"3x.02.2024\" is not a valid date"},
        {l_en, "01.02.2024", "25:00:00,0", "the time \"25:00:00,0\" is not a valid time"},
        {l_en, "01.02.2024", "10:00:00", "the time \"10:00:00\" is not a valid time"},
        {l_en, "01.02.\x01\x02", "10:00:00,0", "the date \"01.02.\\x01\\x02\" is not a valid date"},
        {l_de, "31.02.2024", "10:00:00,0", "das Datum \"31.02.2024\" ist kein gültiges Datum"},
        {l_de, "01.02.2024", "10:61:00,0", "die Uhrzeit \"10:61:00,0\" ist keine gültige Uhrzeit"},
        {l_fr, "31.02.2024", "10:00:00,0", "la date \"31.02.2024\" n'est pas une date valide"},
        {l_fr, "01.02.2024", "24:00:00,0", "l'heure \"24:00:00,0\" n'est pas une heure valide"},
        {l_es, "31.02.2024", "10:00:00,0", "la fecha \"31.02.2024\" no es una fecha válida"},
        {l_es, "01.02.2024", "10:00:60,0", "la hora \"10:00:60,0\" no es una hora válida"},
    };
    const TLanguage vorher = Language;
    for (const Fall &f : faelle) {
        Language = f.Sprache;
        try {
            QuaroDate(f.Datum, f.Zeit);
            ADD_FAILURE() << f.Datum << " " << f.Zeit << ": no error";
        } catch (const rtl::EConvertError &e) {
            EXPECT_EQ(e.Message(), f.Meldung);
        }
    }
    Language = vorher;
}

// Why a file gave no log: empty (a byte order mark and line ends count as
// nothing), or its first line is no header, in each language.
TEST(KeinLogText, SaysWhy)
{
    struct Fall {
        std::string Inhalt;
        TLanguage Sprache;
        const char *Grund;
    };
    const Fall faelle[] = {
        {"", l_en, "is empty"},
        {"\xEF\xBB\xBF\r\n", l_en, "is empty"},
        {"\r\n\r\n", l_de, "ist leer"},
        {"", l_fr, "est vide"},
        {"", l_es, "está vacío"},
        {"just a line\r\n", l_en, "is not a log: its first line is not a log header"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), l_en, "is not a log: its first line is not a log header"},
        {std::string(3000, '\n') + "x", l_en, "is not a log: its first line is not a log header"},
        {"kein Log\r\n", l_de, "ist keine Logdatei: die erste Zeile ist kein Logkopf"},
        {"pas un journal\r\n", l_fr, "n'est pas un journal : sa première ligne n'est pas un en-tête de journal"},
        {"no es un registro\r\n", l_es, "no es un registro: su primera línea no es una cabecera de registro"},
    };
    const TLanguage vorher = Language;
    for (const Fall &f : faelle) {
        TTempOrdner tmp;
        dztest::WriteFile(tmp / "x.txt", f.Inhalt);
        ASSERT_EQ(ReadVOKLog(tmp / "x.txt", nullptr, nullptr), nullptr) << f.Grund;
        Language = f.Sprache;
        EXPECT_EQ(KeinLogText(tmp / "x.txt"), "\"" + (tmp / "x.txt") + "\" " + f.Grund);
        Language = vorher;
    }
}

TEST(NiceFloat, Decimals)
{
    EXPECT_EQ(NiceFloat(0.12345), "0.123");
    EXPECT_EQ(NiceFloat(-0.5), "-0.500");
    EXPECT_EQ(NiceFloat(5), "5.00");
    EXPECT_EQ(NiceFloat(12.34), "12.3");
    EXPECT_EQ(NiceFloat(-99.9), "-99.9");
    EXPECT_EQ(NiceFloat(1234.5678), "1235");
}

TEST(ReadVOKLog, Header)
{
    struct Fall {
        const char *kopf;
        std::vector<std::string> namen;
        std::string einheiten;
        TWertModus modus;
    };
    const Fall faelle[] = {
        {"EEp Date;X;Y;User", {"X", "Y"}, "EE", wm_peak},
        {"EE Date;X;Y;Z;User", {"X", "Y", "Z"}, "EE_", wm_avg},
        {"Bbr Date;\"A 1\";\"B;2\";", {"A 1", "B;2"}, "Bb", wm_avg},     // no "User", final ';'
        {"mp Date;A;user;more", {"A"}, "m", wm_peak},                    // "User" in any case ends the list
        {"r Date;x", {}, "", wm_avg},                                    // three fields: no channels
        {"\xEF\xBB\xBF" "Eb_r Date;A;B;C;User", {"A", "B", "C"}, "Eb_", wm_avg}, // byte order mark skipped
        {"EEp Date;X;Y;Z;User", {"X", "Y", "Z"}, "EE_", wm_peak},        // too few letters: the last is the mode
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.kopf);
        auto g = Lies(std::string(f.kopf) + "\r\n" + Zeile(0, "1;2;3;"));
        ASSERT_TRUE(g->doc);
        ASSERT_EQ(g->doc->Kanaele.size(), f.namen.size());
        for (std::size_t i = 0; i < f.namen.size(); ++i) {
            EXPECT_EQ(g->doc->Kanaele[i]->RawName(), f.namen[i]);
            EXPECT_EQ(g->doc->Kanaele[i]->Einheit(), f.einheiten[i]);
        }
        EXPECT_EQ(g->doc->WertModus, f.modus);
        EXPECT_EQ(g->doc->Zeilen(), 1); // the row reads, with or without channels
    }
    auto g = Lies("EE Date;X;Y;Z;User\r\n");
    EXPECT_EQ(g->doc->Kanaele[2]->EinheitName(), "");
}

TEST(ReadVOKLog, HeaderFailures)
{
    // No ';' in the first line (an empty file too): no document, no error.
    for (const char *inhalt : {"", "\r\n", "hello\r\n01.02.2024 10:00:00,0;1;\r\n"}) {
        auto g = Lies(inhalt);
        EXPECT_EQ(g->doc, nullptr) << inhalt;
    }
    // Channel counts that the window cannot hold, with the header line in the message.
    std::string viele = "E Date";
    for (int i = 0; i < 200; ++i)
        viele += ";N" + std::to_string(i);
    viele += ";User";
    const std::string m = Fehler<rtl::ERangeError>(viele + "\r\n" + Zeile(0, "1;"));
    EXPECT_EQ(m.rfind("The header names more than 128 channels\r\n", 0), 0u) << m;
    EXPECT_NE(m.find("\r\n" + viele), std::string::npos) << m;
    EXPECT_EQ(m.find("01.02.2024"), std::string::npos);
    const std::string zwei = Fehler<rtl::ERangeError>("Er;Date\r\n");
    EXPECT_NE(zwei.find("\r\nEr;Date"), std::string::npos);
    EXPECT_EQ(zwei.rfind("The header names no channels", 0), 0u) << zwei;
    // "User" beyond the channels the window holds, or a million empty
    // fields without it: the same message (and the fields beyond are never
    // kept, see SplitFields).
    for (const std::string &kopf : {"E Date" + std::string(130, ';') + "User", "E Date" + std::string(1000000, ';')}) {
        const std::string k = Fehler<rtl::ERangeError>(kopf + "\r\n" + Zeile(0, "1;"));
        EXPECT_EQ(k.rfind("The header names more than 128 channels\r\n", 0), 0u) << k.substr(0, 100);
    }

    // 128 channels still fit.
    std::string genug = "E Date";
    for (int i = 0; i < 128; ++i)
        genug += ";N" + std::to_string(i);
    auto g = Lies(genug + ";User\r\n");
    ASSERT_TRUE(g->doc);
    EXPECT_EQ(g->doc->Kanaele.size(), 128u);

    EXPECT_EQ(Fehler<rtl::EInOutError>("EEr Date;X;User\r\n"), "(no error of the expected kind)");
    TTempOrdner tmp;
    dztest::WriteFile(tmp / "m.vKl", Kopf2);
    try {
        ReadVOKLog(tmp / "m.vKl", nullptr, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EInOutError &e) {
        EXPECT_EQ(e.Message(), "VKL import is not implemented. Please open a .txt log.");
    }
    EXPECT_THROW(ReadVOKLog(tmp / "missing.txt", nullptr, nullptr), rtl::EInOutError);
}

// A first line with a ";" that is not a log header is refused with a message
// naming the file: the second field must be "Date" and every letter given to
// a channel a unit letter (or the program's "_").
TEST(ReadVOKLog, RefusesWhatIsNotALogHeader)
{
    const char *const keinKopf[] = {
        "Name;Street;City",
        "Name;Street;City;User",
        "EEr Datum;X;Y;User",
        "EEr;X;Date;Y;User",
        "EXr Date;X;Y;User",  // X is no unit letter
        "E r Date;X;User",    // the letters end at the blank: "r" is a field, "Date" the third
        "Epr Date;X;Y;User",  // "p" is no unit letter
        "\x01\x9A;\xFF\xFE;Date",
    };
    for (const char *kopf : keinKopf) {
        SCOPED_TRACE(kopf);
        TTempOrdner tmp;
        dztest::WriteFile(tmp / "liste.csv", std::string(kopf) + "\r\n" + Zeile(0, "1;2;3;"));
        try {
            auto d = ReadVOKLog(tmp / "liste.csv", nullptr, nullptr);
            ADD_FAILURE() << "read as a log with " << (d ? d->Kanaele.size() : 0) << " channels";
        } catch (const EKeinLog &e) {
            EXPECT_EQ(e.Message(), "\"" + (tmp / "liste.csv") + "\" " + TR(wkeinlog));
        }
    }
    // Random bytes with a ";" in the first line.
    std::uint32_t x = 99;
    std::string muell = "\x8F;";
    for (int i = 0; i < 2000; ++i) {
        x = x * 1103515245u + 12345u;
        muell += static_cast<char>(x >> 24);
    }
    TTempOrdner tmp;
    dztest::WriteFile(tmp / "m.bin", muell);
    EXPECT_THROW(ReadVOKLog(tmp / "m.bin", nullptr, nullptr), EKeinLog);
    // "Date" in any case, like "User".
    auto g = Lies("Er DATE;X;User\r\n" + Zeile(0, "1;"));
    ASSERT_TRUE(g->doc);
    EXPECT_EQ(g->doc->Kanaele.size(), 1u);
}

TEST(ReadVOKLog, DataLines)
{
    auto g = Lies(std::string(Kopf2) + "01.02.2024 10:00:00,5;1,5;2;\r\n" + "01.02.2024 10:00:01,9;-0,25;1.234,5;E1\r\n" +
                  "01.02.2024 10:00:02,0;7;8;#x\r\n" + "01.02.2024 10:00:03,0;7;8;cA1B2\r\n" +
                  "01.02.2024 10:00:04,0;7;8;hello  big;world\r\n");
    const TLogDocument &d = *g->doc;
    ASSERT_EQ(d.Zeilen(), 5);
    EXPECT_EQ(d.Zeiten[0], rtl::EncodeDateTime(2024, 2, 1, 10, 0, 0, 500));
    EXPECT_EQ(d.Zeiten[1], rtl::EncodeDateTime(2024, 2, 1, 10, 0, 1, 900));
    EXPECT_EQ(d.Kanaele[0]->Wert(0), 1.5);
    EXPECT_EQ(d.Kanaele[1]->Wert(0), 2);
    EXPECT_EQ(d.Kanaele[0]->Wert(1), -0.25);
    EXPECT_EQ(d.Kanaele[1]->Wert(1), 0);
    const std::vector<std::string> texte = {"", "E1", "", "", ""};
    EXPECT_EQ(d.ZeilenTexte, texte);
    for (const auto &k : d.Kanaele)
        EXPECT_EQ(k->GueltigFlags, (rtl::TGrossVektor<std::uint8_t>{0, 1, 0, 0, 0}));
    ASSERT_EQ(d.Kommentare.size(), 2u);
    EXPECT_EQ(d.Kommentare[0].Zeilen, KommentarZeilen("cA1B2"));
    EXPECT_EQ(d.Kommentare[0].Position, 3);
    EXPECT_EQ(d.Kommentare[1].Zeilen, std::vector<std::string>{"hello big world"});
    EXPECT_EQ(d.VonIdx, 0);
    EXPECT_EQ(d.BisIdx, 4);
    EXPECT_EQ(d.DateiName, g->tmp / "log.txt");
    EXPECT_FALSE(d.Geaendert);
}

TEST(ReadVOKLog, ConversionErrorsCarryRowAndLine)
{
    // The message names the file and the line as an editor counts it (the
    // header is line 1), then quotes the line.
    TTempOrdner tmp;
    const std::string schlecht = "01.02.2024 10:00:00;1,5;2;";
    dztest::WriteFile(tmp / "log.txt", std::string(Kopf2) + Zeile(0, "1;2;") + Zeile(1, "1;2;") + schlecht + "\r\n");
    try {
        ReadVOKLog(tmp / "log.txt", nullptr, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError &e) {
        EXPECT_NE(e.Message().find("\r\n\"" + (tmp / "log.txt") + "\", line 4\r\n" + schlecht), std::string::npos)
            << e.Message();
    }
    // the place in the program's language, as the reason before it
    const TLanguage vorher = Language;
    const std::pair<TLanguage, const char *> orte[] = {{l_de, "Zeile 4"}, {l_fr, "ligne 4"}, {l_es, "línea 4"}};
    for (const auto &[l, ort] : orte) {
        Language = l;
        const std::string m = Fehler<rtl::EConvertError>(std::string(Kopf2) + Zeile(0, "1;2;") + Zeile(1, "1;2;") +
                                                         "31.02.2024 10:00:00,0;1;2;\r\n");
        std::string grund = TR(wUngueltigesDatum);
        grund.replace(grund.find("%0"), 2, "31.02.2024");
        EXPECT_EQ(m.rfind(grund + "\r\n\"", 0), 0u) << m;
        EXPECT_NE(m.find("\", " + std::string(ort) + "\r\n31.02.2024"), std::string::npos) << m;
    }
    Language = vorher;
    // A NUL or control character in the quoted line is escaped, not cut there.
    const char roh[] = "01.02.2024 10:00:0x,0;1;2;a\0b\x01\\c\xFF";
    const std::string mitNull(roh, sizeof roh - 1);
    const std::string mn = Fehler<rtl::EConvertError>(std::string(Kopf2) + mitNull + "\r\n");
    EXPECT_NE(mn.find(", line 2\r\n01.02.2024 10:00:0x,0;1;2;a\\x00b\\x01\\\\c\\xFF"), std::string::npos) << mn;

    struct Fall {
        const char *zeile;
        const char *grund;
    };
    const Fall faelle[] = {
        {"31.02.2024 10:00:00,0;1;2;", "impossible date"},
        {"#Cx 1,2,3,4", "non-integer channel index"},
        {"#C0", "no blank"},
        {"#C0 a,b,x,1", "bad criterion kind"},
        {"#R1", "no blank"},
        {"#R1 x", "non-integer last index"},
        {"#R99999999999999999999 0", "index beyond any integer"},
    };
    for (const Fall &f : faelle) {
        const std::string mm = Fehler<rtl::EConvertError>(std::string(Kopf2) + Zeile(0, "1;2;") + f.zeile + "\r\n");
        EXPECT_NE(mm.find(std::string("/log.txt\", line 3\r\n") + f.zeile), std::string::npos) << f.grund << ": " << mm;
    }
}

// Where the reading rules end a log, the rows before stay, and the document
// records the line and the reason when more than blank lines follow.
TEST(ReadVOKLog, StopsAreRecordedWithLineAndReason)
{
    struct Fall {
        const char *name;
        std::string stopper;
        TLeseStoppGrund grund;
    };
    const Fall faelle[] = {
        {"empty line", "", lsg_leerzeile},
        {"blanks only", " \t ", lsg_leerzeile},
        {"one character", "x", lsg_einzeichen},
        {"unknown trailer", "#X1 2", lsg_raute},
        {"no comma", "01.02.2024 10:00:09.0;1.5;2;", lsg_keinkomma},
        {"not starting with a digit", "x1.02.2024 10:00:09,0;1;2;", lsg_keineziffer},
        {"starting with a blank", " 01.02.2024 10:00:09,0;1;2;", lsg_keineziffer},
        {"starting with a minus", "-1.02.2024 10:00:09,0;1;2;", lsg_keineziffer},
        {"two minus signs", "--;1,0;2;", lsg_keineziffer},
        {"starting with a plus", "+1.02.2024 10:00:09,0;1;2;", lsg_keineziffer},
        {"starting with a point", ".1.02.2024 10:00:09,0;1;2;", lsg_keineziffer},
        {"starting with a quote", "\"01.02.2024\" 10:00:09,0;1;2;", lsg_keineziffer},
        {"starting with a NUL", std::string("\0" "1.02.2024 10:00:09,0;1;2;", 26), lsg_keineziffer},
        {"starting with a slash", "/1.02.2024 10:00:09,0;1;2;", lsg_keineziffer},
        {"too few fields", "01.02.2024 10:00:09,0;1", lsg_zuwenigfelder},
        {"20 minutes before the first row", "01.02.2024 09:40:00,0;1;2;", lsg_zeitfenster},
        {"more than 1000 days after", "01.02.2027 10:00:00,0;1;2;", lsg_zeitfenster},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // the header is line 1, the stopper line 4, three lines follow it
        auto g = Lies(std::string(Kopf2) + Zeile(0, "1;2;") + Zeile(1, "3;4;") + f.stopper + "\r\n" + Zeile(2, "5;6;") +
                      "#TLater\r\n#R0 1\r\n");
        ASSERT_TRUE(g->doc);
        EXPECT_EQ(g->doc->Zeilen(), 2);
        EXPECT_EQ(g->doc->Kanaele[1]->Anz(), 2);
        EXPECT_EQ(g->doc->Ueberschrift, "");
        EXPECT_EQ(g->doc->BisIdx, 1);
        ASSERT_TRUE(g->doc->TeilweiseGelesen());
        EXPECT_EQ(g->doc->LeseStopp->Zeile, 4);
        EXPECT_EQ(g->doc->LeseStopp->Grund, f.grund);
        EXPECT_EQ(g->doc->LeseStopp->ZeilenDanach, 3);
        EXPECT_EQ(g->doc->LeseStopp->Datei, g->tmp / "log.txt");
        EXPECT_FALSE(g->doc->Geaendert);
    }
    // A file whose data lines all use decimal points: channels but no rows.
    auto g = Lies(std::string(Kopf2) + "01.02.2024 10:00:00.000;1.5;2.5;\r\n");
    EXPECT_EQ(g->doc->Kanaele.size(), 2u);
    EXPECT_EQ(g->doc->Zeilen(), 0);
    EXPECT_EQ(g->doc->BisIdx, -1);
    ASSERT_TRUE(g->doc->LeseStopp);
    EXPECT_EQ(g->doc->LeseStopp->Zeile, 2);
    EXPECT_EQ(g->doc->LeseStopp->ZeilenDanach, 0);
}

// Blank lines at the very end stop nothing worth a word; anything else after
// the stop does, down to one character, and the lines after the stop are
// counted with or without a last line end.
TEST(ReadVOKLog, WhatFollowsTheStopDecidesWhetherItCounts)
{
    const std::string anfang = std::string(Kopf2) + Zeile(0, "1;2;") + Zeile(1, "3;4;");
    struct Fall {
        const char *name;
        std::string rest;
        std::int64_t zeile, danach; // zeile 0: no stop kept
    };
    const Fall faelle[] = {
        {"nothing after the rows", "", 0, 0},
        {"one blank line", "\r\n", 0, 0},
        {"blank lines of blanks, tabs and NULs", "\r\n   \r\n\t\n" + std::string(3, '\0') + "\r\n\r\n", 0, 0},
        {"a last line of blanks without a line end", "\r\n  ", 0, 0},
        {"a row after a blank line", "\r\n" + Zeile(2, "5;6;"), 4, 1},
        {"a title after blank lines", "\r\n\r\n#Tt", 4, 2},
        {"a comment row after it", "\n01.02.2024 10:00:02,0;1;2;c4869\n", 4, 1},
        {"a last row with too few fields", "01.02.2024 10:00:02,0;1", 4, 0},
        {"a last row with too few fields and a line end", "01.02.2024 10:00:02,0;1\r\n", 4, 0},
        {"one character at the end", "\r\n\r\nx", 4, 2},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        auto g = Lies(anfang + f.rest);
        ASSERT_TRUE(g->doc);
        EXPECT_EQ(g->doc->Zeilen(), 2);
        if (f.zeile == 0) {
            EXPECT_FALSE(g->doc->TeilweiseGelesen());
            continue;
        }
        ASSERT_TRUE(g->doc->LeseStopp);
        EXPECT_EQ(g->doc->LeseStopp->Zeile, f.zeile);
        EXPECT_EQ(g->doc->LeseStopp->ZeilenDanach, f.danach);
    }
}

// The message and the tool's reason come from the translation table; the
// places of the message are filled in every language.
TEST(ReadVOKLog, StopTextsInEveryLanguage)
{
    const TLeseStopp stopp{17, lsg_zuwenigfelder, 182, "/x/log.txt"};
    const TLanguage vorher = Language;
    for (const TLanguage l : {l_de, l_en, l_fr, l_es}) {
        Language = l;
        const std::string m = LeseStoppText(wTeilweiseGelesenMeldung, stopp);
        EXPECT_NE(m.find("/x/log.txt"), std::string::npos) << m;
        EXPECT_NE(m.find(" 17"), std::string::npos) << m;
        EXPECT_NE(m.find(" 182 "), std::string::npos) << m;
        EXPECT_NE(m.find(LeseStoppGrundText(lsg_zuwenigfelder)), std::string::npos) << m;
        EXPECT_EQ(m.find('%'), std::string::npos) << m;
        const std::string frage = LeseStoppText(wTeilgelesenUeberschreiben, stopp);
        EXPECT_EQ(frage.find('%'), std::string::npos) << frage;
        EXPECT_NE(frage.find(" 182 "), std::string::npos) << frage;
    }
    Language = l_en;
    EXPECT_EQ(LeseStoppText(wTeilweiseGelesenMeldung, stopp),
              "\"/x/log.txt\" read up to line 17: a row with too few fields; the 182 lines after it are not shown.");
    Language = vorher;
}

TEST(ReadVOKLog, Trailers)
{
    std::string rows;
    for (int i = 0; i < 15; ++i)
        rows += Zeile(i, "1;2;");
    struct Fall {
        const char *r;
        std::int32_t von, bis;
    };
    const Fall faelle[] = {
        {"#R2 5", 2, 5},
        {"#R5 3", 0, 14},                // reversed: the whole log
        {"#R10 20", 0, 14},              // beyond the rows
        {"#R-1 5", 0, 5},                // a negative first index is not taken
        {"#R3 4000000000", 0, 14},       // huge: not taken
        {"#R3 9223372036854775807", 0, 14},
        {"#R 2 5", 2, 5},                // blanks around the numbers
        {"#R2   5  ", 2, 5},
        {"#R\t2 5\t", 2, 5},
    };
    for (const Fall &f : faelle) {
        auto g = Lies(std::string(Kopf2) + rows + f.r + "\r\n");
        EXPECT_EQ(g->doc->VonIdx, f.von) << f.r;
        EXPECT_EQ(g->doc->BisIdx, f.bis) << f.r;
    }

    // Criteria by channel index; an index outside the channels is ignored. A
    // trailer line may stand anywhere after the header.
    std::string langerTitel(1000, 'T');
    auto g = Lies(std::string(Kopf2) + "#C1 Y,Y,2,3.5\r\n" + rows + "#C7 Z,Z,1,9\r\n#C-1 Z,Z,1,9\r\n#C0 X,X,3,\" 1.5E+000\"\r\n#T" +
                  langerTitel + "\r\n");
    const TLogDocument &d = *g->doc;
    EXPECT_EQ(d.Kanaele[0]->Params.SchwellenArt, fs_schwelle);
    EXPECT_EQ(d.Kanaele[0]->Params.Schwelle, 1.5);
    EXPECT_EQ(d.Kanaele[1]->Params.SchwellenArt, fs_steigung);
    EXPECT_EQ(d.Kanaele[1]->Params.Schwelle, 3.5);
    EXPECT_EQ(d.Ueberschrift, langerTitel); // kept whole
}

// A criterion kind that is none of the four does not make the log unreadable:
// the channel finds no edges, and the kind is written back as it was read.
TEST(ReadVOKLog, UnknownCriterionKinds)
{
    std::string rows;
    for (int i = 0; i < 20; ++i)
        rows += Zeile(i, i % 2 ? "9;1;" : "1;1;");
    for (const char *art : {"4", "255", "256", "-1", "1000", "-9223372036854775808", "9223372036854775807"}) {
        SCOPED_TRACE(art);
        auto g = Lies(std::string(Kopf2) + rows + "#C0 X,X," + art + ",0.5\r\n");
        ASSERT_TRUE(g->doc);
        TKanal &k = *g->doc->Kanaele[0];
        EXPECT_EQ(static_cast<std::int64_t>(k.Params.SchwellenArt), std::stoll(art));
        k.Params.Von = 0;
        k.Params.Bis = 19;
        k.Params.Spalten = 5;
        k.Intervall = 1.0 / 86400;
        k.MStats();
        EXPECT_EQ(k.Stats.Anzahl, 20);
        EXPECT_EQ(k.Stats.FlankenRate, 0);
        EXPECT_EQ(k.Stats.Flanken, std::vector<std::uint8_t>(5, 0));
        g->doc->DateiName = g->tmp / "neu.txt";
        LogSpeichern(*g->doc, nullptr);
        EXPECT_NE(dztest::ReadFile(g->tmp / "neu.txt").find(std::string("\r\n#C0 X,X,") + art + ",\" 5.00000000000000E-001\"\r\n"),
                  std::string::npos);
    }
}

// Numbers beyond what a float holds: too small reads as the nearest float,
// too large as an invalid sample; the writer writes what reads back as the
// same value.
TEST(ReadVOKLog, NumbersBeyondTheFloatRange)
{
    const std::string winzig = "0," + std::string(400, '0') + "1";
    const std::string riesig = "1" + std::string(400, '0');
    struct Fall {
        std::string text;
        float wert;
        bool gueltig;
        float gespeichert; // after saving (finite values to the written precision)
    };
    const float inf = std::numeric_limits<float>::infinity(), fmax = std::numeric_limits<float>::max();
    const Fall faelle[] = {
        {winzig, 0.0f, true, 0.0f},
        {"-" + winzig, -0.0f, true, 0.0f},
        {"0," + std::string(50, '0') + "1", 0.0f, true, 0.0f},        // a double, but below every float
        {"0," + std::string(40, '0') + "15", 1.5e-41f, true, 0.0f},   // a subnormal float
        {riesig, inf, false, inf},
        {"-" + riesig, -inf, false, -inf},
        {"1" + std::string(39, '0'), inf, false, inf},                 // a double, but beyond every float
        {"340282346638528859811704183484516925440", fmax, true, fmax}, // the largest float
        {"-340282346638528859811704183484516925440", -fmax, true, -fmax},
        {"340282356779733661637539395458142568448", inf, false, inf},  // the first value that rounds up
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text.substr(0, 60));
        auto g = Lies(std::string(Kopf2) + Zeile(0, f.text + ";2;"));
        ASSERT_EQ(g->doc->Zeilen(), 1);
        const TKanal &k = *g->doc->Kanaele[0];
        EXPECT_EQ(k.Messwerte[0], f.wert);
        EXPECT_EQ(std::signbit(k.Messwerte[0]), std::signbit(f.wert));
        EXPECT_EQ(k.Gueltig(0) == 0, f.gueltig);
        EXPECT_EQ(g->doc->Kanaele[1]->Gueltig(0), 0); // only the sample that overflowed
        // Saved and read again: the same value, never a text such as "+Inf".
        g->doc->DateiName = g->tmp / "neu.txt";
        LogSpeichern(*g->doc, nullptr);
        const std::string datei = dztest::ReadFile(g->tmp / "neu.txt");
        EXPECT_EQ(datei.find("Inf"), std::string::npos);
        TTempOrdner t2;
        dztest::WriteFile(t2 / "b.txt", datei);
        auto wieder = ReadVOKLog(t2 / "b.txt", nullptr, nullptr);
        EXPECT_EQ(wieder->Kanaele[0]->Messwerte[0], f.gespeichert);
        EXPECT_EQ(wieder->Kanaele[0]->Gueltig(0) == 0, f.gueltig);
    }
}

// A header with a second pair of reserved names at its end: the removal moves
// that pair into the reserved slots, where it is removed too, so that the
// saved log reads back with the same channels (it used to lose two on every
// save and reopen).
TEST(ReadVOKLog, ReservedNamesMovedIntoTheReservedSlotsGoToo)
{
    const std::string kopf = "EEEEEEEEEEEEEr Date;A;B;C;D;E;F;G;H;Res1;Res2;K;L;M;Res1;Res2;User\r\n";
    auto g = Lies(kopf + Zeile(0, "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;"));
    std::vector<std::string> namen;
    for (const auto &k : g->doc->Kanaele)
        namen.push_back(k->RawName());
    EXPECT_EQ(namen, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "L", "M", "K"}));
    g->doc->DateiName = g->tmp / "neu.txt";
    LogSpeichern(*g->doc, nullptr);
    auto wieder = ReadVOKLog(g->tmp / "neu.txt", nullptr, nullptr);
    ASSERT_EQ(wieder->Kanaele.size(), namen.size());
    for (std::size_t i = 0; i < namen.size(); ++i) {
        EXPECT_EQ(wieder->Kanaele[i]->RawName(), namen[i]);
        EXPECT_EQ(wieder->Kanaele[i]->Wert(0), g->doc->Kanaele[i]->Wert(0));
    }
}

TEST(ReadVOKLog, ReservedChannelsAndShownFlags)
{
    std::string kopf = "EEEEEEEEEEEr Date;A;B;C;D;E;F;G;H;Res1;Res2;K;L;User\r\n";
    auto g = Lies(kopf + Zeile(0, "0;1;2;3;4;5;6;7;8;9;10;11;"));
    const TLogDocument &d = *g->doc;
    ASSERT_EQ(d.Kanaele.size(), 10u);
    // Removed as the window removes channels: the last one moves into the freed slot.
    EXPECT_EQ(d.Kanaele[8]->RawName(), "K");
    EXPECT_EQ(d.Kanaele[9]->RawName(), "L");
    EXPECT_EQ(d.Kanaele[9]->Wert(0), 11);
    EXPECT_FALSE(d.Geaendert);
    EXPECT_EQ(d.AktKanal, 0);
    EXPECT_TRUE(d.Sichtbar[0]);
    EXPECT_FALSE(d.Sichtbar[1]);

    // Same channel count: the flags of the previous log stay, AktKanal is the highest shown.
    TLogDocument vorher;
    for (int i = 0; i < 10; ++i)
        vorher.Kanaele.push_back(std::make_unique<TKanal>("v", 'E'));
    vorher.Sichtbar[0] = false;
    vorher.Sichtbar[3] = true;
    vorher.Sichtbar[6] = true;
    vorher.Sichtbar[20] = true; // beyond its channels: not carried
    vorher.Farbtabelle[11] = 0x123456; // the colour stays with the channel created at index 11
    vorher.YManuell = 77;
    auto g2 = Lies(kopf + Zeile(0, "0;1;2;3;4;5;6;7;8;9;10;11;"), &vorher);
    EXPECT_EQ(g2->doc->AktKanal, 6);
    EXPECT_TRUE(g2->doc->Sichtbar[3]);
    EXPECT_FALSE(g2->doc->Sichtbar[0]);
    EXPECT_FALSE(g2->doc->Sichtbar[20]);
    EXPECT_EQ(g2->doc->Kanaele[9]->Farbe, 0x123456u);
    EXPECT_EQ(g2->doc->YManuell, 77);

    // Another channel count: only channel 0 shown.
    auto g3 = Lies(std::string(Kopf2) + Zeile(0, "1;2;"), &vorher);
    EXPECT_TRUE(g3->doc->Sichtbar[0]);
    EXPECT_FALSE(g3->doc->Sichtbar[3]);
    EXPECT_EQ(g3->doc->AktKanal, 0);
    EXPECT_EQ(g3->doc->Kanaele[0]->Farbe, 0x0000FFu);
    EXPECT_EQ(g3->doc->Kanaele[1]->Farbe, 0xFF0000u);
}

// Every link is kept with its text (a save writes it back); only a plain
// name of an existing file inside the log's folder gets a path.
TEST(ReadVOKLog, AudioLinksResolveOnlyInsideTheLogFolder)
{
    TTempOrdner tmp;
    const std::string ordner = tmp / "logs";
    std::filesystem::create_directories(ordner + "/sub");
    for (const char *f : {"logs/a.wav", "logs/b c.wav", "logs/sub/x.wav", "outside.wav"})
        dztest::WriteFile(tmp / f, "RIFF");
    std::filesystem::create_symlink(tmp / "outside.wav", ordner + "/link.wav");
    std::filesystem::create_symlink(ordner + "/a.wav", ordner + "/inner.wav");

    struct Fall {
        const char *text;
        bool pfad; // the link gets the file's path
    };
    const Fall faelle[] = {
        {"Aa.wav", true},
        {"Ab c.wav", true},
        {"Ainner.wav", true},
        {"Amissing.wav", false},
        {"Asub/x.wav", false},
        {"A../outside.wav", false},
        {"A..", false},
        {"A.", false},
        {"Asub", false},             // a folder
        {"Alink.wav", false},        // resolves outside the folder
        {"A/etc/passwd", false},
        {"Asub\\x.wav", false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        dztest::WriteFile(ordner + "/log.txt", std::string(Kopf2) + Zeile(0, "1;2;") + Zeile(1, std::string("1;2;") + f.text));
        auto d = ReadVOKLog(ordner + "/log.txt", nullptr, nullptr);
        ASSERT_EQ(d->Zeilen(), 2);
        EXPECT_TRUE(d->Kommentare.empty());
        ASSERT_EQ(d->AudioLinks.size(), 1u);
        EXPECT_EQ(d->AudioLinks[0].Zeile, 1);
        EXPECT_EQ(d->AudioLinks[0].Name, f.text + 1);
        EXPECT_EQ(d->AudioLinks[0].Pfad, f.pfad ? ordner + "/" + (f.text + 1) : "");
    }
    // "A" alone names nothing.
    dztest::WriteFile(ordner + "/log.txt", std::string(Kopf2) + Zeile(0, "1;2;") + Zeile(1, "1;2;A"));
    auto d = ReadVOKLog(ordner + "/log.txt", nullptr, nullptr);
    EXPECT_TRUE(d->AudioLinks.empty());
    EXPECT_TRUE(d->Kommentare.empty());
}

TEST(ReadVOKLog, ManyRowsGrowTheArraysAndReportProgress)
{
    TTempOrdner tmp;
    std::string text = Kopf2;
    const int n = 23456;
    for (int i = 0; i < n; ++i) {
        char buf[96];
        const int ms = i * 100;
        std::snprintf(buf, sizeof buf, "01.02.2024 %02d:%02d:%02d,%d00;%d,%d;%d;%s\r\n", 10 + ms / 3600000, ms / 60000 % 60,
                      ms / 1000 % 60, ms / 100 % 10, i % 1000, i % 10, -i, i % 5000 == 17 ? "c41" : "");
        text += buf;
    }
    text += "#R100 20000\r\n";
    dztest::WriteFile(tmp / "big.txt", text);
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    auto d = ReadVOKLog(tmp / "big.txt", nullptr, [&](std::int64_t i, std::int64_t c) { calls.emplace_back(i, c); });
    ASSERT_EQ(d->Zeilen(), n);
    EXPECT_EQ(d->Kanaele[0]->Anz(), n);
    EXPECT_EQ(d->ZeilenTexte.size(), static_cast<std::size_t>(n));
    for (int i : {0, 1, 4999, 5000, 12345, n - 1}) {
        EXPECT_FLOAT_EQ(static_cast<float>(d->Kanaele[0]->Wert(i)), static_cast<float>(i % 1000 + (i % 10) / 10.0)) << i;
        EXPECT_EQ(d->Kanaele[1]->Wert(i), -i);
        EXPECT_NEAR(d->Zeiten[static_cast<std::size_t>(i)], rtl::EncodeDateTime(2024, 2, 1, 10, 0, 0, 0) + i * 0.1 / 86400, 1e-9);
    }
    EXPECT_EQ(d->Kommentare.size(), 5u);
    EXPECT_EQ(d->VonIdx, 100);
    EXPECT_EQ(d->BisIdx, 20000);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].first, 4999);
    EXPECT_EQ(calls[3].first, 19999);
    for (const auto &c : calls)
        EXPECT_GT(c.second, c.first); // the capacity stays ahead of the rows
}

TEST(ReadVOKLog, DamagedFiles)
{
    // Binary garbage: bytes of every value, with and without line breaks.
    std::string garbage;
    std::uint32_t x = 12345;
    for (int i = 0; i < 300000; ++i) {
        x = x * 1103515245u + 12345u;
        garbage += static_cast<char>(x >> 24);
    }
    for (const std::string &inhalt : {garbage, "EE Date;" + garbage, std::string(Kopf2) + garbage,
                                      std::string(Kopf2) + "0" + garbage}) {
        TTempOrdner tmp;
        dztest::WriteFile(tmp / "g.txt", inhalt);
        try {
            auto d = ReadVOKLog(tmp / "g.txt", nullptr, nullptr);
            if (d) {
                EXPECT_LE(d->Kanaele.size(), MaxKanaele);
                for (const auto &k : d->Kanaele)
                    EXPECT_EQ(k->Anz(), d->Zeilen());
            }
        } catch (const rtl::Exception &) {
            // a stated message is fine
        }
    }

    // A line of 10 MB in the middle: read as a row with a long comment.
    const std::string lang(10 * 1024 * 1024, 'z');
    auto g = Lies(std::string(Kopf2) + Zeile(0, "1;2;") + Zeile(1, "3;4;" + lang) + Zeile(2, "5;6;"));
    ASSERT_EQ(g->doc->Zeilen(), 3);
    ASSERT_EQ(g->doc->Kommentare.size(), 1u);
    EXPECT_EQ(g->doc->Kommentare[0].Zeilen, std::vector<std::string>{lang});

    // A row text of fields and a megabyte of empty fields between them:
    // read field by field, the blanks between kept, those after cut; the
    // same in pieces (where a line this long makes the reading one piece).
    const std::string leer(std::size_t(1) << 20, ';');
    TTempOrdner tmp;
    dztest::WriteFile(tmp / "leer.txt", std::string(Kopf2) + Zeile(0, "1;2;" + leer) + Zeile(1, "3;4;x" + leer + "y" + leer) +
                                            Zeile(2, "5;6;" + leer + "#+c41" + leer + "#+z") + Zeile(3, "7;8;" + leer + "#x"));
    for (const unsigned stuecke : {1u, 3u}) {
        const auto d = ReadVOKLog(tmp / "leer.txt", nullptr, nullptr, stuecke);
        ASSERT_EQ(d->Zeilen(), 4);
        ASSERT_EQ(d->Kommentare.size(), 1u);
        EXPECT_EQ(d->Kommentare[0].Position, 1);
        EXPECT_EQ(d->Kommentare[0].Zeilen, std::vector<std::string>{"x" + std::string(leer.size(), ' ') + "y"});
        EXPECT_FALSE(d->TeilweiseGelesen());
    }

    // Cut in the middle of a line: the last piece is a line of its own.
    auto c = Lies(std::string(Kopf2) + Zeile(0, "1;2;") + "01.02.2024 10:00:01,0;3;4");
    ASSERT_EQ(c->doc->Zeilen(), 2);
    EXPECT_EQ(c->doc->Kanaele[1]->Wert(1), 4);
    auto c2 = Lies(std::string(Kopf2) + Zeile(0, "1;2;") + "01.02.2024 10:0");
    EXPECT_EQ(c2->doc->Zeilen(), 1);

    // CR-only line endings: the whole file is one header line, so no rows.
    auto cr = Lies("EEr Date;\"X\";\"Y\";User\r01.02.2024 10:00:00,0;1;2;\r01.02.2024 10:00:01,0;1;2;\r");
    ASSERT_TRUE(cr->doc);
    EXPECT_EQ(cr->doc->Kanaele.size(), 2u);
    EXPECT_EQ(cr->doc->Zeilen(), 0);
    // LF-only endings read like CR LF.
    auto lf = Lies("EEr Date;\"X\";\"Y\";User\n01.02.2024 10:00:00,0;1;2;\n01.02.2024 10:00:01,0;1;2;c41\n");
    EXPECT_EQ(lf->doc->Zeilen(), 2);
    EXPECT_EQ(lf->doc->Kommentare.at(0).Zeilen, std::vector<std::string>{"A"});
}

TEST(LogRoundTrip, EveryKindOfRowReadsBackAndWritesTheSameBytes)
{
    TTempOrdner tmp;
    dztest::WriteFile(tmp / "a.wav", "RIFF");
    dztest::WriteFile(tmp / "b.wav", "RIFF");
    const std::string langerKommentar = EncodeComment(std::string(300, 'k') + "\nzweite Zeile");

    TLogDocument d;
    d.WertModus = wm_peak;
    auto x = std::make_unique<TKanal>("X \"1\"", 'E');
    auto y = std::make_unique<TKanal>("3D", 'm');
    x->Params.SchwellenArt = fs_steigung;
    x->Params.Schwelle = 0.125;
    const int n = 9;
    for (int i = 0; i < n; ++i) {
        d.Zeiten.push_back(rtl::EncodeDateTime(2024, 2, 1, 23, 59, 59, 0) + i * 0.1 * rtl::OneSecond);
        x->Messwerte.push_back(static_cast<float>(i) * 1.5f - 3);
        y->Messwerte.push_back(static_cast<float>(i * i * i) * 10.25f);
        x->GueltigFlags.push_back(0);
        y->GueltigFlags.push_back(0);
    }
    y->GueltigFlags[1] = 1;                  // an invalid sample of its own
    d.ZeilenTexte.assign(n, "");
    d.ZeilenTexte[2] = "E2 Sensor";          // error text
    d.ZeilenTexte[3] = "E1";                 // error row with a comment and an audio link
    x->GueltigFlags[2] = x->GueltigFlags[3] = y->GueltigFlags[2] = y->GueltigFlags[3] = 1;
    d.Kanaele.push_back(std::move(x));
    d.Kanaele.push_back(std::move(y));
    d.AudioLinks = {{3, "a.wav", tmp / "a.wav"}, {4, "a.wav", tmp / "a.wav"}, {5, "b.wav", tmp / "b.wav"}};
    d.NeuerKommentar("c41", 3);
    d.NeuerKommentar(langerKommentar, 5);   // audio link and comment
    d.NeuerKommentar("c42", 6);             // two comments
    d.NeuerKommentar("c43", 6);
    d.NeuerKommentar("Cone,\"two words\"", 7); // comma form, as read from older files
    d.NeuerKommentar("plain", 8);
    d.VonIdx = 2;
    d.BisIdx = 7;
    d.Ueberschrift = "Titel," + std::string(400, 't');
    d.DateiName = tmp / "r1.txt";
    LogSpeichern(d, nullptr);

    auto r = ReadVOKLog(tmp / "r1.txt", nullptr, nullptr);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Zeilen(), n);
    EXPECT_EQ(r->WertModus, wm_peak);
    EXPECT_EQ(r->Kanaele[0]->RawName(), "X \"1\"");
    EXPECT_EQ(r->Kanaele[1]->RawName(), "3D");
    EXPECT_EQ(r->Kanaele[1]->Einheit(), 'm');
    EXPECT_EQ(r->Kanaele[0]->Params.SchwellenArt, fs_steigung);
    EXPECT_EQ(r->Kanaele[0]->Params.Schwelle, 0.125);
    EXPECT_EQ(r->Kanaele[1]->Params.Schwelle, -1);
    const std::vector<std::string> texte = {"", "", "E2 Sensor", "E1", "", "", "", "", ""};
    EXPECT_EQ(r->ZeilenTexte, texte);
    EXPECT_EQ(r->Kanaele[0]->GueltigFlags, (rtl::TGrossVektor<std::uint8_t>{0, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r->Kanaele[1]->GueltigFlags, (rtl::TGrossVektor<std::uint8_t>{0, 1, 1, 1, 0, 0, 0, 0, 0}));
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(r->Kanaele[0]->Wert(i), d.Kanaele[0]->Wert(i), 5e-4);
        EXPECT_NEAR(r->Zeiten[static_cast<std::size_t>(i)], d.Zeiten[static_cast<std::size_t>(i)], 1e-9);
    }
    ASSERT_EQ(r->AudioLinks.size(), 3u);
    EXPECT_EQ(r->AudioLinks[0].Zeile, 3);
    EXPECT_EQ(r->AudioLinks[1].Zeile, 4);
    EXPECT_EQ(r->AudioLinks[2].Name, "b.wav");
    EXPECT_EQ(r->AudioLinks[2].Zeile, 5);
    std::vector<std::pair<std::vector<std::string>, std::int32_t>> kommentare, erwartet;
    for (const auto &k : r->Kommentare)
        kommentare.emplace_back(k.Zeilen, k.Position);
    for (const auto &k : d.Kommentare)
        erwartet.emplace_back(k.Zeilen, k.Position);
    EXPECT_EQ(erwartet[4].first, (std::vector<std::string>{"one", "two words"}));
    EXPECT_EQ(kommentare, erwartet);
    EXPECT_EQ(r->VonIdx, 2);
    EXPECT_EQ(r->BisIdx, 7);
    EXPECT_EQ(r->Ueberschrift, d.Ueberschrift);

    r->DateiName = tmp / "r2.txt";
    LogSpeichern(*r, nullptr);
    EXPECT_EQ(dztest::ReadFile(tmp / "r2.txt"), dztest::ReadFile(tmp / "r1.txt"));
}

// A log saved where its recordings are not (another folder, or links that
// never resolved) keeps every link's text, so saving loses no audio comment.
TEST(LogRoundTrip, AudioLinksSurviveASaveAwayFromTheirFiles)
{
    TTempOrdner tmp;
    std::filesystem::create_directories(tmp / "mit");
    std::filesystem::create_directories(tmp / "ohne");
    dztest::WriteFile(tmp / "mit/a.wav", "RIFF");
    dztest::WriteFile(tmp / "mit/log.txt", std::string(Kopf2) + Zeile(0, "1;2;Aa.wav") + Zeile(1, "1;2;Amissing.wav") +
                                           Zeile(2, "1;2;A../up.wav") + Zeile(3, "1;2;c41"));
    auto d = ReadVOKLog(tmp / "mit/log.txt", nullptr, nullptr);
    d->DateiName = tmp / "ohne/log.txt";
    LogSpeichern(*d, nullptr);
    auto r = ReadVOKLog(tmp / "ohne/log.txt", nullptr, nullptr);
    ASSERT_EQ(r->AudioLinks.size(), 3u);
    const char *const namen[] = {"a.wav", "missing.wav", "../up.wav"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r->AudioLinks[std::size_t(i)].Zeile, i);
        EXPECT_EQ(r->AudioLinks[std::size_t(i)].Name, namen[i]);
        EXPECT_EQ(r->AudioLinks[std::size_t(i)].Pfad, "");
    }
    ASSERT_EQ(r->Kommentare.size(), 1u);
    // Saved back into the recordings' folder, the one that is there plays again.
    r->DateiName = tmp / "mit/log.txt";
    LogSpeichern(*r, nullptr);
    auto z = ReadVOKLog(tmp / "mit/log.txt", nullptr, nullptr);
    ASSERT_EQ(z->AudioLinks.size(), 3u);
    EXPECT_EQ(z->AudioLinks[0].Pfad, tmp / "mit/a.wav");
    EXPECT_EQ(dztest::ReadFile(tmp / "mit/log.txt"), dztest::ReadFile(tmp / "ohne/log.txt"));
}

TEST(LogRoundTrip, OlderFilesKeepTheirMeaning)
{
    // Annotations glued together by older writers stay one row text, as before.
    TTempOrdner tmp;
    dztest::WriteFile(tmp / "x.wav", "RIFF");
    dztest::WriteFile(tmp / "old.txt", std::string(Kopf2) + Zeile(0, "1;2;E1Ax.wav") + Zeile(1, "1;2;Ax.wavc41") +
                                       Zeile(2, "1;2;c41c42") + Zeile(3, "1;2;#x;#+c41") + Zeile(4, "1;2;E3 a;#+Ax.wav"));
    auto d = ReadVOKLog(tmp / "old.txt", nullptr, nullptr);
    ASSERT_EQ(d->Zeilen(), 5);
    EXPECT_EQ(d->ZeilenTexte[0], "E1Ax.wav");
    ASSERT_EQ(d->AudioLinks.size(), 2u); // row 1 names "x.wavc41", which does not exist; row 4 names x.wav
    EXPECT_EQ(d->AudioLinks[0].Zeile, 1);
    EXPECT_EQ(d->AudioLinks[0].Name, "x.wavc41");
    EXPECT_EQ(d->AudioLinks[0].Pfad, "");
    EXPECT_EQ(d->AudioLinks[1].Zeile, 4);
    EXPECT_EQ(d->AudioLinks[1].Pfad, tmp / "x.wav");
    EXPECT_EQ(d->ZeilenTexte[4], "E3 a");
    ASSERT_EQ(d->Kommentare.size(), 1u); // row 3 begins with '#': ignored as a whole
    EXPECT_EQ(d->Kommentare[0].Zeilen, std::vector<std::string>{"A\x04"}); // "c4" is no hex pair: 0x04
}

namespace {

// Everything a read gives: the document in text form (sample bits
// included), the progress calls, or the error's kind and message.
std::string Ergebnis(const std::filesystem::path &datei, unsigned stuecke)
{
    std::string s;
    auto fort = [&](std::int64_t i, std::int64_t c) { s += "progress " + std::to_string(i) + " " + std::to_string(c) + "\n"; };
    try {
        auto d = ReadVOKLog(datei, nullptr, fort, stuecke);
        if (!d)
            return s + "no log";
        s += "rows " + std::to_string(d->Zeilen()) + " range " + std::to_string(d->VonIdx) + " " +
             std::to_string(d->BisIdx) + " title " + d->Ueberschrift + "\n";
        for (std::size_t i = 0; i < d->Zeiten.size(); ++i) {
            char buf[40];
            std::uint64_t u;
            std::memcpy(&u, &d->Zeiten[i], sizeof u);
            std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(u));
            s += buf;
            for (const auto &k : d->Kanaele) {
                std::uint32_t f;
                std::memcpy(&f, &k->Messwerte[i], sizeof f);
                std::snprintf(buf, sizeof buf, " %08x/%d", f, k->GueltigFlags[i]);
                s += buf;
            }
            s += " " + d->ZeilenTexte.at(i) + "\n";
        }
        for (const auto &k : d->Kanaele)
            s += "channel " + k->AsString() + "\n";
        for (const auto &c : d->Kommentare)
            s += "comment " + std::to_string(c.Position) + " " + KommentarText(c.Zeilen) + "\n";
        for (const auto &a : d->AudioLinks)
            s += "audio " + std::to_string(a.Zeile) + " " + a.Name + "\n";
        if (const auto &st = d->LeseStopp)
            s += "stopped " + std::to_string(st->Zeile) + " " + std::to_string(st->Grund) + " " +
                 std::to_string(st->ZeilenDanach) + "\n";
    } catch (const rtl::EConvertError &e) {
        s += "EConvertError " + e.Message();
    } catch (const rtl::ERangeError &e) {
        s += "ERangeError " + e.Message();
    } catch (const rtl::Exception &e) {
        s += "Exception " + e.Message();
    }
    return s;
}

} // namespace

// Reading in pieces side by side gives what reading from the start gives:
// generated logs with damage of every kind, often right at a border between
// pieces, read whole and in 2, 3, 5 and 8 pieces.
TEST(ReadVOKLog, PiecesReadSideBySideGiveTheSameLog)
{
    TTempOrdner tmp(SchnellerBasisOrdner());
    dztest::WriteFile(tmp / "a.wav", "RIFF");
    std::mt19937 gen(5);
    auto zahl = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    auto datenzeile = [&](int zehntel, const char *ende) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%02d.02.2024 %02d:%02d:%02d,%d;%d,%d;%d;", 1 + zehntel / 864000,
                      zehntel / 36000 % 24, zehntel / 600 % 60, zehntel / 10 % 60, zehntel % 10, zahl(500), zahl(100),
                      zahl(9) - 4);
        return std::string(buf) + (zahl(4) == 0 ? "E1" : zahl(6) == 0 ? "c41;#+Aa.wav" : zahl(8) == 0 ? "1e999;" : "") + ende;
    };
    // Lines that end the reading, raise, or change it on the way.
    const std::vector<std::string> schaeden = {
        "",  " 01.02.2024 10:00:00,0;1;2;", "0x.02.2024 10:00:00,0;1;2;", "01.02.2024 1x:00:00,0;1;2;",
        "01.02.2024 10:00;1;2;", "01.01.2023 10:00:00,0;1;2;", "01.02.2027 10:00:00,0;1;2;", "01.02.2024 10:00:00,0;1",
        "#C1 K,K,3,5", "#Cx", "#R2 900", "#R 1 3", "#Rx y", "#Ttitle,two", "#X", "#", "#C0 a,b,x,1",
        "01.02.2024 10:00:00,0;" + std::string(300, '9') + ";2;", "01.02.2024 10:00:00,0;1;2;c" + std::string(70000, '4')};
    for (int log = 0; log < 250; ++log) {
        const bool lang = log % 50 == 0; // enough rows for progress calls
        const int zeilen = lang ? 12000 + zahl(3000) : 1 + zahl(60);
        std::string text = zahl(5) == 0 ? "\xEF\xBB\xBF" : "";
        text += "EEr Date;\"X\";\"Y\";User\r\n";
        const int schaden = zahl(zeilen + 5), zweiter = zahl(3) == 0 ? zahl(zeilen + 5) : -1;
        int t = zahl(1000);
        for (int z = 0; z < zeilen; ++z) {
            if (z == schaden || z == zweiter)
                text += schaeden[static_cast<std::size_t>(zahl(static_cast<int>(schaeden.size())))] + "\r\n";
            t += 1 + zahl(20);
            text += datenzeile(t, zahl(7) == 0 ? "\n" : "\r\n");
        }
        const int schluss = zahl(4);
        if (schluss == 1)
            text += "#R3 " + std::to_string(zeilen + zahl(40)) + "\r\n#Tend";
        else if (schluss == 2)
            text.resize(text.size() - 1 - static_cast<std::size_t>(zahl(20))); // cut in a line
        else if (schluss == 3)
            text += "01.02.2024 23:00:00,0;1;2;\r";
        const std::filesystem::path datei = tmp / ("log" + std::to_string(log) + ".txt");
        dztest::WriteFile(datei, text);
        const std::string eins = Ergebnis(datei, 1);
        for (unsigned stuecke : {2u, 3u, 5u, 8u})
            ASSERT_EQ(Ergebnis(datei, stuecke), eins) << "log " << log << ", " << stuecke << " pieces";
    }
}

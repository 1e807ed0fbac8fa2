// The value table: its rows from comments and audio comments, the four
// value kinds, the number texts, the field quoting and what it hands to a
// multipoint window.
#include "viewer/werttabelle.h"

#include "app/translateu.h"
#include "logdata/kanalu.h"
#include "rtl/datetime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace viewer;

namespace {

// One row per second from 2024-03-01 23:59:50 (row 10 is midnight), 20
// rows, all visible; X (V/m) and Y (mG) shown, Z hidden.
struct TLog {
    TLogDocument Doc;
    TWaveFileList Audio;

    TLog()
    {
        const rtl::TDateTime t0 = rtl::EncodeDateTime(2024, 3, 1, 23, 59, 50, 0);
        for (int i = 0; i < 20; ++i)
            Doc.Zeiten.push_back(t0 + i / rtl::SecsPerDay);
        for (auto [name, einheit] : {std::pair{"X", 'E'}, {"Y", 'b'}, {"Z", 'E'}}) {
            auto k = std::make_unique<TKanal>(name, einheit);
            for (int i = 0; i < 20; ++i) {
                k->Messwerte.push_back(float(i));
                k->GueltigFlags.push_back(0);
            }
            Doc.Kanaele.push_back(std::move(k));
        }
        Doc.Sichtbar[0] = Doc.Sichtbar[1] = true;
        Doc.VonIdx = 0;
        Doc.BisIdx = 19;
    }
    void Werte(int Kanal, int Ab, std::vector<float> v)
    {
        for (std::size_t i = 0; i < v.size(); ++i)
            Doc.Kanaele[std::size_t(Kanal)]->Messwerte[std::size_t(Ab) + i] = v[i];
    }
    // An audio comment from row a to row e (seconds), without samples.
    void AudioKommentar(const std::string &Pfad, double a, double e)
    {
        auto w = std::make_unique<TWaveFile>(Doc.Zeiten[0] + a / rtl::SecsPerDay, Pfad,
                                             TRIFFchunk::FromBytes(std::string("RIFF\x04\0\0\0WAVE", 12)));
        w->Ende = Doc.Zeiten[0] + e / rtl::SecsPerDay;
        Audio.push_back(std::move(w));
    }
};

TWerttabEinstellungen Ab(double Verzoegerung, double Dauer, TWertArt Art = wt_maximum)
{
    TWerttabEinstellungen e;
    e.Verzoegerung = Verzoegerung;
    e.Dauer = Dauer;
    e.WertArt = Art;
    e.Dezimal = '.';
    return e;
}

} // namespace

TEST(FtoStr, DecimalsByMagnitude)
{
    const struct {
        double x;
        char c;
        const char *text;
    } faelle[] = {
        {0.05, ',', "0,05000"}, {123.456, ',', "123,5"}, {-2, ',', "-2,00000"}, {-250, '.', "-250.00000"},
        {0.1, '.', "0.1000"},   {0.99, '.', "0.9900"},   {1, '.', "1.000"},     {9.9996, '.', "10.000"},
        {10, '.', "10.00"},     {99.5, '.', "99.50"},    {100, '.', "100.0"},   {1234567.25, ',', "1234567,2"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(FtoStr(f.x, f.c), f.text) << f.x;
}

TEST(SchreibeWerte, ValueKindsSignsAndTies)
{
    // A comment at row 4; the row covers rows 4..6 (no delay, 2 s).
    const struct {
        std::vector<float> werte;
        TWertArt art;
        double erwartet;
    } faelle[] = {
        {{3, -5, 5}, wt_maximum, 5},    // the later of equal magnitudes
        {{3, 5, -5}, wt_maximum, -5},   // the sign stays
        {{-7, 2, 3}, wt_maximum, -7},
        {{3, -1, 1}, wt_minimum, 1},    // the later of equal magnitudes
        {{3, 1, -1}, wt_minimum, -1},
        {{-0.5f, 2, 4}, wt_minimum, -0.5},
        {{1, 2, 6}, wt_mittelwert, 3},
        {{-1, -2, 0}, wt_mittelwert, -1},
        {{8, 9, 10}, wt_moment, 8},     // the first sample, however long the row
        {{0, 0, 0}, wt_maximum, 0},
    };
    for (const auto &f : faelle) {
        TLog l;
        l.Werte(0, 4, f.werte);
        l.Doc.NeuerKommentar("p", 4);
        const TWertTabelle t = SchreibeWerte(l.Doc, l.Audio, Ab(0, 2, f.art));
        ASSERT_EQ(t.Zeilen.size(), 1u);
        EXPECT_EQ(t.Zeilen[0].From, 4);
        EXPECT_EQ(t.Zeilen[0].To, f.art == wt_moment ? 4 : 6) << "the duration counts only for the other kinds";
        EXPECT_DOUBLE_EQ(t.Werte[0][0], f.erwartet) << f.werte[0] << " " << f.werte[1] << " " << f.werte[2];
    }
}

TEST(SchreibeWerte, RowsFromTheCommentsInView)
{
    TLog l;
    l.Doc.VonIdx = 2;
    l.Doc.BisIdx = 15;
    l.Doc.NeuerKommentar("before", 1);
    l.Doc.NeuerKommentar("c646F6F72206F70656E", 12); // "door open"
    l.Doc.NeuerKommentar("first", 2);
    l.Doc.NeuerKommentar("", 8);                      // deleted
    l.Doc.NeuerKommentar("after", 16);
    l.Doc.NeuerKommentar("Clast,\"row 15\"", 15);    // the comma form: its lines
    // The defaults: from 3 s before the comment to 0.1 s before it, kept
    // inside the visible range.
    TWerttabEinstellungen e;
    const TWertTabelle t = SchreibeWerte(l.Doc, l.Audio, e);
    ASSERT_EQ(t.Zeilen.size(), 3u);
    EXPECT_EQ(t.Zeilen[0].Text, "door open");
    EXPECT_EQ(t.Zeilen[0].From, 9);
    EXPECT_EQ(t.Zeilen[0].To, 12);
    EXPECT_EQ(t.Zeilen[1].Text, "first");
    EXPECT_EQ(t.Zeilen[1].From, 2); // before the range: its first sample
    EXPECT_EQ(t.Zeilen[1].To, 2);
    EXPECT_EQ(t.Zeilen[2].From, 12);
    EXPECT_EQ(t.Zeilen[2].Text, "last row 15");
    EXPECT_EQ(t.Kanaele, (std::vector<int>{0, 1}));
    // Maximum over rows 9..12 of X (= the row number), and the single sample 2.
    EXPECT_DOUBLE_EQ(t.Werte[0][0], 12);
    EXPECT_DOUBLE_EQ(t.Werte[1][1], 2);

    // A delay beyond the range keeps to its last sample.
    const TWertTabelle s = SchreibeWerte(l.Doc, l.Audio, Ab(50, 1));
    EXPECT_EQ(s.Zeilen[0].From, 15);
    EXPECT_EQ(s.Zeilen[0].To, 15);

    // Nothing chosen: no rows and no text; nothing in view: the header only.
    e.Zeitpunkt = zp_keiner;
    EXPECT_EQ(SchreibeWerte(l.Doc, l.Audio, e).Text, "");
    l.Doc.VonIdx = 16;
    l.Doc.BisIdx = 19;
    l.Doc.Kommentare.clear();
    e.Zeitpunkt = zp_kommentar;
    const TWertTabelle leer = SchreibeWerte(l.Doc, l.Audio, e);
    EXPECT_TRUE(leer.Zeilen.empty());
    EXPECT_EQ(leer.Text, "\"Datum Uhrzeit\"\tX\tY");
}

TEST(SchreibeWerte, TextFieldsAndQuoting)
{
    TLog l;
    l.Doc.Kanaele[1] = std::make_unique<TKanal>("Y;2", 'b');
    l.Doc.Kanaele[1]->Messwerte.assign(20, 0.05f);
    l.Doc.Kanaele[1]->GueltigFlags.assign(20, 0);
    l.Doc.NeuerKommentar("door open", 10);  // midnight: the date alone
    l.Doc.NeuerKommentar("say \"hi\"", 14);
    l.Doc.NeuerKommentar("a,b", 4);
    const struct {
        TSpaltenTrenner trenner;
        char dezimal;
        const char *text;
    } faelle[] = {
        {st_tab, ',',
         "\"Datum Uhrzeit\"\tX\tY;2\n"
         "02.03.2024\t10,00\t0,05000\t\"door open\"\n"
         "\"02.03.2024 00:00:04\"\t14,00\t0,05000\t\"say \"\"hi\"\"\"\n"
         "\"01.03.2024 23:59:54\"\t4,000\t0,05000\ta,b"},
        {st_strichpunkt, '.',
         "\"Datum Uhrzeit\";X;\"Y;2\"\n"
         "02.03.2024;10.00;0.05000;\"door open\"\n"
         "\"02.03.2024 00:00:04\";14.00;0.05000;\"say \"\"hi\"\"\"\n"
         "\"01.03.2024 23:59:54\";4.000;0.05000;a,b"},
        {st_komma, ',',
         "\"Datum Uhrzeit\",X,Y;2\n"
         "02.03.2024,\"10,00\",\"0,05000\",\"door open\"\n"
         "\"02.03.2024 00:00:04\",\"14,00\",\"0,05000\",\"say \"\"hi\"\"\"\n"
         "\"01.03.2024 23:59:54\",\"4,000\",\"0,05000\",\"a,b\""},
    };
    for (const auto &f : faelle) {
        TWerttabEinstellungen e = Ab(0, 0, wt_moment);
        e.Trenner = f.trenner;
        e.Dezimal = f.dezimal;
        EXPECT_EQ(SchreibeWerte(l.Doc, l.Audio, e).Text, f.text);
    }
}

TEST(SchreibeWerte, RowsFromAudioComments)
{
    TLog l;
    l.Doc.VonIdx = 5;
    l.Doc.BisIdx = 12;
    l.AudioKommentar("/logs/a.wav", 2, 6);   // overlaps the start of the view
    l.AudioKommentar("/logs/b.wav", 0, 4);   // ends before it
    l.AudioKommentar("/logs/c.wav", 9, 15);  // runs past its end
    l.AudioKommentar("/logs/d.wav", 13, 14); // after it
    l.Doc.NeuerKommentar("one", 7);
    // Two audio comments against one comment in view: the audio start.
    EXPECT_EQ(ZeitpunktBeimZeigen(l.Doc, l.Audio), zp_audioanfang);
    const struct {
        TZeitpunktArt art;
        std::int32_t a, c; // the row of a.wav and of c.wav
    } faelle[] = {{zp_audioanfang, 5, 9}, {zp_audiomitte, 5, 12}, {zp_audioende, 6, 12}};
    for (const auto &f : faelle) {
        TWerttabEinstellungen e = Ab(0, 0, wt_moment);
        e.Zeitpunkt = f.art;
        const TWertTabelle t = SchreibeWerte(l.Doc, l.Audio, e);
        ASSERT_EQ(t.Zeilen.size(), 2u);
        EXPECT_EQ(t.Zeilen[0].Text, "a.wav");
        EXPECT_EQ(t.Zeilen[0].From, f.a) << f.art;
        EXPECT_EQ(t.Zeilen[1].Text, "c.wav");
        EXPECT_EQ(t.Zeilen[1].From, f.c) << f.art;
    }
    l.Doc.NeuerKommentar("two", 8);
    EXPECT_EQ(ZeitpunktBeimZeigen(l.Doc, l.Audio), zp_kommentar);
}

TEST(SchreibeWerte, HandedToAMultipointWindow)
{
    Language = l_en;
    EXPECT_EQ(WerteTitel(0), "Values");
    EXPECT_EQ(WerteTitel(1), "Values");
    EXPECT_EQ(WerteTitel(4), "4 Values");
    for (std::size_t n = 0; n <= 10; ++n)
        EXPECT_EQ(MehrpunktTauglich(n), n == 4 || n == 6 || n == 9) << n;

    TLog l;
    for (int p : {3, 6, 9, 12})
        l.Doc.NeuerKommentar("p", p);
    const TWertTabelle t = SchreibeWerte(l.Doc, l.Audio, Ab(0, 0, wt_moment));
    const auto d = MehrpunktDaten(l.Doc, t);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1]->Name, "Y");
    EXPECT_EQ(d[1]->Typ, 'b');
    EXPECT_EQ(d[1]->Anzahl, 4);
    for (int g = 1; g <= 3; ++g)
        EXPECT_DOUBLE_EQ(d[1]->GetGrenzwert(g), Grenzwert('b', g - 1));
    for (int p = 0; p < 4; ++p)
        EXPECT_DOUBLE_EQ(d[0]->Punkt(p), 3 + 3 * p);
}

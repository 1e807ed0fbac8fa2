// The statistics panel beside a compared channel: the second column holds the
// compared channel's own figures, row by row, and the ratio of the means
// closes the rows.
#include "viewer/histopaint.h"

#include "app/translateu.h"
#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "rtl/datetime.h"
#include "logdata/vergleich.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<TKanal> Kanal(const std::vector<double> &werte)
{
    auto k = std::make_unique<TKanal>("X", 'B');
    k->SetAnz(std::int64_t(werte.size()));
    for (std::size_t i = 0; i < werte.size(); ++i)
        k->SetWert(std::int64_t(i), werte[i]);
    k->Params.Von = 0;
    k->Params.Bis = k->Anz() - 1;
    k->MakeStats();
    return k;
}

} // namespace

TEST(PanelMitVergleich, SecondColumnIsTheComparedChannelsOwnFiguresAndTheRatioCloses)
{
    const auto a = Kanal({2, 4, 6, 8}), b = Kanal({1, 1, 2, 1});
    const auto leer = Kanal({});
    struct Fall {
        const char *name;
        const TKanal *v;
        const char *verhaeltnis;
    } faelle[] = {{"with samples", b.get(), "0.25"}, {"compared channel without samples", leer.get(), "-"}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const auto zeilen = viewer::PanelZeilenMitVergleich(*a, *f.v);
        const auto offen = viewer::PanelZeilen(*a), verglichen = viewer::PanelZeilen(*f.v);
        ASSERT_EQ(zeilen.size(), offen.size() + 1);
        for (std::size_t r = 0; r < offen.size(); ++r) {
            EXPECT_EQ(zeilen[r].Text, offen[r].first);
            EXPECT_EQ(zeilen[r].Wert, offen[r].second);
            // the compared channel's figure of the same row; none for a row
            // it lacks (another criterion kind), "-" without samples
            std::string soll;
            for (const auto &[text, wert] : verglichen)
                if (text == offen[r].first)
                    soll = f.v->Stats.Anzahl > 0 ? wert : "-";
            EXPECT_EQ(zeilen[r].Verglichen, soll) << offen[r].first;
        }
        EXPECT_EQ(zeilen.back().Text, TR(wVerhaeltnisMittel) + ":");
        EXPECT_EQ(zeilen.back().Wert, f.verhaeltnis); // means 1.25 over 5
        EXPECT_EQ(zeilen.back().Verglichen, "");
    }
    // the columns hold each channel's own figures: the means differ, and
    // every row of the open channel has a compared figure here
    const auto z = viewer::PanelZeilenMitVergleich(*a, *b);
    EXPECT_NE(z[2].Wert, z[2].Verglichen) << z[2].Text;
    for (std::size_t r = 0; r + 1 < z.size(); ++r)
        EXPECT_FALSE(z[r].Verglichen.empty()) << z[r].Text;
}

namespace {

// A log of channels (name, samples) with one row per second from t0.
std::unique_ptr<TLogDocument> Log(rtl::TDateTime t0, const std::vector<std::pair<std::string, std::vector<double>>> &Kanaele)
{
    auto d = std::make_unique<TLogDocument>();
    for (const auto &[name, werte] : Kanaele) {
        auto k = std::make_unique<TKanal>(name, 'B');
        k->SetAnz(std::int64_t(werte.size()));
        for (std::size_t i = 0; i < werte.size(); ++i)
            k->SetWert(std::int64_t(i), werte[i]);
        d->Kanaele.push_back(std::move(k));
    }
    for (std::size_t i = 0; i < Kanaele.front().second.size(); ++i)
        d->Zeiten.push_back(t0 + double(i) * rtl::OneSecond);
    d->VonIdx = 0;
    d->BisIdx = d->Zeilen() - 1;
    return d;
}

} // namespace

// The status line beside a compared log: a shown channel with a partner
// shows the partner's value at the compared row nearest to the pointer's
// time ("—" outside the compared log or for an invalid sample), an unpaired
// compared channel shown on its own follows in its own colour.
TEST(StatusFelder, BothValuesAtThePointerAndTheComparedChannelsShownOnTheirOwn)
{
    const rtl::TDateTime t0 = rtl::EncodeDateTime(2024, 2, 1, 10, 0, 0, 0);
    // open: X = 10, 11, ... and Y = 5, ten rows from 10:00:00; compared: X =
    // 100, 101, ... (its row 3 invalid) and R = 7, five rows from 10:00:01.6
    auto O = Log(t0, {{"X", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}}, {"Y", std::vector<double>(10, 5)}});
    O->Sichtbar[0] = O->Sichtbar[1] = true;
    auto L = Log(t0 + 1.6 * rtl::OneSecond, {{"X", {100, 101, 102, 103, 104}}, {"R", std::vector<double>(5, 7)}});
    L->Kanaele[0]->SetGueltig(3, 1);
    TVergleich uhr(std::move(L), au_uhr, *O);
    struct Fall {
        int Zeiger;
        const char *X; // the field of X
    };
    const Fall faelle[] = {
        {0, "X: 10.0nT | \u2014"},  // before the compared log begins
        {2, "X: 12.0nT | 100nT"},    // 10:00:02 is nearest to 10:00:01.6
        {4, "X: 14.0nT | 102nT"},    // 10:00:04: 10:00:03.6
        {5, "X: 15.0nT | \u2014"},  // 10:00:04.6: an invalid sample
        {9, "X: 19.0nT | \u2014"},  // after it ends (10:00:05.6)
    };
    for (const Fall &f : faelle) {
        O->ZeigerPos = f.Zeiger;
        const auto felder = viewer::StatusFelder(*O, &uhr);
        ASSERT_EQ(felder.size(), 2u) << f.Zeiger;
        EXPECT_EQ(felder[0].Text, f.X);
        EXPECT_EQ(felder[0].Kanal, O->Kanaele[0].get());
        EXPECT_EQ(felder[1].Text, "Y: 5.00nT") << "no partner: one value";
        EXPECT_EQ(viewer::StatusFelder(*O)[0].Text, std::string(f.X).substr(0, std::string(f.X).find(" |")))
            << "without the comparison one value";
    }
    // R shown on its own: its field follows, in its own colour
    ASSERT_TRUE(uhr.ZeigeEinzeln(1, true));
    O->ZeigerPos = 2;
    const auto felder = viewer::StatusFelder(*O, &uhr);
    ASSERT_EQ(felder.size(), 3u);
    EXPECT_EQ(felder[2].Text, "| R: 7.00nT");
    EXPECT_EQ(felder[2].Kanal, &uhr.Kanal(1));
    // no pointer on a row: no fields
    O->ZeigerPos = -1;
    EXPECT_TRUE(viewer::StatusFelder(*O, &uhr).empty());
}

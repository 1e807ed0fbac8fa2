// The statistics panel beside a compared channel: the second column holds the
// compared channel's own figures, row by row, and the ratio of the means
// closes the rows.
#include "viewer/histopaint.h"

#include "app/translateu.h"
#include "logdata/kanalu.h"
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

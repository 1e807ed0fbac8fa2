#include "viewer/viewerdoc.h"

#include "app/translateu.h"

#include <gtest/gtest.h>

using namespace viewer;

namespace {

std::unique_ptr<TLogDocument> Doc(int kanaele, int zeilen)
{
    auto d = std::make_unique<TLogDocument>();
    for (int k = 0; k < kanaele; ++k) {
        d->Kanaele.push_back(std::make_unique<TKanal>("K" + std::to_string(k), 'B'));
        d->Kanaele.back()->SetAnz(zeilen);
    }
    for (int i = 0; i < zeilen; ++i)
        d->Zeiten.push_back(45000 + i / 864000.0);
    d->ZeilenTexte.resize(std::size_t(zeilen));
    d->VonIdx = 0;
    d->BisIdx = zeilen - 1;
    return d;
}

TEST(FindeZeit, NearestRowTiesGoToTheLowerRow)
{
    const std::vector<double> z = {0, 10, 20};
    const struct { double t; int first, last, row; } cases[] = {
        {15, 0, 2, 1}, {16, 0, 2, 2}, {14, 0, 2, 1}, {-5, 0, 2, 0}, {99, 0, 2, 2},
        {10, 0, 2, 1}, {5, 0, 1, 0},  {20, 1, 1, 1}, {0, 2, 1, -1}, {0, -1, 2, -1}, {0, 0, 3, -1},
    };
    for (auto c : cases)
        EXPECT_EQ(FindeZeit(z, c.t, c.first, c.last), c.row) << c.t << " " << c.first << ".." << c.last;
    std::vector<double> viele;
    for (int i = 0; i < 1000; ++i)
        viele.push_back(i * 2.0);
    EXPECT_EQ(FindeZeit(viele, 777.2, 0, 999), 389);
    EXPECT_EQ(FindeZeit(viele, 777.0, 0, 999), 388); // a tie between 776 and 778
}

TEST(KanalBaum, SummedChannelComesFirstWithItsPartsBelow)
{
    auto d = Doc(4, 10);
    d->Kanaele[3]->AddUnterkanal(d->Kanaele[0].get());
    d->Kanaele[3]->AddUnterkanal(d->Kanaele[1].get());
    d->Sichtbar[0] = true;
    d->AktKanal = 2;
    const auto baum = KanalBaum(*d);
    ASSERT_EQ(baum.size(), 4u);
    EXPECT_EQ(baum[0].Kanal, 3);
    EXPECT_EQ(baum[0].Eltern, -1);
    EXPECT_EQ(baum[1].Kanal, 0);
    EXPECT_EQ(baum[1].Eltern, 0);
    EXPECT_TRUE(baum[1].Offen);
    EXPECT_EQ(baum[2].Kanal, 1);
    EXPECT_EQ(baum[2].Eltern, 0);
    EXPECT_FALSE(baum[2].Offen);
    EXPECT_EQ(baum[3].Kanal, 2);
    EXPECT_EQ(baum[3].Eltern, -1);
    EXPECT_TRUE(baum[3].Offen); // selected
    EXPECT_FALSE(baum[0].Offen);
}

TEST(MakeStats, ComputesTheVisibleRangeOfTheRightChannels)
{
    auto d = Doc(3, 1000);
    for (int i = 0; i < 1000; ++i)
        for (auto &k : d->Kanaele)
            k->SetWert(i, i);
    d->Sichtbar[1] = true;
    d->VonIdx = 100;
    d->BisIdx = 300;
    MakeStats(*d, false, 1432);
    const TKanal &k1 = *d->Kanaele[1];
    EXPECT_TRUE(k1.StatsOK());
    EXPECT_EQ(k1.Params.Spalten, 200); // at most the number of samples
    EXPECT_EQ(k1.Stats.Anzahl, 201);
    EXPECT_DOUBLE_EQ(k1.Stats.MinWert, 100);
    EXPECT_DOUBLE_EQ(k1.Stats.MaxWert, 300);
    EXPECT_NEAR(k1.Intervall, 1 / 864000.0, 1e-13);
    EXPECT_FALSE(d->Kanaele[0]->StatsOK()); // hidden: left alone
    MakeStats(*d, true, 150);
    EXPECT_TRUE(d->Kanaele[0]->StatsOK());
    EXPECT_EQ(d->Kanaele[0]->Params.Spalten, 150);
    // an invalid range changes nothing
    d->VonIdx = 500;
    d->BisIdx = 2000;
    MakeStats(*d, true, 150);
    EXPECT_EQ(d->Kanaele[0]->Params.Von, 100);
}

TEST(KanalMenue, FollowsTheUnit)
{
    const struct { char u; bool tg, hf, ke, uw; } cases[] = {
        {'B', true, false, true, false}, {'b', true, false, true, false}, {'U', false, true, false, false},
        {'u', false, true, false, false}, {'P', false, false, true, true}, {'E', false, false, true, false},
    };
    for (auto c : cases) {
        const TKanalMenue m = KanalMenueFuer(c.u);
        EXPECT_EQ(m.TeslaGausSichtbar, c.tg) << c.u;
        EXPECT_EQ(m.HFumrechnenSichtbar, c.hf) << c.u;
        EXPECT_EQ(m.KEinheitSichtbar, c.ke) << c.u;
        EXPECT_EQ(m.UWzuMVmAktiv, c.uw) << c.u;
    }
}

TEST(FensterTitel, NamesTheFileAndThePeakMode)
{
    TLogDocument d;
    d.DateiName = "/x/log.txt";
    EXPECT_EQ(FensterTitel(d), "VOK: /x/log.txt");
    d.WertModus = wm_peak;
    EXPECT_EQ(FensterTitel(d), "VOK: /x/log.txt (" + TR(wspitzenwert) + ")");
}

} // namespace

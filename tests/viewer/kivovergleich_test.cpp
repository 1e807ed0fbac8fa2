// The viewer window's comparison with a second log: drawn where the model
// places it, listed in the tree, removed again; never a change of the log.
#include "viewerfixture.h"

#include "common/testfiles.h"
#include "gfx/tcanvas.h"
#include "logdata/vergleich.h"
#include "rtl/fileutils.h"
#include "viewer/neupaintboxu.h"

#include <QImage>

#include <cmath>

namespace {

// The compared log: K0 (nT) at Wert on every row, and K7, which the open log
// lacks; Zeilen rows every 0.1 s from 10:00:Sekunde.
std::string VergleichsLog(const fs::path &p, int Sekunde, int Zeilen, double Wert)
{
    std::string s = "BBr Date;\"K0\";\"K7\";User\r\n";
    for (int i = 0; i < Zeilen; ++i) {
        char buf[96];
        const int t = Sekunde * 10 + i;
        std::snprintf(buf, sizeof buf, "01.02.2024 10:%02d:%02d,%d00;%d,0;3,0;\r\n", t / 600 % 60, t / 10 % 60, t % 10,
                      int(Wert));
        s += buf;
    }
    std::ofstream(p, std::ios::binary) << s;
    return p.string();
}

// The columns x0..x1 (every other one) that hold the colour within a row of y.
int Treffer(const QImage &img, int x0, int x1, int y, gfx::TColor farbe, int &spalten)
{
    const QRgb soll = gfx::ToQColor(farbe).rgb();
    int n = 0;
    spalten = 0;
    for (int x = std::max(x0, 0); x <= x1 && x < img.width(); x += 2, ++spalten)
        for (int dy = -1; dy <= 1; ++dy)
            if (y + dy >= 0 && y + dy < img.height() && img.pixel(x, y + dy) == soll) {
                ++n;
                break;
            }
    return n;
}

} // namespace

TEST_F(Viewer, ComparedCurveIsDrawnWhereTheModelPlacesItAndRemovedAgain)
{
    // open: 600 rows from 10:00:00 (K0 between 0.5 and 6.5); compared: K0 at
    // 40 from 10:00:20 to 10:00:39.9
    const std::string a = Log("a.txt", 2, 600);
    form->Oeffnen(a);
    ASSERT_TRUE(form->A_SaveExecute());
    const std::string vorher = dztest::ReadFile(a);
    const std::string b = VergleichsLog(dir / "b.txt", 20, 200, 40);
    Zeichnen();
    const QImage ohne = form->GraphPaintbox->Bitmap.copy();
    const std::string titel = Titel();

    fragen->datei = b;
    fragen->ausrichtung = au_uhr;
    form->A_Vergleichen->trigger();
    ASSERT_NE(form->Doc.Vergleich(), nullptr) << (fragen->meldungen.empty() ? "" : fragen->meldungen.back());
    EXPECT_EQ(fragen->ausrichtungGezeigt, std::vector<TAusrichtung>{au_uhr});
    // no change of the log: no mark, nothing to undo
    EXPECT_FALSE(form->Doc.Log().Geaendert);
    EXPECT_FALSE(form->Doc.KannUndo());
    EXPECT_FALSE(form->A_Undo->isEnabled());
    EXPECT_EQ(Titel(), titel);
    EXPECT_TRUE(form->A_VergleichEntfernen->isEnabled());

    Zeichnen();
    const QImage mit = form->GraphPaintbox->Bitmap.copy();
    // where the model puts the compared rows: x by their times on the open
    // axis, y by the value on the axis of this paint
    const TLogDocument &log = form->Doc.Log();
    const TVergleich &v = *form->Doc.Vergleich();
    const double t0 = log.Zeiten[std::size_t(log.VonIdx)], t1 = log.Zeiten[std::size_t(log.BisIdx)];
    const TZeilenBereich r = v.Zeilen(t0, t1);
    ASSERT_EQ(r.Von, 0);
    ASSERT_EQ(r.Bis, 199);
    const int W = mit.width(), H = mit.height();
    const auto zuX = [&](int i) { return int(std::lround((v.Log().Zeiten[std::size_t(i)] + v.Versatz() - t0) / (t1 - t0) * W)); };
    const int x0 = zuX(r.Von), x1 = zuX(r.Bis);
    EXPECT_NEAR(x0, W * 200 / 599, 2);
    const double yMax = form->LetztesBild.YMax;
    ASSERT_GT(yMax, 40);
    const int y = H - int(std::lround(40 / yMax * H));
    const gfx::TColor farbe = log.Kanaele[0]->Farbe;
    EXPECT_EQ(v.Kanal(0).Farbe, farbe) << "in its partner's colour";
    int spalten = 0;
    const int innen = Treffer(mit, x0 + 4, x1 - 4, y, farbe, spalten);
    // a dashed line: most of its columns, not all
    EXPECT_GT(innen, spalten / 2) << "the compared curve at its value";
    EXPECT_LT(innen, spalten) << "dashed";
    int s2 = 0;
    EXPECT_EQ(Treffer(mit, 0, x0 - 4, y, farbe, s2), 0) << "nothing before the compared log begins";
    EXPECT_EQ(Treffer(mit, x1 + 4, W - 1, y, farbe, s2), 0) << "nothing after it ends";
    EXPECT_EQ(Treffer(ohne, x0 + 4, x1 - 4, y, farbe, s2), 0);

    // the unpaired channel K7 under the "Comparison" node, shown when ticked
    QTreeWidgetItem *k7 = nullptr;
    for (QTreeWidgetItemIterator i(form->ChannelTree); *i; ++i)
        if ((*i)->text(0).startsWith("K7"))
            k7 = *i;
    ASSERT_NE(k7, nullptr);
    ASSERT_NE(k7->parent(), nullptr);
    EXPECT_TRUE(k7->parent()->text(0).contains("b.txt"));
    k7->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(form->Doc.Vergleich()->ZeigtEinzeln(1));
    EXPECT_FALSE(form->Doc.KannUndo());

    // saving writes the open log only, as before
    ASSERT_TRUE(form->A_SaveExecute());
    EXPECT_EQ(dztest::ReadFile(a), vorher);

    form->A_VergleichEntfernen->trigger();
    EXPECT_EQ(form->Doc.Vergleich(), nullptr);
    EXPECT_FALSE(form->A_VergleichEntfernen->isEnabled());
    Zeichnen();
    EXPECT_EQ(Treffer(form->GraphPaintbox->Bitmap, x0 + 4, x1 - 4, y, farbe, s2), 0) << "removed";
    EXPECT_TRUE(form->GraphPaintbox->Bitmap == ohne) << "the graph as it was without the comparison";
    for (QTreeWidgetItemIterator i(form->ChannelTree); *i; ++i)
        EXPECT_FALSE((*i)->text(0).startsWith("K7"));
    EXPECT_FALSE(form->Doc.KannUndo());
    EXPECT_FALSE(form->Doc.Log().Geaendert);
}

// A file that is no log, a log without a matching channel or without a shared
// time: a message each, and the comparison in place stays as it was.
TEST_F(Viewer, ACompareThatFailsChangesNothing)
{
    form->Oeffnen(Log("a.txt", 2, 600));
    form->Vergleichen(VergleichsLog(dir / "b.txt", 20, 200, 40), au_uhr);
    ASSERT_NE(form->Doc.Vergleich(), nullptr);
    const TVergleich *vorher = form->Doc.Vergleich();
    {
        std::ofstream(dir / "kein.txt") << "just a line\r\n";
        std::ofstream(dir / "fremd.txt") << "Er Date;\"Q\";User\r\n01.02.2024 10:00:00,000;1,0;\r\n";
    }
    const std::string spaeter = VergleichsLog(dir / "spaet.txt", 59 * 60 + 0, 5, 1); // 10:59:00, after a ends
    struct Fall {
        std::string datei;
        TAusrichtung a;
        TWord meldung;
    } faelle[] = {
        {(dir / "kein.txt").string(), au_uhr, wungueltigedatei},
        {(dir / "fremd.txt").string(), au_uhr, wVergleichKeinKanal},
        {spaeter, au_uhr, wVergleichKeineUeberlappung},
    };
    for (const Fall &f : faelle) {
        fragen->meldungen.clear();
        form->Vergleichen(f.datei, f.a);
        ASSERT_EQ(fragen->meldungen.size(), 1u) << f.datei;
        EXPECT_NE(fragen->meldungen[0].find(TR(f.meldung)), std::string::npos) << fragen->meldungen[0];
        EXPECT_EQ(form->Doc.Vergleich(), vorher) << f.datei;
    }
    // the same late log under "start" lies over the open one
    form->Vergleichen(spaeter, au_start);
    ASSERT_NE(form->Doc.Vergleich(), nullptr);
    EXPECT_EQ(form->Doc.Vergleich()->Ausrichtung(), au_start);
    // changing back to clock has no shared time: refused, start stays
    fragen->ausrichtung = au_uhr;
    fragen->meldungen.clear();
    form->A_VergleichAusrichtung->trigger();
    EXPECT_EQ(form->Doc.Vergleich()->Ausrichtung(), au_start);
    ASSERT_EQ(fragen->meldungen.size(), 1u);
    EXPECT_FALSE(form->Doc.Log().Geaendert);
}

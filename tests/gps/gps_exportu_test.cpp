// The KML export dialog: its lists and what the getters hand out, the
// proposed time shift, and the preview that shows where the log covers the
// track.
#include "gps/gps_exportu.h"

#include "app/translateu.h"
#include "gfx/tcanvas.h"
#include "gps/gpsvorschau.h"

#include "common/qttestapp.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

constexpr double Sek = 1 / rtl::SecsPerDay;

class ExportDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dztest::QtTestApp<QApplication>(); }
    // A walk from south-west to north-east: five fixes ten seconds apart
    // from 08:00:00 on the GPS clock.
    void SetUp() override
    {
        Language = l_en;
        for (int i = 0; i < 5; ++i)
            Pos.AddPos(48 + 0.001 * i, 11 + 0.002 * i, T0 + 10 * i * Sek);
    }
    const rtl::TDateTime T0 = rtl::EncodeDateTime(2024, 3, 1, 8, 0, 0, 0);
    TPosDaten Pos{"walk.txt"};
};

// The colours around a point of the picture (a line need not hit the pixel).
std::vector<gfx::TColor> Umgebung(const QImage &Bild, int x, int y)
{
    std::vector<gfx::TColor> r;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            r.push_back(gfx::FromQRgb(Bild.pixel(x + dx, y + dy)));
    return r;
}

bool Enthaelt(const std::vector<gfx::TColor> &v, gfx::TColor c) { return std::find(v.begin(), v.end(), c) != v.end(); }

} // namespace

TEST_F(ExportDialog, ListsAndTheirValues)
{
    TGPS_ExportF d;
    d.Setze({&Pos, {}, "/data/walk.kml", T0, T0});
    EXPECT_EQ(d.windowTitle().toStdString(), TR(wKMLerzeugen));
    EXPECT_EQ(d.GetDateiName(), "/data/walk.kml");
    // The defaults: 1 m, all channels, 0.1 s, maximum.
    EXPECT_EQ(d.GetSkalierung(), 1);
    EXPECT_TRUE(d.GetAlleKanaele());
    EXPECT_DOUBLE_EQ(d.GetZeitschritt(), 0.1 * Sek);
    EXPECT_EQ(d.GetWertAuswahl(), wa_max);
    EXPECT_EQ(d.ZeitschrittCombo->currentText(), "0,1s");

    const double skalen[] = {0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
    ASSERT_EQ(d.SkalierungBox->count(), 9);
    for (int i = 0; i < 9; ++i) {
        d.SkalierungBox->setCurrentIndex(i);
        EXPECT_DOUBLE_EQ(d.GetSkalierung(), skalen[i]) << d.SkalierungBox->currentText().toStdString();
    }
    const double schritte[] = {10 * Sek, 1 * Sek, 0.1 * Sek};
    for (int i = 0; i < 3; ++i) {
        d.ZeitschrittCombo->setCurrentIndex(i);
        EXPECT_DOUBLE_EQ(d.GetZeitschritt(), schritte[i]);
    }
    const TWertAuswahl arten[] = {wa_min, wa_max, wa_avg};
    for (int i = 0; i < 3; ++i) {
        d.MinMaxCombo->setCurrentIndex(i);
        EXPECT_EQ(d.GetWertAuswahl(), arten[i]);
    }
    d.allekanCombo->setCurrentIndex(1);
    EXPECT_FALSE(d.GetAlleKanaele());
    EXPECT_EQ(d.allekanCombo->currentText().toStdString(), TR(wAusgewaehlte));

    // Without a selection: 1 m, 0.1 s, maximum.
    for (QComboBox *c : {d.SkalierungBox, d.ZeitschrittCombo, d.MinMaxCombo})
        c->setCurrentIndex(-1);
    EXPECT_EQ(d.GetSkalierung(), 1);
    EXPECT_DOUBLE_EQ(d.GetZeitschritt(), 0.1 * Sek);
    EXPECT_EQ(d.GetWertAuswahl(), wa_max);

    // The shift field: seconds with one decimal, within a million.
    d.Zeitverschiebungedit->setValue(-12.24);
    EXPECT_DOUBLE_EQ(d.GetZeitverschiebung(), -12.2 * Sek);
    d.Zeitverschiebungedit->setValue(5e6);
    EXPECT_DOUBLE_EQ(d.GetZeitverschiebung(), 1e6 * Sek);
    const TKMLOptionen o = d.Optionen();
    EXPECT_FALSE(o.AlleKanaele);
    EXPECT_DOUBLE_EQ(o.Zeitverschiebung, 1e6 * Sek);
}

TEST_F(ExportDialog, ShiftProposedOnShow)
{
    struct Fall {
        std::vector<rtl::TDateTime> audio;
        bool wegpunkt;
        rtl::TDateTime logStart;
        double sekunden;
    } faelle[] = {
        {{}, false, T0 + 7205 * Sek, 7200},                   // two hours ahead
        {{}, false, T0 + 1200 * Sek, 0},                      // within an hour
        {{T0 + 3725 * Sek}, true, T0 + 7205 * Sek, 3705},     // audio against the waypoint
        {{T0 + 3725 * Sek}, false, T0 + 7205 * Sek, 7200},    // no waypoint
    };
    for (const Fall &f : faelle) {
        TPosDaten pos("walk.txt");
        for (const TGeoPos &p : Pos.Track)
            pos.AddPos(p.lat, p.lon, p.time);
        if (f.wegpunkt)
            pos.AddPosWPT(48, 11, T0 + 20 * Sek);
        TGPS_ExportF d;
        d.Setze({&pos, f.audio, "w.kml", f.logStart, f.logStart + 60 * Sek});
        d.show();
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(d.Zeitverschiebungedit->value(), f.sekunden);
        d.close();
    }
}

TEST_F(ExportDialog, PreviewShowsWhereTheLogCoversTheTrack)
{
    // The log runs from 09:00:15 to 09:00:30 on the meter's clock, an hour
    // ahead: with the proposed shift it covers the fixes at 20 and 30 s.
    TGPS_ExportF d;
    d.Setze({&Pos, {}, "w.kml", T0 + 3615 * Sek, T0 + 3630 * Sek});
    d.show();
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(d.Zeitverschiebungedit->value(), 3600);
    d.PaintBox1->setFixedSize(400, 300);
    QApplication::processEvents();

    // Fix i stands at (40 + 80 i, 270 - 60 i); the piece ending at fix i has
    // its middle 40 pixels left of it and 30 below.
    const auto farben = [&] {
        const QImage bild = d.PaintBox1->grab().toImage();
        std::vector<std::vector<gfx::TColor>> r;
        for (int i = 1; i <= 4; ++i)
            r.push_back(Umgebung(bild, 40 + 80 * i - 40, 270 - 60 * i + 30));
        return r;
    };
    auto f = farben();
    EXPECT_TRUE(Enthaelt(f[0], VorschauOhneDaten));
    EXPECT_TRUE(Enthaelt(f[1], VorschauMitDaten));
    EXPECT_TRUE(Enthaelt(f[2], VorschauMitDaten));
    EXPECT_TRUE(Enthaelt(f[3], VorschauOhneDaten));
    EXPECT_FALSE(Enthaelt(f[1], VorschauOhneDaten));

    // Another shift repaints: 3580 s puts the log on the fixes at 40 s only.
    d.Zeitverschiebungedit->setValue(3580);
    QApplication::processEvents();
    f = farben();
    EXPECT_TRUE(Enthaelt(f[1], VorschauOhneDaten));
    EXPECT_TRUE(Enthaelt(f[3], VorschauMitDaten));
    EXPECT_FALSE(Enthaelt(f[3], VorschauOhneDaten));

    // The legend: green above red at the top-left corner.
    const QImage bild = d.PaintBox1->grab().toImage();
    bool gruen = false, rot = false;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 60; ++x)
            gruen |= gfx::FromQRgb(bild.pixel(x, y)) == VorschauMitDaten;
    for (int y = 20; y < 38; ++y)
        for (int x = 0; x < 60; ++x)
            rot |= gfx::FromQRgb(bild.pixel(x, y)) == VorschauOhneDaten;
    EXPECT_TRUE(gruen);
    EXPECT_TRUE(rot);
}

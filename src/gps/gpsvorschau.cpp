/*
 * Draws the export preview: clears R to white, writes the two legend lines, then maps each track
 * fix linearly into the middle eight tenths of R and joins consecutive fixes with a two-pixel
 * line. Each piece is coloured by whether its end fix's time falls within the log's span moved
 * into GPS time.
 */
#include "gps/gpsvorschau.h"

#include "app/translateu.h"
#include "rtl/numfmt.h"

#include <algorithm>

void ZeichneGPSVorschau(gfx::TCanvas &C, const gfx::TRect &R, const TPosDaten &Pos, rtl::TDateTime ErsteZeit,
                        rtl::TDateTime LetzteZeit, double Zeitverschiebung)
{
    C.Brush.Style = gfx::bsSolid;
    C.Brush.Color = gfx::clWhite;
    C.FillRect(R);
    C.Brush.Style = gfx::bsClear;
    C.Font.Color = VorschauMitDaten;
    C.TextOut(R.Left, R.Top, TR(wmitdaten));
    C.Font.Color = VorschauOhneDaten;
    C.TextOut(R.Left, R.Top + 20, TR(wohnedaten));
    if (Pos.Track.empty())
        return;

    const double w = R.Right - R.Left, h = R.Bottom - R.Top;
    // The 0.001-degree floor keeps a track that never moves, or moves only along one axis, from
    // dividing by zero.
    const double latSpanne = std::max(Pos.MaxLat - Pos.MinLat, 0.001);
    const double lonSpanne = std::max(Pos.MaxLon - Pos.MinLon, 0.001);
    const auto punkt = [&](const TGeoPos &p) {
        // With w = 200, a fix at MinLon lands at Left + 20 and one at MaxLon at Left + 180.
        const double x = R.Left + w / 10 + (p.lon - Pos.MinLon) / lonSpanne * w * 8 / 10;
        // Latitude is measured down from MaxLat so that north is at the top.
        const double y = R.Top + h / 10 + (Pos.MaxLat - p.lat) / latSpanne * h * 8 / 10;
        return gfx::TPoint{int(rtl::RoundEven(x)), int(rtl::RoundEven(y))};
    };
    // Log times minus the shift are GPS times, the same scale as the fixes.
    const rtl::TDateTime von = ErsteZeit - Zeitverschiebung, bis = LetzteZeit - Zeitverschiebung;
    C.Pen.Style = gfx::psSolid;
    C.Pen.Width = 2;
    C.MoveTo(punkt(Pos.Track[0]));
    for (std::size_t i = 1; i < Pos.Track.size(); ++i) {
        const rtl::TDateTime t = Pos.Track[i].time;
        C.Pen.Color = t >= von && t <= bis ? VorschauMitDaten : VorschauOhneDaten;
        C.LineTo(punkt(Pos.Track[i]));
    }
}

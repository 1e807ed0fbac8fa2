/*
 * Draws a channel's side panel: statistics rows (optionally with a compared channel's figures in a
 * second column), a colour bar and a histogram whose columns are coloured by limit band. It also
 * draws a row of the channel tree and the status line's value fields. PanelZeilen makes
 * label/value pairs and PanelZeilenMitVergleich matches them with the partner's. PanelLage places
 * them, shortening labels with Gekuerzt, and both PaintHisto and the layout use the same
 * placement. StatusFelder builds the texts at the document's ZeigerPos, which StatusBoxPaint draws
 * as coloured boxes; everything reads the channels' Stats as already computed.
 */
#include "viewer/histopaint.h"

#include "app/translateu.h"
#include "logdata/logdocument.h"
#include "logdata/vergleich.h"
#include "logdata/voklogreader.h"
#include "rtl/numfmt.h"
#include "rtl/strutils.h"
#include "viewer/viewmath.h"

#include <algorithm>
#include <cmath>

namespace viewer {

using gfx::TColor;

TColor HistoFarbe(double v, char Einheit)
{
    // A first limit of zero or less means the unit has no limits, and every value gets 0xFF0000.
    if (Grenzwert(Einheit, 0) <= 0)
        return 0xFF0000;
    // |v| is compared with limits 0..2 in ascending order: with limits 1, 2, 3 a value of -1.5
    // falls below limit 1 and gets 0x00FFFF.
    const double a = std::fabs(v);
    if (a < Grenzwert(Einheit, 0))
        return 0x00FF00;
    if (a < Grenzwert(Einheit, 1))
        return 0x00FFFF;
    if (a < Grenzwert(Einheit, 2))
        return 0x0000FF;
    return 0xFF00FF;
}

std::string PanelZahl(const TKanal &K, double v)
{
    // Values in mG get three decimals, all others two.
    return rtl::Format(K.EinheitName() == "mG" ? "%0:0.3f" : "%0:0.2f", {v});
}

std::vector<std::pair<std::string, std::string>> PanelZeilen(const TKanal &K)
{
    const TKanalstats &S = K.Stats;
    auto f = [&](double v) { return PanelZahl(K, v) + " " + K.EinheitName(); };
    std::vector<std::pair<std::string, std::string>> z;
    z.emplace_back(TR(wminimum) + ":", f(S.MinWert));
    z.emplace_back(TR(wmaximum) + ":", f(S.MaxWert));
    z.emplace_back(TR(wmittelwert) + ":", f(S.Mittelwert));
    z.emplace_back(TR(wsabweichung) + ":", f(S.SAbweichung));
    std::string p95 = f(S.Perzentil95);
    // The error is shown only when it exceeds a tenth of the percentile: P95=5 with error 0.6
    // gives 6 > 5 and adds " (+-0.6)", while error 0.4 adds nothing.
    if (10 * S.Perzentil95Fehler > S.Perzentil95)
        p95 += " (+-" + rtl::Format("%0:0.1f", {S.Perzentil95Fehler}) + ")";
    z.emplace_back(TR(w95perzentil) + ":", p95);
    z.emplace_back(TR(wflankenrate) + ":", rtl::Format("%0:0.1f", {S.FlankenRate}) + " /h");
    // One row for the threshold kind; the relative rise has no unit. A kind not listed adds no
    // row.
    switch (K.Params.SchwellenArt) {
    case fs_absAnst: z.emplace_back(TR(wanstieg) + ":", f(K.Params.Schwelle)); break;
    case fs_relAnst: z.emplace_back(TR(wrelanstieg) + ":", rtl::Format("%0:0.1f", {K.Params.Schwelle})); break;
    case fs_steigung: z.emplace_back(TR(wsteigung) + ":", f(K.Params.Schwelle) + "/s"); break;
    case fs_schwelle: z.emplace_back(TR(wschwelle) + ":", f(K.Params.Schwelle)); break;
    }
    if (S.FlankenHoehe > 0)
        z.emplace_back(TR(wSpitzenmittelwert) + ":", f(S.FlankenHoehe));
    return z;
}

std::vector<TVergleichsZeile> PanelZeilenMitVergleich(const TKanal &K, const TKanal &V)
{
    std::vector<TVergleichsZeile> z;
    // Rows are matched by label text, not by position, because the two channels may have different
    // threshold rows or lack the peak row. A row with no match keeps an empty second value, and a
    // partner with no samples shows "-".
    const auto vz = PanelZeilen(V);
    for (auto &[text, wert] : PanelZeilen(K)) {
        std::string zweite;
        for (const auto &[vText, vWert] : vz)
            if (vText == text)
                zweite = V.Stats.Anzahl > 0 ? vWert : std::string("-");
        z.push_back({text, wert, zweite});
    }
    const double q = MittelVerhaeltnis(K.Stats, V.Stats);
    // The ratio row has no second column; a NaN ratio is shown as "-".
    z.push_back({TR(wVerhaeltnisMittel) + ":", std::isnan(q) ? std::string("-") : rtl::Format("%0:0.2f", {q}), {}});
    return z;
}

std::string Gekuerzt(gfx::TCanvas &C, const std::string &text, int Breite)
{
    if (C.TextWidth(text) <= Breite)
        return text;
    static const std::string punkte = "\u2026";
    // the starts that end on a whole character, longest first
    std::vector<std::size_t> enden;
    // Collects the byte offset where each UTF-8 character starts; a length of at least 1 keeps the
    // loop moving on a malformed byte.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = std::max<std::size_t>(rtl::Utf8Length(text, i), 1);
        enden.push_back(i);
        i += n;
    }
    // Longest prefix first: "Maximum" too wide tries "Maximu…", "Maxim…" and so on, down to "…"
    // alone at offset 0.
    for (auto e = enden.rbegin(); e != enden.rend(); ++e) {
        const std::string kurz = text.substr(0, *e) + punkte;
        if (C.TextWidth(kurz) <= Breite)
            return kurz;
    }
    // Not even the ellipsis fits; PaintHisto then draws no label.
    return {};
}

std::vector<TPanelZeile> PanelLage(gfx::TCanvas &C, const TKanal &K, rtl::TRect R, const TKanal *Verglichen)
{
    const int lh = C.TextHeight("Tg");
    std::vector<TVergleichsZeile> zeilen;
    if (Verglichen) {
        zeilen = PanelZeilenMitVergleich(K, *Verglichen);
    } else {
        for (auto &[text, wert] : PanelZeilen(K))
            zeilen.push_back({text, wert, {}});
    }
    // beside a compared partner its figures stand in a second column at the
    // right edge; the open channel's then end left of them
    int zweiteBreite = 0;
    // The second column is as wide as the widest compared text, and the own values end 8 pixels
    // left of it: R.Right=300 with a widest text of 40 ends them at 248.
    for (const TVergleichsZeile &z : zeilen)
        zweiteBreite = std::max(zweiteBreite, C.TextWidth(z.Verglichen));
    const int rechts = Verglichen ? R.Right - 4 - zweiteBreite - 8 : R.Right - 4;
    std::vector<TPanelZeile> out;
    for (std::size_t r = 0; r < zeilen.size(); ++r) {
        const int y = R.Top + int(r) * lh;
        TPanelZeile z;
        z.Voll = zeilen[r].Text;
        z.Wert = zeilen[r].Wert;
        z.Verglichen = zeilen[r].Verglichen;
        // The ratio row has an empty third entry, so its value moves out to the right edge.
        const bool letzte = Verglichen && r + 1 == zeilen.size(); // the ratio: at the right edge
        const int ende = letzte ? R.Right - 4 : rechts;
        z.WertBox = {ende - C.TextWidth(z.Wert), y, ende, y + lh};
        if (!z.Verglichen.empty())
            z.VerglichenBox = {R.Right - 4 - C.TextWidth(z.Verglichen), y, R.Right - 4, y + lh};
        // 30 pixels keep labels clear of the 26-pixel colour bar drawn at the left.
        const int links = R.Left + 30;
        // The label may use the space up to the value box minus LabelAbstand; if that is too
        // narrow even for the ellipsis, the label is empty.
        z.Label = Gekuerzt(C, z.Voll, z.WertBox.Left - LabelAbstand - links);
        z.LabelBox = {links, y, links + C.TextWidth(z.Label), y + lh};
        out.push_back(std::move(z));
    }
    return out;
}

bool PanelMitStatistik(const TLogDocument &Doc, int k)
{
    // At least two rows are needed for statistics.
    return k >= 0 && k < int(Doc.Kanaele.size()) && Doc.Zeilen() >= 2;
}

void PaintHisto(const TLogDocument &Doc, int k, gfx::TCanvas &C, rtl::TRect R, const TKanal *Verglichen)
{
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const int lh = C.TextHeight("Tg");
    C.Pen.Width = 1;
    C.Pen.Style = gfx::psSolid;
    C.Brush.Style = gfx::bsSolid;
    // No valid channel or too few rows: a white panel crossed out with both diagonals.
    if (!PanelMitStatistik(Doc, k)) {
        C.Brush.Color = gfx::clWhite;
        C.FillRect(R);
        C.Pen.Color = gfx::clBlack;
        C.MoveTo(L, T);
        C.LineTo(Rt, B);
        C.MoveTo(Rt, T);
        C.LineTo(L, B);
        return;
    }
    const TKanal &K = *Doc.Kanaele[std::size_t(k)];
    const TKanalstats &S = K.Stats;
    // A channel without counted samples gets only "-" on the window colour.
    if (S.Anzahl == 0) {
        C.Brush.Color = gfx::clWindow;
        C.FillRect(R);
        C.Font.Color = gfx::clBlack;
        C.Brush.Style = gfx::bsClear;
        C.TextOut(L + 4, T + 4, "-");
        C.Brush.Style = gfx::bsSolid;
        return;
    }
    C.Brush.Color = gfx::clWhite;
    C.FillRect(R);
    C.Font.Color = gfx::clBlack;
    const std::vector<TPanelZeile> zeilen = PanelLage(C, K, R, Verglichen);
    for (const TPanelZeile &z : zeilen) {
        if (!z.Label.empty())
            C.TextOut(z.LabelBox.Left, z.LabelBox.Top, z.Label);
        C.TextOut(z.WertBox.Left, z.WertBox.Top, z.Wert);
        if (!z.Verglichen.empty()) {
            C.Font.Italic = true;
            C.TextOut(z.VerglichenBox.Left, z.VerglichenBox.Top, z.Verglichen);
            C.Font.Italic = false;
        }
    }
    const int n = int(zeilen.size());
    // colour bar
    C.Brush.Color = K.Farbe;
    C.FillRect(L, T, L + 26, B - 4);
    // histogram area
    const rtl::TRect H{L + 30, T + n * lh + 4, Rt - 4, B - 4};
    C.Brush.Color = 0xFFFFAA;
    C.FillRect(H.Left - 1, H.Top - 1, H.Right + 1, H.Bottom + 1);
    C.Font.Bold = false;
    C.Pen.Color = gfx::clBlack;
    C.Brush.Style = gfx::bsClear;
    const double spanne = S.MaxWert - S.MinWert;
    // Reference lines appear only for visible channels and a value span of at least 0.01. x is
    // linear over MinWert..MaxWert: with Min=-2, Max=2 and H from 100 to 500, zero lands at 300.
    // Values off the area are skipped.
    if (k < int(MaxKanaele) && Doc.Sichtbar[std::size_t(k)] && spanne >= 0.01) {
        auto linie = [&](double v, const char *label) {
            const int x = RndInt((v - S.MinWert) / spanne * (H.Right - H.Left) + H.Left);
            if (x < H.Left || x > H.Right)
                return;
            C.MoveTo(x, H.Top);
            C.LineTo(x, H.Bottom);
            C.TextOut(x - C.TextWidth(label) / 2, H.Top, label);
        };
        C.Pen.Style = gfx::psSolid;
        linie(0, "0");
        linie(S.Mittelwert, "\u2300");
        C.Pen.Style = gfx::psDash;
        linie(S.Mittelwert - S.SAbweichung, "\u03c3");
        linie(S.Mittelwert + S.SAbweichung, "\u03c3");
    }
    C.Pen.Style = gfx::psSolid;
    C.Brush.Style = gfx::bsSolid;
    // bars
    try {
        const auto &hist = S.Histogramm;
        const int b = int(hist.size());
        if (b >= 2) {
            // Starting at 1 keeps an all-zero histogram from dividing by zero; its columns get
            // height 0.
            std::int64_t m = 1;
            for (std::int32_t c : hist)
                m = std::max<std::int64_t>(m, c);
            const int w = H.Right - H.Left + 1;
            const gfx::TBrush pinsel = C.Brush;
            C.Brush.Style = gfx::bsSolid;
            for (int x = H.Left; x <= H.Right; ++x) {
                // The clamp keeps the index in range if the last columns round up to b.
                const int i = std::clamp(RndInt(double(x - H.Left) / w * b), 0, b - 1);
                // The colour follows the value at the column, not at the centre of its bin.
                const double v = double(x - H.Left) / w * spanne + S.MinWert;
                const std::int64_t cnt = hist[std::size_t(i)];
                int hh = RndInt(double(H.Bottom - H.Top) * double(cnt) / double(m));
                // A non-empty bin is at least one pixel high.
                if (hh == 0 && cnt > 0)
                    hh = 1;
                // the pixels of the line from H.Bottom up to (not including)
                // H.Bottom - hh, filled: a column without gaps on any screen
                C.Brush.Color = HistoFarbe(v, K.Einheit());
                C.FillRect(x, H.Bottom - hh + 1, x + 1, H.Bottom + 1);
            }
            // Restores the brush saved before the bars.
            C.Brush = pinsel;
        }
    } catch (...) {
        // a panel must not stop the tree from drawing
    }
}

void PaintKanalZeile(gfx::TCanvas &C, rtl::TRect R, TColor Farbe, int level, bool expanded, const std::string &text,
                     rtl::TPoint textPos, bool fett)
{
    const int h = R.Bottom - R.Top;
    C.Brush.Style = gfx::bsSolid;
    C.Brush.Color = Farbe;
    C.FillRect(R);
    // The triangle sits half a row height further right per level: h=16 at level 1 gives Left+16.
    const rtl::TPoint p{R.Left + (level + 1) * (h / 2), R.Top + h / 2};
    std::vector<rtl::TPoint> tri;
    // Expanded points down, collapsed points right.
    if (expanded)
        tri = {{p.X - 4, p.Y - 2}, {p.X + 4, p.Y - 2}, {p.X, p.Y + 2}};
    else
        tri = {{p.X - 2, p.Y - 4}, {p.X - 2, p.Y + 4}, {p.X + 2, p.Y}};
    C.Pen.Width = 1;
    C.Pen.Style = gfx::psSolid;
    auto umriss = [&](int dx, int dy) {
        C.MoveTo(tri[0].X + dx, tri[0].Y + dy);
        for (int i = 1; i <= 3; ++i)
            C.LineTo(tri[std::size_t(i % 3)].X + dx, tri[std::size_t(i % 3)].Y + dy);
    };
    C.Pen.Color = gfx::clBlack;
    // A black copy offset by one pixel under the white one makes a shadow; the text below is drawn
    // the same way.
    umriss(1, 1);
    C.Pen.Color = gfx::clWhite;
    umriss(0, 0);
    C.Brush.Style = gfx::bsClear;
    C.Font.Bold = fett;
    C.Font.Color = gfx::clBlack;
    C.TextOut(textPos.X + 1, textPos.Y + 1, text);
    C.Font.Color = gfx::clWhite;
    C.TextOut(textPos.X, textPos.Y, text);
    C.Font.Bold = false;
    C.Font.Color = gfx::clBlack;
    C.Brush.Style = gfx::bsSolid;
}

std::vector<TStatusFeld> StatusFelder(const TLogDocument &Doc, const TVergleich *V)
{
    std::vector<TStatusFeld> felder;
    const int p = Doc.ZeigerPos;
    // Empty view or pointer outside the rows: no fields.
    if (Doc.VonIdx >= Doc.BisIdx || p < 0 || p >= Doc.Zeilen())
        return felder;
    // an invalid sample (or none) has no value to show
    const auto wert = [](const TKanal &K, std::int64_t i) -> std::string {
        // A zero flag marks a valid sample; anything missing or flagged shows an em dash.
        const bool gueltig = i >= 0 && i < K.Anz() && std::size_t(i) < K.GueltigFlags.size() &&
                             K.GueltigFlags[std::size_t(i)] == 0;
        return gueltig ? NiceFloat(K.Messwerte[std::size_t(i)]) + K.EinheitName() : "\u2014";
    };
    // the compared row at the pointer's time
    const std::int32_t q = V ? NaechsteZeile(V->Log(), V->Versatz(), Doc.Zeiten[std::size_t(p)]) : -1;
    for (std::size_t k = 0; k < Doc.Kanaele.size() && k < MaxKanaele; ++k) {
        if (!Doc.Sichtbar[k])
            continue;
        const TKanal &K = *Doc.Kanaele[k];
        // Channels shorter than the pointer row get no field.
        if (p >= K.Anz())
            continue;
        std::string s = K.Name() + ": " + wert(K, p);
        // A partner's value follows the channel's own after " | ".
        if (const std::int32_t j = V ? V->PartnerVon(std::int32_t(k)) : -1; j >= 0)
            s += " | " + wert(V->Kanal(j), q);
        felder.push_back({&K, s});
    }
    // Compared channels without a partner get their own fields after all channels of the open log,
    // marked by a leading "| ".
    if (V)
        for (const TVergleich::TGezeichnet &g : V->Gezeichnete(Doc))
            if (g.Partner < 0)
                felder.push_back({&V->Kanal(g.Kanal), "| " + V->Kanal(g.Kanal).Name() + ": " + wert(V->Kanal(g.Kanal), q)});
    return felder;
}

void StatusBoxPaint(const TLogDocument &Doc, gfx::TCanvas &C, rtl::TRect R, const std::string &zeitText,
                    const TVergleich *V)
{
    C.Brush.Style = gfx::bsSolid;
    C.Brush.Color = gfx::clBtnFace;
    C.Pen.Color = gfx::clBtnFace;
    C.Pen.Style = gfx::psSolid;
    C.Pen.Width = 1;
    // The box is cleared even when nothing is written on it afterwards.
    C.Rectangle(R);
    C.Brush.Style = gfx::bsClear;
    if (Doc.VonIdx >= Doc.BisIdx)
        return;
    const int y = (R.Bottom - C.TextHeight("Tg")) / 2;
    const int p = Doc.ZeigerPos;
    if (p < 0 || p >= Doc.Zeilen())
        return;
    C.Font.Color = gfx::clBlack;
    C.TextOut(8, y, zeitText);
    int x = 8 + C.TextWidth(zeitText) + 8;
    const std::vector<TStatusFeld> felder = StatusFelder(Doc, V);
    for (const auto &[kp, s] : felder) {
        const TKanal &K = *kp;
        // Each field is its text width plus 4 wide, with 2 pixels to the next one.
        const int right = x + C.TextWidth(s) + 4;
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = K.Farbe;
        C.Pen.Color = K.Farbe;
        C.Rectangle(x, R.Top, right, R.Bottom);
        C.Brush.Style = gfx::bsClear;
        C.Font.Color = gfx::clBlack;
        // Black offset by one pixel, then white over it, as in the tree rows.
        C.TextOut(x + 3, y + 1, s);
        C.Font.Color = gfx::clWhite;
        C.TextOut(x + 2, y, s);
        x = right + 2;
    }
    C.Brush.Style = gfx::bsSolid;
}

} // namespace viewer

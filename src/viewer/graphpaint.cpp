#include "viewer/graphpaint.h"

#include "app/translateu.h"
#include "audio/wavedraw.h"
#include "logdata/logdocument.h"
#include "rtl/commatext.h"
#include "rtl/datetime.h"
#include "rtl/numfmt.h"
#include "rtl/strutils.h"
#include "viewer/kanalguiu.h"
#include "viewer/viewmath.h"

#include <algorithm>
#include <cmath>

namespace viewer {

const TColor GWFARBEN[4] = {0xDDFFDD, 0xAAFFFF, 0xDDDDFF, 0xFFDDFF};

void PaintLeer(gfx::TCanvas &C, rtl::TRect R)
{
    C.Brush.Style = gfx::bsSolid;
    C.Brush.Color = gfx::clWhite;
    C.FillRect(R);
    C.MoveTo(R.Left, R.Top);
    C.LineTo(R.Right, R.Bottom);
    C.MoveTo(R.Right, R.Top);
    C.LineTo(R.Left, R.Bottom);
}

void SchraffiereHintergrund(gfx::TCanvas &C, double Lower, double Upper, char Einheit, rtl::TRect R)
{
    C.Brush.Style = gfx::bsSolid;
    if (Grenzwert(Einheit, 0) == 0) {
        C.Brush.Color = gfx::clWhite;
        C.FillRect(R);
        return;
    }
    const int H = R.Bottom - R.Top;
    int unten = R.Bottom; // upper edge of the band below
    for (int k = 0; k <= 3; ++k) {
        int oben = R.Top;
        if (k < 3) {
            const double g = Grenzwert(Einheit, k);
            const double rel = (Upper - Lower) != 0 ? (g - Lower) / (Upper - Lower) : 1;
            oben = std::max(R.Bottom - RndInt(H * rel), R.Top);
        }
        if (unten > R.Top) { // bands above the visible range are skipped
            C.Brush.Color = GWFARBEN[k];
            C.FillRect(R.Left, oben, R.Right, unten);
        }
        unten = oben;
    }
}

void BeschrifteXAchse(gfx::TCanvas &C, double T0, double T1, rtl::TRect R, int Mode)
{
    C.Pen.Width = 1;
    C.Brush.Style = gfx::bsClear;
    const int c = C.TextWidth("0");
    const int lh = C.TextHeight("00:00");
    for (const TZeitTick &t : ZeitTicks(T0, T1, R.Right - R.Left, c)) {
        if (Mode == 1) {
            const int g = StufenGrau(t.Stufe);
            C.Pen.Color = gfx::RGB(g, g, g);
            C.Pen.Style = gfx::psSolid;
            C.MoveTo(R.Left + t.X, R.Top);
            C.LineTo(R.Left + t.X, R.Bottom);
        } else if (Mode == 2 && t.Beschriftbar) {
            const std::string s = rtl::FormatDateTime(STFORM[t.Stufe], t.Zeit);
            const int tw = C.TextWidth(s);
            if (t.X - tw / 2 <= 0)
                continue;
            const TColor alt = C.Font.Color;
            C.Font.Color = gfx::clWhite;
            C.TextOut(R.Left + t.X - tw / 2 - 1, R.Bottom - lh - 1, s);
            C.Font.Color = gfx::clBlack;
            C.TextOut(R.Left + t.X - tw / 2, R.Bottom - lh, s);
            C.Font.Color = alt;
        }
    }
}

namespace {

bool Gezeigt(const TLogDocument &d, std::size_t k) { return k < MaxKanaele && d.Sichtbar[k]; }

// The lines of a comment label: "C" + comma text, or "c" + hex digits of the
// text (at most 255 of them); any other kind has no label.
bool KommentarZeilen(const std::string &text, std::vector<std::string> &zeilen)
{
    if (text.empty())
        return false;
    if (text[0] == 'C') {
        zeilen = rtl::CommaTextToList(std::string_view(text).substr(1));
        return true;
    }
    if (text[0] == 'c') {
        zeilen = rtl::SplitLines(StrUnescape(std::string_view(text).substr(1, 255)));
        return true;
    }
    return false;
}

} // namespace

TGraphErgebnis PaintGraph(TLogDocument &Doc, TWaveFileList *Audio, gfx::TCanvas &C, rtl::TRect R,
                          const TGraphOptionen &Opt)
{
    TGraphErgebnis erg;
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const int W = Rt - L;
    const int von = Doc.VonIdx, bis = Doc.BisIdx;
    const int nK = int(Doc.Kanaele.size());
    // 1. the empty display (also for a range outside the rows)
    if (bis <= von || nK == 0 || von < 0 || bis >= Doc.Zeilen()) {
        if (Opt.OnScreen) {
            for (TDispKommentar &k : Doc.Kommentare)
                k.LabelRect = TKommentarRect{};
            if (Audio)
                for (auto &w : *Audio)
                    w->HotRect = TWaveFile::NoHotRect;
        }
        PaintLeer(C, R);
        return erg;
    }

    // 2. edge strip
    int G = T;
    if (Opt.ShowEdges) {
        G = T + 7 * nK;
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = gfx::clWhite;
        C.FillRect(L, T, Rt, G);
        C.Pen.Width = 1;
        C.Pen.Style = gfx::psSolid;
        for (int k = 0; k < nK; ++k) {
            const TKanal &kanal = *Doc.Kanaele[std::size_t(k)];
            const auto &fl = kanal.Stats.Flanken;
            const int m = int(fl.size()) - 1;
            if (m <= 0)
                continue;
            C.Pen.Color = kanal.Farbe;
            const int y0 = T + 7 * k, y1 = T + 7 * (k + 1);
            for (int j = 0; j <= m; ++j) {
                if (!fl[std::size_t(j)])
                    continue;
                const int x = L + RndInt(double(j - 1) / m * W);
                C.MoveTo(x, y0);
                C.LineTo(x, y1);
                if (k == Doc.AktKanal)
                    for (int dx : {-2, -1, 1, 2}) {
                        C.MoveTo(x + dx, y0);
                        C.LineTo(x + dx, y1);
                    }
            }
        }
    }

    // 3. title block
    const int h = C.TextHeight("Tg");
    const std::vector<std::string> titel = rtl::CommaTextToList(Doc.Ueberschrift);
    const int nT = int(titel.size());
    const int Gb = B - nT * h;
    if (nT > 0) {
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = gfx::clWhite;
        C.FillRect(L, Gb, Rt, B);
        C.Font.Color = gfx::clBlack;
        for (int i = 0; i < nT; ++i)
            C.TextOut((L + Rt - C.TextWidth(titel[std::size_t(i)])) / 2, Gb + i * h, titel[std::size_t(i)]);
    }
    const int H = Gb - G;
    const rtl::TRect area{L, G, Rt, Gb};

    // 4. value range
    erg.YMin = 0;
    if (Doc.YManuell >= 1) {
        erg.YMax = Doc.YManuell;
    } else {
        double m = 0.1;
        for (int k = 0; k < nK; ++k)
            if (Gezeigt(Doc, std::size_t(k))) {
                const TKanalstats &s = Doc.Kanaele[std::size_t(k)]->Stats;
                m = std::max({m, std::fabs(s.MinWert), std::fabs(s.MaxWert)});
            }
        erg.YMax = AutoYMax(m);
    }

    // 5. limit bands of the selected channel's unit (else the first shown one)
    char einheit = ' ';
    if (!Opt.Schraffierung) {
        int bk = -1;
        if (Doc.AktKanal >= 0 && Doc.AktKanal < nK && Gezeigt(Doc, std::size_t(Doc.AktKanal)))
            bk = Doc.AktKanal;
        else
            for (int k = 0; k < nK && bk < 0; ++k)
                if (Gezeigt(Doc, std::size_t(k)))
                    bk = k;
        if (bk >= 0)
            einheit = Doc.Kanaele[std::size_t(bk)]->Einheit();
    }
    SchraffiereHintergrund(C, erg.YMin, erg.YMax, einheit, area);

    // 6. time grid
    const double t0 = Doc.Zeiten[std::size_t(von)], t1 = Doc.Zeiten[std::size_t(bis)];
    BeschrifteXAchse(C, t0, t1, area, 1);

    // 7. value grid
    C.Pen.Width = 1;
    C.Pen.Color = gfx::clBlack;
    C.Pen.Style = gfx::psDot;
    for (int i = 1; i <= 49; ++i) {
        const int y = Gb - (i * H) / 50;
        C.MoveTo(L, y);
        C.LineTo(Rt, y);
    }
    C.Pen.Style = gfx::psSolid;
    for (int i = 1; i <= 9; ++i) {
        const int y = Gb - (i * H) / 10;
        C.MoveTo(L, y);
        C.LineTo(Rt, y);
    }

    // 8. value labels, left and right
    {
        const char *fmt = WertLabelFormat(erg.YMax, erg.YMin);
        const int th = C.TextHeight("0.99");
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = gfx::clWhite;
        C.Font.Color = gfx::clBlack;
        for (int i = 1; i <= 9; ++i) {
            const double v = (erg.YMax - erg.YMin) * i / 10 + erg.YMin;
            const std::string s = rtl::Format(fmt, {v});
            const int y = Gb - (i * H) / 10 - th / 2;
            C.TextOut(L, y, s);
            C.TextOut(Rt - C.TextWidth(s), y, s);
        }
    }

    // 9. curves
    const bool peak = Doc.WertModus == wm_peak;
    for (int k = 0; k < nK; ++k) {
        if (!Gezeigt(Doc, std::size_t(k)))
            continue;
        TKanal &kanal = *Doc.Kanaele[std::size_t(k)];
        C.Pen.Width = (k == Doc.AktKanal || !Opt.OnScreen) ? 2 : 1;
        C.Pen.Style = gfx::psSolid;
        kanal.Params.Von = von;
        kanal.Params.Bis = bis;
        C.Pen.Color = kanal.Farbe;
        if (peak) {
            C.Brush.Style = gfx::bsBDiagonal;
            C.Brush.Color = kanal.Farbe;
        }
        PaintKanal(kanal, C, area, erg.YMin, erg.YMax, peak);
        C.Brush.Style = gfx::bsSolid;
    }
    C.Pen.Width = 1;

    // 10. time labels
    BeschrifteXAchse(C, t0, t1, area, 2);

    // 11. legend
    {
        struct Zeile { std::string text; TColor farbe; bool fett; bool kursiv; };
        std::vector<Zeile> zeilen;
        for (int k = 0; k < nK; ++k)
            if (Gezeigt(Doc, std::size_t(k)))
                zeilen.push_back({Doc.Kanaele[std::size_t(k)]->Name(), Doc.Kanaele[std::size_t(k)]->Farbe,
                                  k == Doc.AktKanal, false});
        if (peak)
            zeilen.push_back({"(" + TR(wspitzenwert) + ")", gfx::clBlack, false, true});
        if (!zeilen.empty()) {
            int w = 0;
            for (const Zeile &z : zeilen) {
                C.Font.Bold = z.fett;
                C.Font.Italic = z.kursiv;
                w = std::max(w, C.TextWidth(z.text));
            }
            C.Font.Bold = false;
            C.Font.Italic = false;
            const int c = int(zeilen.size());
            C.Pen.Color = gfx::clBlack;
            C.Pen.Width = 1;
            C.Pen.Style = gfx::psSolid;
            C.Brush.Style = gfx::bsSolid;
            C.Brush.Color = gfx::clWhite;
            C.Rectangle(Rt - w - 12, G + 4, Rt - 4, G + 12 + c * h);
            C.Brush.Style = gfx::bsClear;
            for (int k = 0; k < c; ++k) {
                C.Font.Color = zeilen[std::size_t(k)].farbe;
                C.Font.Bold = zeilen[std::size_t(k)].fett;
                C.Font.Italic = zeilen[std::size_t(k)].kursiv;
                C.TextOut(Rt - w - 8, G + 8 + k * h, zeilen[std::size_t(k)].text);
            }
            C.Font.Color = gfx::clBlack;
            C.Font.Bold = false;
            C.Font.Italic = false;
            C.Brush.Style = gfx::bsSolid;
        }
    }

    // 12. comment labels
    for (TDispKommentar &k : Doc.Kommentare) {
        std::vector<std::string> zeilen;
        const int p = k.Position;
        if (!(p > von && p < bis) || !KommentarZeilen(k.Text, zeilen)) {
            if (Opt.OnScreen)
                k.LabelRect = TKommentarRect{};
            continue;
        }
        const int x = L + RndInt(double(p - von) / double(bis - von) * W);
        int links = x - 4, rechts = x + 4;
        int y = G + 10;
        std::vector<int> tops;
        for (const std::string &z : zeilen) {
            const int tw = C.TextWidth(z);
            links = std::min(links, x - tw / 2 - 4);
            rechts = std::max(rechts, x - tw / 2 + tw + 4);
            tops.push_back(y);
            y += C.TextHeight(z.empty() ? std::string("Tg") : z);
        }
        const rtl::TRect box{links, G + 6, rechts, y + 4};
        C.Pen.Color = gfx::clBlack;
        C.Pen.Width = 1;
        C.Pen.Style = gfx::psSolid;
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = gfx::clWhite;
        C.Rectangle(box);
        C.Brush.Style = gfx::bsClear;
        C.Font.Color = gfx::clBlack;
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            C.TextOut(x - C.TextWidth(zeilen[i]) / 2, tops[i], zeilen[i]);
        C.Brush.Style = gfx::bsSolid;
        C.MoveTo(x - 4, box.Bottom);
        C.LineTo(x, box.Bottom + 4);
        C.LineTo(x + 4, box.Bottom);
        if (Opt.OnScreen)
            k.LabelRect = TKommentarRect{box.Left, box.Top, box.Right, box.Bottom};
    }

    // 13. audio strips
    if (Audio) {
        const double dt = t1 - t0;
        auto zuX = [&](double t) { return L + (dt != 0 ? RndInt((t - t0) / dt * W) : 0); };
        for (auto &wf : *Audio) {
            if (wf->Ende < t0 || wf->Anfang > t1) {
                if (Opt.OnScreen)
                    wf->HotRect = TWaveFile::NoHotRect;
                continue;
            }
            const double a = std::max(wf->Anfang, t0), e = std::min(wf->Ende, t1);
            DrawWave(*wf, C, rtl::TRect{zuX(a), G + 50, zuX(e), G + 70}, a, e, Opt.OnScreen);
        }
    }
    return erg;
}

} // namespace viewer

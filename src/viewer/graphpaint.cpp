#include "viewer/graphpaint.h"

#include "app/translateu.h"
#include "audio/wavedraw.h"
#include "logdata/logdocument.h"
#include "logdata/vergleich.h"
#include "rtl/commatext.h"
#include "rtl/datetime.h"
#include "rtl/fileutils.h"
#include "rtl/numfmt.h"
#include "rtl/strutils.h"
#include "viewer/graphpointer.h"
#include "viewer/kanalguiu.h"
#include "viewer/viewerdoc.h"
#include "viewer/viewmath.h"
#include "viewer/zeitanzeige.h"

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
    if (Mode == 1) {
        for (const TZeitMarke &t : ZeitMarken(T0, T1, R.Right - R.Left, C.TextWidth("0"))) {
            C.Pen.Color = gfx::RGB(t.Grau, t.Grau, t.Grau);
            C.Pen.Style = gfx::psSolid;
            C.MoveTo(R.Left + t.X, R.Top);
            C.LineTo(R.Left + t.X, R.Bottom);
        }
        return;
    }
    if (Mode != 2)
        return;
    const TColor alt = C.Font.Color;
    for (const TZeitLabel &l : ZeitLabels(C, T0, T1, R)) {
        C.Font.Color = gfx::clWhite;
        C.TextOut(l.Box.Left - 1, l.Box.Top - 1, l.Text);
        C.Font.Color = gfx::clBlack;
        C.TextOut(l.Box.Left, l.Box.Top, l.Text);
    }
    C.Font.Color = alt;
}

std::vector<TZeitLabel> ZeitLabels(gfx::TCanvas &C, double T0, double T1, rtl::TRect R)
{
    const int c = C.TextWidth("0");
    const int lh = C.TextHeight("00:00");
    std::vector<TZeitLabel> labels;
    std::vector<int> stufen;
    for (const TZeitMarke &t : ZeitMarken(T0, T1, R.Right - R.Left, c)) {
        if (!t.Beschriftet)
            continue;
        const int tw = C.TextWidth(t.Text);
        if (t.X - tw / 2 <= 0)
            continue;
        const int x = R.Left + t.X - tw / 2;
        labels.push_back({t.Text, rtl::TRect{x, R.Bottom - lh, x + tw, R.Bottom}});
        stufen.push_back(t.Stufe);
    }
    // a day's label (at midnight, the longest) that would run over another
    // label of the row goes one row up, where no other label is
    std::vector<bool> hoch(labels.size(), false);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (stufen[i] == 0)
            for (std::size_t j = 0; j < labels.size(); ++j)
                if (j != i && Ueberlappen(labels[i].Box, labels[j].Box))
                    hoch[i] = true;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (hoch[i]) {
            labels[i].Box.Top -= lh;
            labels[i].Box.Bottom -= lh;
        }
    return labels;
}

namespace {

bool Gezeigt(const TLogDocument &d, std::size_t k) { return k < MaxKanaele && d.Sichtbar[k]; }

// The drawing steps of PaintGraph, in the order they are painted (later ones
// lie on top). Each leaves the canvas's pen, brush and font as the next step
// expects them.

// One row of 7 pixels per channel with its edge marks; answers the top of
// the graph area below it.
int FlankenStreifen(const TLogDocument &Doc, gfx::TCanvas &C, const rtl::TRect &R)
{
    const int L = R.Left, T = R.Top, Rt = R.Right, W = Rt - L;
    const int nK = int(Doc.Kanaele.size());
    const int G = T + 7 * nK;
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
    return G;
}

// The title lines centred at the bottom of R, h pixels each; answers the
// bottom of the graph area above them.
int TitelBlock(const TLogDocument &Doc, gfx::TCanvas &C, const rtl::TRect &R, int h)
{
    const std::vector<std::string> titel = rtl::CommaTextToList(Doc.Ueberschrift);
    const int nT = int(titel.size());
    const int Gb = R.Bottom - nT * h;
    if (nT > 0) {
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = gfx::clWhite;
        C.FillRect(R.Left, Gb, R.Right, R.Bottom);
        C.Font.Color = gfx::clBlack;
        for (int i = 0; i < nT; ++i)
            C.TextOut((R.Left + R.Right - C.TextWidth(titel[std::size_t(i)])) / 2, Gb + i * h,
                      titel[std::size_t(i)]);
    }
    return Gb;
}

// The largest magnitude of the shown channels' values in view (and of the
// compared channels drawn with them), at least ab.
double GroessterBetrag(const TLogDocument &Doc, double ab, const TVergleich *V = nullptr)
{
    double m = ab;
    const auto mit = [&m](const TKanalstats &s) {
        if (s.Anzahl > 0)
            m = std::max({m, std::fabs(s.MinWert), std::fabs(s.MaxWert)});
    };
    for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k)
        if (Gezeigt(Doc, k))
            mit(Doc.Kanaele[k]->Stats);
    if (V)
        for (const TVergleich::TGezeichnet &g : V->Gezeichnete(Doc))
            mit(V->Kanal(g.Kanal).Stats);
    return m;
}

// The value axis: fitted to the values in view when asked for (and there
// are any), else the manual top, else the automatic one for the largest
// magnitude of the shown channels (and of a compared log's drawn ones). The
// manual and the automatic top are split in ten.
TWertAchse YAchse(const TLogDocument &Doc, bool WerteAnpassen, const TVergleich *V)
{
    if (WerteAnpassen) {
        const TWertAchse a = AngepassteWertAchse(YWerteTop(GroessterBetrag(Doc, 0, V)));
        if (a.Top > 0)
            return a;
    }
    TWertAchse a;
    a.Top = Doc.YManuell >= 1 ? double(Doc.YManuell) : AutoYMax(GroessterBetrag(Doc, 0.1, V));
    return a;
}

// The channel whose unit bands the background: the selected one when it is
// shown, else the first shown one; -1 for none.
int AchsenKanal(const TLogDocument &Doc)
{
    const int nK = int(Doc.Kanaele.size());
    if (Doc.AktKanal >= 0 && Doc.AktKanal < nK && Gezeigt(Doc, std::size_t(Doc.AktKanal)))
        return Doc.AktKanal;
    for (int k = 0; k < nK; ++k)
        if (Gezeigt(Doc, std::size_t(k)))
            return k;
    return -1;
}

// The unit whose limits band the background: the selected channel's when it
// is shown, else the first shown one's; a blank for none or with Schraffierung.
char BandEinheit(const TLogDocument &Doc, bool Schraffierung)
{
    if (Schraffierung)
        return ' ';
    const int bk = AchsenKanal(Doc);
    return bk >= 0 ? Doc.Kanaele[std::size_t(bk)]->Einheit() : ' ';
}

// A solid horizontal line at every step of the axis and dotted ones at the
// fifths between (49 and 9 for the ten steps of the automatic axis).
void WertGitter(gfx::TCanvas &C, const rtl::TRect &A, int Teile)
{
    const int H = A.Bottom - A.Top;
    C.Pen.Width = 1;
    C.Pen.Color = gfx::clBlack;
    C.Pen.Style = gfx::psDot;
    for (int i = 1; i < 5 * Teile; ++i) {
        const int y = A.Bottom - (i * H) / (5 * Teile);
        C.MoveTo(A.Left, y);
        C.LineTo(A.Right, y);
    }
    C.Pen.Style = gfx::psSolid;
    for (int i = 1; i < Teile; ++i) {
        const int y = A.Bottom - (i * H) / Teile;
        C.MoveTo(A.Left, y);
        C.LineTo(A.Right, y);
    }
}

// Where the texts of the value axis went: the values in the columns at the
// left and the right edge, and the unit above the left column (empty when
// there is none).
struct TWertTexte {
    std::vector<rtl::TRect> Werte;
    rtl::TRect Einheit{};
};

// The values of the solid lines, at the left and the right edge, and the
// unit of the value axis above the left column; answers the boxes of the
// texts. A fitted axis gets the decimals its step needs.
TWertTexte WertBeschriftung(gfx::TCanvas &C, const rtl::TRect &A, const TWertAchse &Achse, bool Angepasst,
                            const std::string &Einheit)
{
    const int H = A.Bottom - A.Top;
    const std::string fmt = Angepasst ? AngepasstesLabelFormat(Achse) : std::string(WertLabelFormat(Achse.Top, 0));
    const int th = C.TextHeight("0.99");
    C.Brush.Style = gfx::bsSolid;
    C.Brush.Color = gfx::clWhite;
    C.Font.Color = gfx::clBlack;
    TWertTexte boxen;
    for (int i = 1; i < Achse.Teile; ++i) {
        const double v = Achse.Top * i / Achse.Teile;
        const std::string s = rtl::Format(fmt, {v});
        const int y = A.Bottom - (i * H) / Achse.Teile - th / 2;
        const int tw = C.TextWidth(s), h = C.TextHeight(s);
        C.TextOut(A.Left, y, s);
        C.TextOut(A.Right - tw, y, s);
        boxen.Werte.push_back({A.Left, y, A.Left + tw, y + h});
        boxen.Werte.push_back({A.Right - tw, y, A.Right, y + h});
    }
    if (!Einheit.empty()) {
        C.TextOut(A.Left, A.Top + 1, Einheit);
        boxen.Einheit = {A.Left, A.Top + 1, A.Left + C.TextWidth(Einheit), A.Top + 1 + C.TextHeight(Einheit)};
    }
    return boxen;
}

// The curve of every shown channel over the visible range.
// One curve: rows von..bis of the channel over B in its colour, with the
// given pen width and style; in peak mode hatched below.
void EineKurve(const TKanal &kanal, std::int64_t von, std::int64_t bis, gfx::TCanvas &C, const rtl::TRect &B,
               double YMin, double YMax, bool peak, int Breite, gfx::TPenStyle Stil)
{
    C.Pen.Width = Breite;
    C.Pen.Style = Stil;
    C.Pen.Color = kanal.Farbe;
    if (peak) {
        C.Brush.Style = gfx::bsBDiagonal;
        C.Brush.Color = kanal.Farbe;
    }
    PaintKanal(kanal, von, bis, C, B, YMin, YMax, peak);
    C.Brush.Style = gfx::bsSolid;
}

void Kurven(const TLogDocument &Doc, gfx::TCanvas &C, const rtl::TRect &A, double YMin, double YMax, bool OnScreen)
{
    const bool peak = Doc.WertModus == wm_peak;
    for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k)
        if (Gezeigt(Doc, k))
            EineKurve(*Doc.Kanaele[k], Doc.VonIdx, Doc.BisIdx, C, A, YMin, YMax, peak,
                      (int(k) == Doc.AktKanal || !OnScreen) ? 2 : 1, gfx::psSolid);
    C.Pen.Width = 1;
}

// The compared log's drawn channels over the same axes: its rows within the
// visible times t0..t1, placed by their times, dashed, in the colour and the
// width of the partner's curve (an unpaired one as an unselected channel).
void VergleichsKurven(const TLogDocument &Doc, const TVergleich &V, gfx::TCanvas &C, const rtl::TRect &A,
                      double YMin, double YMax, bool OnScreen, double t0, double t1)
{
    const TZeilenBereich r = V.Zeilen(t0, t1);
    if (r.Anzahl() < 2 || t1 <= t0)
        return;
    const TLogDocument &L = V.Log();
    const int W = A.Right - A.Left;
    const auto zuX = [&](std::int32_t i) {
        return A.Left + RndInt((L.Zeiten[std::size_t(i)] + V.Versatz() - t0) / (t1 - t0) * W);
    };
    const rtl::TRect B{zuX(r.Von), A.Top, zuX(r.Bis), A.Bottom};
    const bool peak = L.WertModus == wm_peak;
    for (const TVergleich::TGezeichnet &g : V.Gezeichnete(Doc))
        EineKurve(V.Kanal(g.Kanal), r.Von, r.Bis, C, B, YMin, YMax, peak,
                  ((g.Partner >= 0 && g.Partner == Doc.AktKanal) || !OnScreen) ? 2 : 1, gfx::psDash);
    C.Pen.Width = 1;
    C.Pen.Style = gfx::psSolid;
}

// The names of the shown channels with their units (and the peak note) in a
// framed box at the top right of the graph area; h is the line height.
// Answers the box (empty when there is no line).
rtl::TRect Legende(const TLogDocument &Doc, gfx::TCanvas &C, int G, int Rt, int h, const TVergleich *V)
{
    struct Zeile { std::string text; TColor farbe; bool fett; bool kursiv; };
    std::vector<Zeile> zeilen;
    for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k)
        if (Gezeigt(Doc, k))
            zeilen.push_back({LegendenText(*Doc.Kanaele[k]), Doc.Kanaele[k]->Farbe, int(k) == Doc.AktKanal, false});
    // the compared curves, in italics: "name [unit] | file of the compared log"
    if (V)
        for (const TVergleich::TGezeichnet &g : V->Gezeichnete(Doc)) {
            const TKanal &k = V->Kanal(g.Kanal);
            zeilen.push_back({LegendenText(k) + " | " + rtl::ExtractFileName(V->Log().DateiName), k.Farbe, false, true});
        }
    if (Doc.WertModus == wm_peak)
        zeilen.push_back({"(" + TR(wspitzenwert) + ")", gfx::clBlack, false, true});
    if (zeilen.empty())
        return {};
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
    const rtl::TRect box{Rt - w - 12, G + 4, Rt - 4, G + 12 + c * h};
    C.Rectangle(box);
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
    return box;
}

// The label of every comment strictly inside the visible range; answers the
// box of each record (NichtGezeichnet for those without a label). A plain
// text read from a log is no comment of the graph and gets no label. A label
// keeps inside the graph area A, clear of the earlier ones, the legend and
// the axis's unit (below them) and of the value labels at the edges (beside
// them; LabelPlatz).
std::vector<rtl::TRect> KommentarLabels(const TLogDocument &Doc, gfx::TCanvas &C, const rtl::TRect &A,
                                        const rtl::TRect &LegendenBox, const TWertTexte &Achse)
{
    const std::vector<rtl::TRect> &Wertlabels = Achse.Werte;
    const int L = A.Left, W = A.Right - A.Left, G = A.Top;
    const int von = Doc.VonIdx, bis = Doc.BisIdx;
    constexpr int Zeiger = 4; // the "v" below the box
    std::vector<rtl::TRect> rechtecke(Doc.Kommentare.size(), NichtGezeichnet);
    std::vector<rtl::TRect> belegt;
    for (const rtl::TRect &r : {LegendenBox, Achse.Einheit})
        if (!r.IsEmpty())
            belegt.push_back(r);
    // the free band between the value labels of the left and the right edge
    const int mitte = L + W / 2;
    int linksFrei = L, rechtsFrei = A.Right;
    for (const rtl::TRect &r : Wertlabels) {
        if (r.Left < mitte)
            linksFrei = std::max(linksFrei, r.Right + 2);
        else
            rechtsFrei = std::min(rechtsFrei, r.Left - 2);
    }
    for (std::size_t i = 0; i < Doc.Kommentare.size(); ++i) {
        const TDispKommentar &k = Doc.Kommentare[i];
        const std::vector<std::string> &zeilen = k.Zeilen;
        const int p = k.Position;
        if (!(p > von && p < bis) || k.Geloescht() || k.Klartext)
            continue;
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
        const rtl::TRect eigen{links, G + 6, rechts, y + 4};
        // a label at the very start or end of the view stays inside the
        // area (where it is not wider than the area)
        const int hinein = eigen.Left < L ? L - eigen.Left : eigen.Right > A.Right ? A.Right - eigen.Right : 0;
        const rtl::TRect innen =
            eigen.Width() <= W ? rtl::TRect{eigen.Left + hinein, eigen.Top, eigen.Right + hinein, eigen.Bottom} : eigen;
        const rtl::TRect box = LabelPlatz(innen, Zeiger, belegt, Wertlabels, linksFrei, rechtsFrei, A.Bottom);
        const int dx = box.Left - eigen.Left, dy = box.Top - eigen.Top;
        C.Pen.Color = gfx::clBlack;
        C.Pen.Width = 1;
        C.Pen.Style = gfx::psSolid;
        C.Brush.Style = gfx::bsSolid;
        C.Brush.Color = gfx::clWhite;
        C.Rectangle(box);
        C.Brush.Style = gfx::bsClear;
        C.Font.Color = gfx::clBlack;
        for (std::size_t z = 0; z < zeilen.size(); ++z)
            C.TextOut(x + dx - C.TextWidth(zeilen[z]) / 2, tops[z] + dy, zeilen[z]);
        C.Brush.Style = gfx::bsSolid;
        // the pointer marks the comment's own place
        C.MoveTo(x - 4, box.Bottom);
        C.LineTo(x, box.Bottom + Zeiger);
        C.LineTo(x + 4, box.Bottom);
        rechtecke[i] = box;
        belegt.push_back({box.Left, box.Top, box.Right, box.Bottom + Zeiger});
    }
    return rechtecke;
}

// The strip of every audio comment that overlaps the visible times t0..t1,
// placed by time; answers each strip's area (NichtGezeichnet when outside).
std::vector<rtl::TRect> AudioStreifen(const TWaveFileList &Audio, gfx::TCanvas &C, int L, int W, int G, double t0,
                                      double t1, bool OnScreen)
{
    std::vector<rtl::TRect> rechtecke(Audio.size(), NichtGezeichnet);
    const double dt = t1 - t0;
    auto zuX = [&](double t) { return L + (dt != 0 ? RndInt((t - t0) / dt * W) : 0); };
    for (std::size_t i = 0; i < Audio.size(); ++i) {
        const TWaveFile &wf = *Audio[i];
        if (wf.Ende < t0 || wf.Anfang > t1)
            continue;
        const double a = std::max(wf.Anfang, t0), e = std::min(wf.Ende, t1);
        rechtecke[i] = DrawWave(wf, C, rtl::TRect{zuX(a), G + 50, zuX(e), G + 70}, a, e, OnScreen);
    }
    return rechtecke;
}

} // namespace

std::string AchsenEinheit(const TLogDocument &Doc)
{
    std::string e;
    bool erste = true;
    for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k)
        if (Gezeigt(Doc, k)) {
            const std::string n = Doc.Kanaele[k]->EinheitName();
            if (erste)
                e = n;
            else if (n != e)
                return TR(wGemischteEinheiten);
            erste = false;
        }
    return e;
}

std::string LegendenText(const TKanal &K)
{
    const std::string e = K.EinheitName();
    return e.empty() ? K.Name() : K.Name() + " [" + e + "]";
}

TGraphErgebnis PaintGraph(const TLogDocument &Doc, const TWaveFileList *Audio, gfx::TCanvas &C, rtl::TRect R,
                          const TGraphOptionen &Opt)
{
    TGraphErgebnis erg;
    const int L = R.Left, T = R.Top, Rt = R.Right;
    const int W = Rt - L;
    const int von = Doc.VonIdx, bis = Doc.BisIdx;
    // 1. the empty display (also for a range outside the rows)
    if (bis <= von || Doc.Kanaele.empty() || von < 0 || bis >= Doc.Zeilen()) {
        erg.KommentarRechtecke.assign(Doc.Kommentare.size(), NichtGezeichnet);
        if (Audio)
            erg.AudioRechtecke.assign(Audio->size(), NichtGezeichnet);
        if (Opt.FehlendeAudio)
            erg.FehlendeAudioRechtecke.assign(Opt.FehlendeAudio->size(), NichtGezeichnet);
        PaintLeer(C, R);
        return erg;
    }
    // 2. edge strip
    const int G = Opt.ShowEdges ? FlankenStreifen(Doc, C, R) : T;
    // 3. title block
    const int h = C.TextHeight("Tg");
    const int Gb = TitelBlock(Doc, C, R, h);
    const rtl::TRect area{L, G, Rt, Gb};
    // 4. value range
    erg.YMin = 0;
    const TWertAchse achse = YAchse(Doc, Opt.WerteAnpassen, Opt.Vergleich);
    erg.YMax = achse.Top;
    // 5. limit bands
    SchraffiereHintergrund(C, erg.YMin, erg.YMax, BandEinheit(Doc, Opt.Schraffierung), area);
    // 6. time grid
    const double t0 = Doc.Zeiten[std::size_t(von)], t1 = Doc.Zeiten[std::size_t(bis)];
    BeschrifteXAchse(C, t0, t1, area, 1);
    // 7. value grid
    WertGitter(C, area, achse.Teile);
    // 8. value labels, left and right
    const TWertTexte wertlabels = WertBeschriftung(C, area, achse, Opt.WerteAnpassen, AchsenEinheit(Doc));
    // 9. curves
    Kurven(Doc, C, area, erg.YMin, erg.YMax, Opt.OnScreen);
    if (Opt.Vergleich)
        VergleichsKurven(Doc, *Opt.Vergleich, C, area, erg.YMin, erg.YMax, Opt.OnScreen, t0, t1);
    // 10. time labels
    BeschrifteXAchse(C, t0, t1, area, 2);
    // 11. legend
    const rtl::TRect legende = Legende(Doc, C, G, Rt, h, Opt.Vergleich);
    // 12. comment labels
    erg.KommentarRechtecke = KommentarLabels(Doc, C, area, legende, wertlabels);
    // 13. audio strips
    if (Audio)
        erg.AudioRechtecke = AudioStreifen(*Audio, C, L, W, G, t0, t1, Opt.OnScreen);
    if (Opt.FehlendeAudio) {
        erg.FehlendeAudioRechtecke.assign(Opt.FehlendeAudio->size(), NichtGezeichnet);
        for (std::size_t i = 0; Opt.OnScreen && i < Opt.FehlendeAudio->size(); ++i) {
            const int z = (*Opt.FehlendeAudio)[i].Zeile;
            if (z >= von && z <= bis) {
                const double t = Doc.Zeiten[std::size_t(z)];
                const int x = L + (t1 != t0 ? RndInt((t - t0) / (t1 - t0) * W) : 0);
                erg.FehlendeAudioRechtecke[i] = DrawMissingWave(C, x, G + 50, G + 70);
            }
        }
    }
    return erg;
}

std::optional<TGraphErgebnis> ZeichneGraph(TViewerDoc &Doc, gfx::TCanvas &C, rtl::TRect R, bool OnScreen,
                                           bool MitVergleich)
{
    if (Doc.Log().VonIdx >= Doc.Log().BisIdx) {
        C.Pen.Color = gfx::clBlack;
        PaintLeer(C, R);
        return std::nullopt;
    }
    C.Brush.Color = gfx::clWhite;
    C.FillRect(R);
    TGraphOptionen opt;
    opt.OnScreen = OnScreen;
    opt.ShowEdges = Doc.FlankenAnzeige();
    opt.Schraffierung = Doc.Schraffierung();
    opt.WerteAnpassen = Doc.YAnpassen();
    opt.FehlendeAudio = &Doc.FehlendeAudio();
    opt.Vergleich = MitVergleich ? Doc.Vergleich() : nullptr;
    const int W = R.Right - R.Left;
    if (opt.ShowEdges) {
        // the edge strip is painted first, from the edges of the statistics
        Doc.MakeStats(true, W);
        return PaintGraph(Doc.Log(), &Doc.Audio(), C, R, opt);
    }
    // Without it, the picture needs only the extremes of the statistics: it
    // is painted while the other figures are made.
    TGraphErgebnis erg;
    Doc.MakeStats(false, W, [&] { erg = PaintGraph(Doc.Log(), &Doc.Audio(), C, R, opt); });
    return erg;
}

} // namespace viewer

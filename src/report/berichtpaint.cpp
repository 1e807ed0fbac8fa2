/*
 * Lays out the survey report held in a TBericht and draws it onto paged devices: an in-memory PDF
 * or a printer. TLayout turns each chosen section into a list of TSeite closures. It measures all
 * text on the device's canvas first, so every page break is fixed before anything is drawn, and
 * Stapel spreads lists of items with known heights over pages. ZeichneBericht then draws each
 * page's header, footer and closure in order, while TSichtRetter saves and restores the viewer
 * document's range and visible channels, which the graphs change while they draw.
 * BerichtSeitenzahl only lays out to count pages; BerichtPdf renders into memory and, given a
 * fixed moment, rewrites the PDF's dates and ids so that equal input gives equal bytes.
 */
#include "report/berichtpaint.h"

#include "app/atomicfileu.h"
#include "app/translateu.h"
#include "appcore/versionu.h"
#include "gfx/tcanvas.h"
#include "logdata/einheiten.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/numfmt.h"
#include "viewer/graphpaint.h"
#include "viewer/histopaint.h"
#include "viewer/viewerdoc.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace report {

namespace {

using gfx::TCanvas;
using rtl::TRect;

// Drawing units per inch: the screen's, so that the graph painter's fonts in
// points and its one-pixel lines come out as in the window.
constexpr int Aufloesung = 96;

// Font sizes (points) of the report.
constexpr int SchriftText = 9;
constexpr int SchriftKlein = 8;
constexpr int SchriftAbschnitt = 15;
constexpr int SchriftTitel = 22;

// Grey for rules, frames and secondary text; Hellgrau fills table heads and draws the thin lines
// between rows.
constexpr gfx::TColor Grau = 0x707070;
constexpr gfx::TColor Hellgrau = 0xE8E8E8;

// "%0", "%1", ... of a translated text replaced by the arguments.
std::string Einsetzen(std::string Text, std::initializer_list<std::string> Args)
{
    // Placeholders are numbered by argument position, so Einsetzen("Page %0 of %1", {"2", "5"})
    // gives "Page 2 of 5"; every occurrence of a placeholder is replaced.
    int i = 0;
    for (const std::string &a : Args) {
        const std::string p = "%" + std::to_string(i++);
        // The search resumes after the inserted text, so an argument that itself contains its own
        // placeholder is not replaced again and the loop ends.
        for (std::size_t pos = Text.find(p); pos != std::string::npos; pos = Text.find(p, pos + a.size()))
            Text.replace(pos, p.size(), a);
    }
    return Text;
}

// Day, month, year and time to the second, the form used for every moment in the report (nn is
// minutes in the rtl format).
std::string Zeit(rtl::TDateTime t) { return rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss", t); }

// A span of days as hours, minutes and seconds ("2:30:00"; hours beyond a day go on counting).
std::string Dauer(double Tage)
{
    // Rounded to whole seconds, and negative spans are clamped to zero. Example: 0.1041667 days is
    // 9000 s, which prints as "2:30:00"; 1.5 days prints as "36:00:00".
    const auto s = static_cast<std::int64_t>(std::llround(std::max(0.0, Tage) * rtl::SecsPerDay));
    char b[48];
    // The buffer has room for any 64-bit hour count plus the two two-digit fields.
    std::snprintf(b, sizeof b, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return b;
}

// A value of a channel as the statistics panel writes it, alone and with its unit.
std::string Zahlwert(const TKanal &K, double v) { return viewer::PanelZahl(K, v); }
std::string Wert(const TKanal &K, double v) { return Zahlwert(K, v) + " " + K.EinheitName(); }

// A share from 0..1 as a percent with one decimal: 0.1234 prints as "12.3 %".
std::string Prozent(double Anteil) { return rtl::Format("%0:0.1f", {Anteil * 100}) + " %"; }

std::string Zahl(double v)
{
    // a limit value as short as it reads (20, 0.3)
    std::string s = rtl::Format("%0:0.3f", {v});
    // Trailing zeros are stripped, and then a bare point: 20 goes "20.000" → "20." → "20", 0.3
    // goes "0.300" → "0.3", and 0 goes "0.000" → "0." → "0".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// Used for the running header and the PDF's title property, where only the title's first line
// fits.
std::string Kopfzeile(const std::string &Titel)
{
    const std::size_t lf = Titel.find('\n');
    return lf == std::string::npos ? Titel : Titel.substr(0, lf);
}

// Always answers at least one element: "" gives one empty line, and a trailing line feed gives an
// empty last line.
std::vector<std::string> Zeilen(const std::string &s)
{
    std::vector<std::string> z;
    std::size_t a = 0;
    for (std::size_t e; (e = s.find('\n', a)) != std::string::npos; a = e + 1)
        z.push_back(s.substr(a, e - a));
    z.push_back(s.substr(a));
    return z;
}

// ---- drawing helpers ------------------------------------------------------------

void Schrift(TCanvas &C, int Punkte, bool Fett = false, gfx::TColor Farbe = gfx::clBlack)
{
    // Italic is reset every time, so an italic setting from earlier drawing on the shared canvas
    // never carries over into the report's text.
    C.Font.SetSize(Punkte);
    C.Font.Bold = Fett;
    C.Font.Italic = false;
    C.Font.Color = Farbe;
}

void Text(TCanvas &C, int x, int y, const std::string &s)
{
    // A clear brush draws the text without a background box, so text over band fills and grey
    // heads keeps the fill visible.
    C.Brush.Style = gfx::bsClear;
    C.TextOut(x, y, s);
}

// Right-aligned by measured width; this is how every number column is aligned at its right edge.
void TextRechts(TCanvas &C, int rechts, int y, const std::string &s) { Text(C, rechts - C.TextWidth(s), y, s); }

// The text broken into lines no wider than Breite, at blanks where it can
// be, else inside a word.
std::vector<std::string> Umbrechen(TCanvas &C, const std::string &s, int Breite)
{
    // Each line of s is wrapped on its own, so existing line feeds are kept as breaks.
    std::vector<std::string> aus;
    for (const std::string &zeile : Zeilen(s)) {
        const QString q = gfx::ToQString(zeile);
        // Lines that fit are kept unchanged, blanks included.
        if (C.TextWidth(q) <= Breite) {
            aus.push_back(zeile);
            continue;
        }
        QString rest = q;
        while (!rest.isEmpty()) {
            // Finds the longest prefix that fits by cutting one character at a time, never below
            // one character. A single character wider than Breite still forms a line of its own,
            // so the loop always advances.
            int n = int(rest.size());
            while (n > 1 && C.TextWidth(rest.left(n)) > Breite)
                --n;
            // The blank search also looks at the character just after the prefix, so a word that
            // ends exactly at the edge keeps the whole prefix on the line. A blank at position 0
            // is ignored, so a break never yields an empty line.
            if (n < rest.size()) {
                const int blank = int(rest.left(n + 1).lastIndexOf(' '));
                if (blank > 0)
                    n = blank;
            }
            aus.push_back(gfx::FromQString(rest.left(n)));
            // The remainder is trimmed, so the next line does not start with the blank the break
            // was made at.
            rest = rest.mid(n).trimmed();
        }
    }
    return aus;
}

void Linie(TCanvas &C, int x1, int y1, int x2, int y2, gfx::TColor Farbe = gfx::clBlack)
{
    // All pen properties are set on each call, so a line takes no colour or style from earlier
    // drawing.
    C.Pen.Color = Farbe;
    C.Pen.Width = 1;
    C.Pen.Style = gfx::psSolid;
    C.MoveTo(x1, y1);
    C.LineTo(x2, y2);
}

void Kasten(TCanvas &C, const TRect &r, gfx::TColor Fuellung)
{
    // Fills only; frames are drawn separately with FrameRect, which takes the brush colour.
    C.Brush.Style = gfx::bsSolid;
    C.Brush.Color = Fuellung;
    C.FillRect(r);
}

// ---- the pages ------------------------------------------------------------------

struct TSeite {
    // The page's section, and the closure that draws the page into the content rectangle. The
    // closures capture the TLayout, so the layout must outlive the drawing of its pages.
    TAbschnitt Abschnitt;
    std::function<void(TCanvas &, const TRect &)> Zeichnen;
};

// Keeps the document's view while the report draws, and brings it back.
class TSichtRetter {
public:
    // Records the shown row range and each channel's visibility before the report changes them to
    // draw its graphs.
    explicit TSichtRetter(viewer::TViewerDoc &Doc) : FDoc(Doc), FVon(Doc.Log().VonIdx), FBis(Doc.Log().BisIdx)
    {
        FSichtbar = Doc.Log().Sichtbar;
        // Takes the change handler away, so the many view changes made while drawing notify no
        // one.
        std::swap(FMeldung, Doc.OnAenderung);
    }
    ~TSichtRetter()
    {
        // The destructor also runs when drawing throws, so the viewer gets its range and channels
        // back in any case. Only the first MaxKanaele channels are restored, matching the size of
        // FSichtbar.
        FDoc.SetzeBereich(FVon, FBis);
        for (int k = 0; k < FDoc.KanalZahl() && k < int(MaxKanaele); ++k)
            FDoc.ZeigeKanal(k, FSichtbar[std::size_t(k)]);
        // The handler is put back and then called once, so listeners see the restored view a
        // single time.
        std::swap(FMeldung, FDoc.OnAenderung);
        if (FDoc.OnAenderung)
            FDoc.OnAenderung();
    }
    TSichtRetter(const TSichtRetter &) = delete;
    TSichtRetter &operator=(const TSichtRetter &) = delete;

private:
    viewer::TViewerDoc &FDoc;
    std::int32_t FVon, FBis;
    // Indexed by channel; only channels below MaxKanaele are recorded and restored.
    std::array<bool, MaxKanaele> FSichtbar{};
    std::function<void()> FMeldung;
};

// The report's channels shown, the others hidden, rows Von..Bis in view.
void ZeigeBericht(viewer::TViewerDoc &Doc, const TBericht &B, std::int32_t Von, std::int32_t Bis)
{
    // Shows exactly the report's channels; each channel index is looked up in B.Kanaele.
    for (int k = 0; k < Doc.KanalZahl() && k < int(MaxKanaele); ++k)
        Doc.ZeigeKanal(k, std::find(B.Kanaele.begin(), B.Kanaele.end(), k) != B.Kanaele.end());
    Doc.SetzeBereich(Von, Bis);
}

// Builds the report's pages from B. Its constructor and the section methods measure text with the
// member canvas C, while the page closures draw onto the canvas they are handed, which
// ZeichneBericht makes the same canvas. Measuring and drawing therefore use the same fonts and
// units.
class TLayout {
public:
    TLayout(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S, TCanvas &C, TRect Inhalt)
        : Doc(Doc), B(B), S(S), C(C), R(Inhalt)
    {
        // lh is the text line pitch: the height of "Tg" (ascender and descender) in the text font
        // plus 3 units. Every table row and every height estimate is built from it.
        Schrift(C, SchriftText);
        lh = C.TextHeight("Tg") + 3;
    }

    // Filled by Alles in section order; each entry draws one physical page.
    std::vector<TSeite> Seiten;

    // Sections are laid out in the TAbschnitt order. The before/after page and the route are
    // skipped when their data is absent, even if they are chosen.
    void Alles()
    {
        const auto &ab = B.Optionen.Abschnitte;
        if (ab[ab_deckblatt])
            Deckblatt();
        if (ab[ab_uebersicht])
            Uebersicht();
        if (ab[ab_statistik])
            Statistik();
        if (ab[ab_vorherNachher] && B.VorherNachher)
            VorherNachher();
        if (ab[ab_baender])
            Baender();
        if (ab[ab_profil])
            Profil();
        if (ab[ab_kommentare])
            Kommentare();
        if (ab[ab_route] && B.Route)
            Route();
    }

private:
    viewer::TViewerDoc &Doc;
    const TBericht &B;
    const TSeitenOptionen &S;
    TCanvas &C;
    TRect R;
    // Overwritten in the constructor; the 14 only holds until then.
    int lh = 14;

    // i is a position in B.Kanaele, not a channel index; Statistik, Baender and the profile's
    // Werte use the same positions.
    const TKanal &K(std::size_t i) const { return Doc.Kanal(B.Kanaele[i]); }

    // The section's heading at the top of a page; answers the y below it.
    int Ueberschrift(TCanvas &c, const TRect &r, TWord w, bool Fortsetzung) const
    {
        Schrift(c, SchriftAbschnitt, true);
        // A continuation page repeats the section title followed by " …".
        Text(c, r.Left, r.Top, TR(w) + (Fortsetzung ? " …" : ""));
        const int y = r.Top + c.TextHeight("Tg") + 4;
        Linie(c, r.Left, y, r.Right, y, Grau);
        Schrift(c, SchriftText);
        return y + 10;
    }
    // Must match the space Ueberschrift takes: the heading's text height, 4 units to the rule and
    // 10 below it, which makes 14. Stapel plans pages with this value, so change both together.
    int KopfHoehe() const
    {
        Schrift(C, SchriftAbschnitt, true);
        const int h = C.TextHeight("Tg") + 14;
        Schrift(C, SchriftText);
        return h;
    }

    // How a list of items flows over pages (all optional): an item that
    // stays on the page of the next one (a table's head), and a head that
    // a page repeats above an item that opens it (a table's rows).
    struct TFluss {
        // MitNaechstem(i) true keeps item i on the same page as item i + 1. Chains are followed,
        // so a run of such items moves to a new page as one group.
        std::function<bool(std::size_t)> MitNaechstem;
        // Height of the head to draw above item i when i opens a page. It is asked for every page,
        // the first included, so it must answer 0 for items that are heads themselves.
        std::function<int(std::size_t)> KopfHoehe;
        // Draws the repeated head for the item that opens the page, at the given y.
        std::function<void(TCanvas &, const TRect &, std::size_t, int)> Kopf;
    };

    // Pages of items of given heights below a heading: Zeichne(i, y) draws
    // item i at y. Items are kept whole on a page; Vorspann draws what the
    // first page has below the heading (VorspannHoehe high).
    void Stapel(TAbschnitt Ab, TWord Titel, const std::vector<int> &Hoehen,
                const std::function<void(TCanvas &, const TRect &, std::size_t, int)> &Zeichne,
                const std::function<int(TCanvas &, const TRect &, int)> &Vorspann = {}, int VorspannHoehe = 0,
                const TFluss &Fluss = {})
    {
        // The do-while makes at least one page even for an empty list, so a section always shows
        // its heading and Vorspann.
        const std::size_t n = Hoehen.size();
        std::size_t i = 0;
        bool erste = true;
        // Each pass fills one page: it starts below the heading, the first page's Vorspann and any
        // repeated head, and adds items while they fit above R.Bottom. Example: with R.Top 0,
        // R.Bottom 1000, heading 40 and four items of 300, the first page holds three items
        // (ending at 940), and the fourth goes to a second page.
        do {
            const std::size_t von = i;
            // The head height is fixed per page from the item that opens it, and the page closure
            // draws that head above its items.
            const int kopf = Fluss.KopfHoehe && i < n ? Fluss.KopfHoehe(i) : 0;
            int y = R.Top + KopfHoehe() + (erste ? VorspannHoehe : 0) + kopf;
            while (i < n) {
                // the item with those that stay with it
                std::size_t e = i;
                int h = Hoehen[i];
                // The group's height adds the following items as long as MitNaechstem holds, so a
                // table head is never left alone at the bottom of a page.
                while (Fluss.MitNaechstem && e + 1 < n && Fluss.MitNaechstem(e))
                    h += Hoehen[++e];
                // A group that does not fit ends the page, unless the page has no item yet.
                if (y + h > R.Bottom) {
                    if (i != von)
                        break;
                    // On an empty page, only the first item of the group is placed, even when it
                    // is taller than the page. This keeps the loop moving forward; the rest of the
                    // group follows on the next page.
                    e = i; // higher than a page: the first alone
                    h = Hoehen[i];
                }
                y += h;
                i = e + 1;
            }
            const std::size_t bis = i;
            const bool fortsetzung = !erste;
            // [=] copies Hoehen, the drawing functions and the page's bounds into the closure, so
            // the page can be drawn after Stapel returns. this is captured for Ueberschrift.
            Seiten.push_back({Ab, [=, this](TCanvas &c, const TRect &r) {
                                  int yy = Ueberschrift(c, r, Titel, fortsetzung);
                                  if (!fortsetzung && Vorspann)
                                      yy = Vorspann(c, r, yy);
                                  if (kopf > 0) {
                                      Fluss.Kopf(c, r, von, yy);
                                      yy += kopf;
                                  }
                                  for (std::size_t j = von; j < bis; ++j) {
                                      Zeichne(c, r, j, yy);
                                      yy += Hoehen[j];
                                  }
                              }});
            erste = false;
        } while (i < n);
    }

    // ---- cover ----
    void Deckblatt()
    {
        // One page: the wrapped title in large bold type, the client and site lines, a rule, then
        // the label/value pairs.
        Seiten.push_back({ab_deckblatt, [this](TCanvas &c, const TRect &r) {
                              int y = r.Top + 40;
                              Schrift(c, SchriftTitel, true);
                              // Each title line is wrapped at the full width, so a long title runs
                              // onto further lines instead of running off the page.
                              for (const std::string &z : Zeilen(B.Titel))
                                  for (const std::string &u : Umbrechen(c, z, r.Right - r.Left)) {
                                      Text(c, r.Left, y, u);
                                      y += c.TextHeight("Tg") + 4;
                                  }
                              y += 16;
                              Schrift(c, 12);
                              for (const std::string &z : B.Optionen.Ort)
                                  for (const std::string &u : Umbrechen(c, z, r.Right - r.Left)) {
                                      Text(c, r.Left, y, u);
                                      y += c.TextHeight("Tg") + 3;
                                  }
                              y += 24;
                              Linie(c, r.Left, y, r.Right, y, Grau);
                              y += 16;
                              const TDeckblatt &d = B.Deckblatt;
                              // the figures: a label, its value; an empty pair leaves a gap
                              std::vector<std::pair<std::string, std::string>> paare{
                                  {TR(wBerichtZeitraum), Zeit(d.Anfang) + " – " + Zeit(d.Ende)},
                                  {TR(wBerichtDauer), Dauer(d.Dauer)},
                                  {TR(wBerichtIntervall), rtl::Format("%0:0.3f", {d.Intervall * rtl::SecsPerDay}) + " s"},
                                  {TR(wBerichtZeilen), std::to_string(d.Zeilen)},
                                  {TR(wBerichtFehlerzeilen), std::to_string(d.Fehlerzeilen)},
                                  {TR(wBerichtWertmodus), TR(Doc.Log().WertModus == wm_peak ? wspitzenwert : wrmswert)}};
                              // Only the first channel row carries the label. The other rows have
                              // an empty label but a value, so they are not taken for a gap.
                              for (std::size_t i = 0; i < B.Kanaele.size(); ++i)
                                  paare.emplace_back(i == 0 ? TR(wKanaele) : std::string(),
                                                     K(i).Name() + " [" + K(i).EinheitName() + "]");
                              paare.emplace_back();
                              // The version number is printed as VERSION / 100, a point, and
                              // VERSION % 100 in two digits: a VERSION of 305 reads "3.05".
                              paare.emplace_back(TR(wBerichtProgramm), "DOZevuz " + std::to_string(VERSION / 100) + "." +
                                                                           rtl::Format("%0:02d", {VERSION % 100}));
                              // With S.Zeitpunkt set, the creation time shown is that fixed moment
                              // and not the clock, so the cover text is the same on each run. The
                              // moment is always shown in UTC.
                              const std::int64_t sek = S.Zeitpunkt.value_or(QDateTime::currentSecsSinceEpoch());
                              paare.emplace_back(TR(wBerichtErstellt),
                                                 gfx::FromQString(QDateTime::fromSecsSinceEpoch(sek, QTimeZone::utc())
                                                                      .toString(QStringLiteral("dd.MM.yyyy HH:mm 'UTC'"))));
                              // the values beside the widest label (at most half the width)
                              Schrift(c, 10, true);
                              // The value column starts at least 170 units in, or 16 beyond the
                              // widest bold label.
                              int x2 = r.Left + 170;
                              for (const auto &[a, b] : paare)
                                  x2 = std::max(x2, r.Left + c.TextWidth(a) + 16);
                              // The value column is capped at half the width; wider labels wrap
                              // within their column instead.
                              x2 = std::min(x2, r.Left + (r.Right - r.Left) / 2);
                              Schrift(c, 10);
                              const int zh = c.TextHeight("Tg") + 5;
                              for (const auto &[a, b] : paare) {
                                  // An empty pair only adds an 8-unit gap between groups of
                                  // figures.
                                  if (a.empty() && b.empty()) {
                                      y += 8;
                                      continue;
                                  }
                                  Schrift(c, 10, true);
                                  const std::vector<std::string> label = Umbrechen(c, a, x2 - r.Left - 16);
                                  for (std::size_t z = 0; z < label.size(); ++z)
                                      Text(c, r.Left, y + int(z) * zh, label[z]);
                                  Schrift(c, 10);
                                  int yb = y;
                                  for (const std::string &u : Umbrechen(c, b, r.Right - x2)) {
                                      Text(c, x2, yb, u);
                                      yb += zh;
                                  }
                                  // The next pair starts below whichever ran longer, the wrapped
                                  // label or the wrapped value.
                                  y = std::max(yb, y + int(label.size()) * zh);
                              }
                          }});
    }

    // ---- overview graph ----
    void Uebersicht()
    {
        Seiten.push_back({ab_uebersicht, [this](TCanvas &c, const TRect &r) {
                              const int y = Ueberschrift(c, r, wBerichtUebersicht, false);
                              // The graph is 70% as high as it is wide, at least 200 units, but
                              // never lower than what remains of the page below the heading.
                              const int h = std::min(r.Bottom - y, std::max(200, (r.Right - r.Left) * 7 / 10));
                              Graph(c, TRect{r.Left, y, r.Right, y + h}, B.Optionen.Von, B.Optionen.Bis);
                          }});
    }

    // The graph of rows Von..Bis with the report's channels; the compared
    // log's curves only with MitVergleich (the before/after page).
    void Graph(TCanvas &c, const TRect &g, std::int32_t Von, std::int32_t Bis, bool MitVergleich = false) const
    {
        // The graph painter draws from the document's view, so the view is switched to the
        // report's channels and rows here. TSichtRetter puts it back afterwards.
        ZeigeBericht(Doc, B, Von, Bis);
        c.Pen.Color = gfx::clBlack;
        c.Font.Color = gfx::clBlack;
        // Clipped to the graph's box, so nothing the graph painter draws spills onto the rest of
        // the page.
        c.SetClipRect(g);
        viewer::ZeichneGraph(Doc, c, g, false, MitVergleich);
        c.ClearClipRect();
        c.Brush.Style = gfx::bsSolid;
        // FrameRect takes the brush colour, which is why the brush is set to grey before the frame
        // is drawn.
        c.Brush.Color = Grau;
        c.FrameRect(g);
    }

    // ---- statistics table: one column per channel, the panel's figures ----
    void Statistik()
    {
        // the panel's rows, from the statistics of the stats command
        std::vector<std::vector<std::string>> spalten;
        std::vector<std::string> namen;
        for (std::size_t i = 0; i < B.Kanaele.size(); ++i) {
            // A throwaway channel carries the report's statistics, so PanelZeilen formats them as
            // the statistics panel would, while the log's own channels keep their figures.
            TKanal t(K(i).RawName(), K(i).Einheit());
            t.SetEinheitName(K(i).EinheitName());
            t.Stats = B.Statistik[i];
            t.Params = B.StatParams[i];
            const auto z = viewer::PanelZeilen(t);
            // Column layout, in the order of etiketten: the count, then the values of panel rows
            // 0..5, then row 6 with its own label text, then row 7's value.
            std::vector<std::string> s{std::to_string(B.Statistik[i].Anzahl)};
            for (std::size_t r = 0; r < 6 && r < z.size(); ++r)
                s.push_back(z[r].second);
            // When the panel gives fewer rows, these cells are left blank or show a dash, so every
            // column still has nine entries.
            s.push_back(z.size() > 6 ? z[6].first + " " + z[6].second : std::string());
            s.push_back(z.size() > 7 ? z[7].second : std::string("–"));
            spalten.push_back(std::move(s));
            namen.push_back(K(i).Name());
        }
        const std::vector<std::string> etiketten{TR(wBerichtAnzahl), TR(wminimum),          TR(wmaximum),
                                                 TR(wmittelwert),    TR(wsabweichung),      TR(w95perzentil),
                                                 TR(wflankenrate),   TR(wflankenkriterium), TR(wSpitzenmittelwert)};
        Schrift(C, SchriftText, true);
        // The label column is as wide as the widest bold label plus 12.
        int links = 0;
        for (const std::string &e : etiketten)
            links = std::max(links, C.TextWidth(e) + 12);
        Schrift(C, SchriftText);
        // A channel column is at least 80 units, or the widest value plus 14. A name widens it
        // only up to 160; longer names are shortened with Gekuerzt when drawn.
        int breite = 80;
        for (const auto &s : spalten)
            for (const std::string &t : s)
                breite = std::max(breite, C.TextWidth(t) + 14);
        for (const std::string &n : namen)
            breite = std::max(breite, std::min(C.TextWidth(n) + 14, 160));
        // The number of channels per table block that fit beside the labels, never less than one.
        // Example: 700 units of width, 120 for labels and columns of 110 give 5 channels per
        // block, so 12 channels make 3 blocks.
        const int jeBlock = std::max(1, (R.Right - R.Left - links) / breite);
        std::vector<int> hoehen;
        for (std::size_t a = 0; a < spalten.size(); a += std::size_t(jeBlock))
            hoehen.push_back(int(etiketten.size() + 1) * lh + 20);
        Stapel(ab_statistik, wBerichtStatistik, hoehen,
               [=, this](TCanvas &c, const TRect &r, std::size_t blk, int y) {
                   const std::size_t a = blk * std::size_t(jeBlock);
                   const std::size_t e = std::min(spalten.size(), a + std::size_t(jeBlock));
                   Kasten(c, TRect{r.Left, y, r.Right, y + lh}, Hellgrau);
                   for (std::size_t k = a; k < e; ++k) {
                       const int x = r.Left + links + int(k - a) * breite;
                       // A small swatch in the channel's graph colour links the column to its
                       // curve.
                       Kasten(c, TRect{x, y + 2, x + 6, y + lh - 2}, K(k).Farbe);
                       Schrift(c, SchriftText, true);
                       Text(c, x + 9, y + 1, viewer::Gekuerzt(c, namen[k], breite - 12));
                   }
                   for (std::size_t z = 0; z < etiketten.size(); ++z) {
                       const int yy = y + int(z + 1) * lh;
                       Schrift(c, SchriftText, true);
                       Text(c, r.Left, yy + 1, etiketten[z]);
                       Schrift(c, SchriftText);
                       for (std::size_t k = a; k < e; ++k)
                           TextRechts(c, r.Left + links + int(k - a + 1) * breite - 6, yy + 1, spalten[k][z]);
                       Linie(c, r.Left, yy + lh - 1, r.Left + links + int(e - a) * breite, yy + lh - 1, Hellgrau);
                   }
               },
               [this](TCanvas &c, const TRect &r, int y) {
                   // The statistics page opens with the report's period in small grey type. Its
                   // height lh + 4 is the VorspannHoehe passed below.
                   Schrift(c, SchriftKlein, false, Grau);
                   Text(c, r.Left, y, Zeit(B.Deckblatt.Anfang) + " – " + Zeit(B.Deckblatt.Ende));
                   Schrift(c, SchriftText);
                   return y + lh + 4;
               },
               lh + 4);
    }

    // ---- before/after: the report's channels beside their partners ----
    void VorherNachher()
    {
        const TVorherNachher &v = *B.VorherNachher;
        const TVergleichsErgebnis &e = v.Ergebnis;
        const auto nameListe = [](const std::vector<std::string> &Namen) {
            std::string t;
            for (const std::string &n : Namen)
                t += (t.empty() ? "" : ", ") + n;
            return t;
        };
        // the two logs, each with its own times of the rows compared, and how
        // the second lies on the first
        const TLogDocument &log = Doc.Log();
        // Three head lines: this log's file, the first and last times and the number of the rows
        // compared; the same for the compared log, on its own clock; and how the two were aligned.
        // This log's times are read from log.Zeiten at e.OffenZeilen.Von and .Bis.
        const std::vector<std::pair<std::string, std::string>> kopf{
            {TR(wBerichtDiesesLog),
             Einsetzen(TR(wBerichtLogImVergleich),
                       {rtl::ExtractFileName(log.DateiName), Zeit(log.Zeiten[std::size_t(e.OffenZeilen.Von)]),
                        Zeit(log.Zeiten[std::size_t(e.OffenZeilen.Bis)]), std::to_string(e.OffenZeilen.Anzahl())})},
            {TR(wBerichtVerglichenesLog),
             Einsetzen(TR(wBerichtLogImVergleich), {rtl::ExtractFileName(v.Datei), Zeit(v.VerglichenVon),
                                                    Zeit(v.VerglichenBis), std::to_string(e.VerglichenZeilen.Anzahl())})},
            {TR(wAusrichtung), TR(v.Ausrichtung == au_start       ? wAusrichtungStart
                                  : v.Ausrichtung == au_tageszeit ? wAusrichtungTageszeit
                                                                  : wAusrichtungUhr)}};
        Schrift(C, SchriftText, true);
        // The label column is as wide as the widest bold "label:" plus 12, and the values wrap in
        // the width that remains.
        int kopfLinks = 0;
        for (const auto &[a, b] : kopf)
            kopfLinks = std::max(kopfLinks, C.TextWidth(a + ":") + 12);
        Schrift(C, SchriftText);
        std::vector<std::vector<std::string>> kopfZeilen;
        int vorspann = 0;
        for (const auto &[a, b] : kopf) {
            // Wrapped once here, so the height counted for vorspann and the lines the Vorspann
            // closure draws are the same.
            kopfZeilen.push_back(Umbrechen(C, b, R.Right - R.Left - kopfLinks));
            vorspann += int(kopfZeilen.back().size()) * lh;
        }
        const std::vector<std::string> ueber = Umbrechen(C, TR(wBerichtVergleichUeber), R.Right - R.Left);
        // The explanatory paragraph, with 6 units above and below, completes the first page's
        // Vorspann height. It must match what the Vorspann closure at the end draws.
        vorspann += 6 + int(ueber.size()) * lh + 6;

        // the table: per channel two columns (this log, the compared one),
        // the figures of compare; the ratio of the means closes each column pair
        const std::vector<std::string> etiketten{TR(wBerichtAnzahl), TR(wminimum), TR(wmaximum), TR(wmittelwert),
                                                 TR(w95perzentil), TR(wVerhaeltnisMittel)};
        const std::array<std::string, 2> spaltenKopf{TR(wBerichtDiesesLog), TR(wBerichtVerglichenesLog)};
        // Five figures per side (count, minimum, maximum, mean, 95th percentile) with units; a
        // side without samples shows 0 and dashes. The sixth label row holds the ratio, which is
        // drawn once per channel pair.
        const auto figuren = [](const TKanal &K, const TKanalstats &s) {
            if (s.Anzahl == 0)
                return std::vector<std::string>{"0", "–", "–", "–", "–"};
            return std::vector<std::string>{std::to_string(s.Anzahl), Wert(K, s.MinWert), Wert(K, s.MaxWert),
                                            Wert(K, s.Mittelwert), Wert(K, s.Perzentil95)};
        };
        struct TSpalten {
            const TKanal *K;
            std::string Name;
            std::array<std::vector<std::string>, 2> Werte;
            std::string Verhaeltnis;
        };
        std::vector<TSpalten> gruppen;
        for (const TKanalVergleich &c : e.Kanaele) {
            const TKanal &k = Doc.Kanal(c.Offen);
            // One group per compared channel, in the order of the comparison's result. A NaN ratio
            // shows as a dash, otherwise it shows two decimals.
            gruppen.push_back({&k, k.Name() + " [" + k.EinheitName() + "]",
                               {figuren(k, c.OffenStats), figuren(k, c.VerglichenStats)},
                               std::isnan(c.Verhaeltnis) ? std::string("–") : rtl::Format("%0:0.2f", {c.Verhaeltnis})});
        }
        Schrift(C, SchriftText, true);
        int links = 0;
        for (const std::string &t : etiketten)
            links = std::max(links, C.TextWidth(t) + 12);
        // Each half of a channel's column pair is at least 70 units, and wide enough for either
        // bold column head and for any value plus 14.
        int spalte = 70;
        for (const std::string &t : spaltenKopf)
            spalte = std::max(spalte, C.TextWidth(t) + 12);
        Schrift(C, SchriftText);
        for (const TSpalten &g : gruppen)
            for (const auto &w : g.Werte)
                for (const std::string &t : w)
                    spalte = std::max(spalte, C.TextWidth(t) + 14);
        // Channel pairs per block beside the labels, at least one; each pair takes two columns.
        const int jeBlock = std::max(1, (R.Right - R.Left - links) / (2 * spalte));
        std::vector<int> hoehen;
        for (std::size_t a = 0; a < gruppen.size(); a += std::size_t(jeBlock))
            hoehen.push_back(int(etiketten.size() + 2) * lh + 16);
        // Items 0..bloecke-1 are table blocks; then comes the optional list of unpaired channels
        // at ohneAt, and last the overlay graph. The drawing closure tells them apart by index.
        const std::size_t bloecke = hoehen.size();

        // the channels without a partner, on either side
        std::vector<std::string> ohne;
        {
            std::vector<std::string> namen;
            for (const int k : v.OhnePartner)
                namen.push_back(Doc.Kanal(k).Name());
            if (!namen.empty())
                for (const std::string &z : Umbrechen(C, Einsetzen(TR(wBerichtOhnePartner), {nameListe(namen)}),
                                                      R.Right - R.Left))
                    ohne.push_back(z);
            if (!v.VerglichenOhnePartner.empty())
                for (const std::string &z :
                     Umbrechen(C, Einsetzen(TR(wBerichtVerglichenOhnePartner), {nameListe(v.VerglichenOhnePartner)}),
                               R.Right - R.Left))
                    ohne.push_back(z);
        }
        if (!ohne.empty())
            hoehen.push_back(int(ohne.size()) * lh + 10);
        // SIZE_MAX stands for no such item, so i == ohneAt never matches when both lists are
        // empty.
        const std::size_t ohneAt = ohne.empty() ? SIZE_MAX : hoehen.size() - 1;

        // the overlay graph of the rows compared, drawn as the overview is
        const int grafikH = std::min(R.Bottom - R.Top - KopfHoehe(), std::max(220, (R.Right - R.Left) * 6 / 10));
        hoehen.push_back(grafikH);
        // The graph shows the rows actually compared when there are at least two of them,
        // otherwise the whole report range.
        const std::int32_t gVon = e.OffenZeilen.Anzahl() >= 2 ? e.OffenZeilen.Von : B.Optionen.Von;
        const std::int32_t gBis = e.OffenZeilen.Anzahl() >= 2 ? e.OffenZeilen.Bis : B.Optionen.Bis;

        Stapel(
            ab_vorherNachher, wBerichtVorherNachher, hoehen,
            [=, this](TCanvas &c, const TRect &r, std::size_t i, int y) {
                if (i < bloecke) {
                    const std::size_t a = i * std::size_t(jeBlock);
                    const std::size_t ende = std::min(gruppen.size(), a + std::size_t(jeBlock));
                    const int breite = links + int(ende - a) * 2 * spalte;
                    y += 8;
                    Kasten(c, TRect{r.Left, y, r.Left + breite, y + 2 * lh}, Hellgrau);
                    for (std::size_t g = a; g < ende; ++g) {
                        const int x = r.Left + links + int(g - a) * 2 * spalte;
                        Kasten(c, TRect{x, y + 2, x + 6, y + lh - 2}, gruppen[g].K->Farbe);
                        Schrift(c, SchriftText, true);
                        std::string n = gruppen[g].Name;
                        // The pair's name is shortened one byte at a time until it fits the two
                        // columns, less the swatch.
                        while (n.size() > 1 && c.TextWidth(n) > 2 * spalte - 14)
                            n.pop_back();
                        Text(c, x + 9, y + 1, n);
                        Schrift(c, SchriftKlein);
                        for (int s = 0; s < 2; ++s)
                            TextRechts(c, x + (s + 1) * spalte - 6, y + lh + 2, spaltenKopf[std::size_t(s)]);
                    }
                    for (std::size_t z = 0; z < etiketten.size(); ++z) {
                        const int yy = y + int(z + 2) * lh;
                        Schrift(c, SchriftText, true);
                        Text(c, r.Left, yy + 1, etiketten[z]);
                        Schrift(c, SchriftText);
                        for (std::size_t g = a; g < ende; ++g) {
                            const int x = r.Left + links + int(g - a) * 2 * spalte;
                            // Label rows 0..4 show both sides' figures; the last row shows only
                            // the ratio, in bold, under the second column.
                            if (z + 1 < etiketten.size()) {
                                for (int s = 0; s < 2; ++s)
                                    TextRechts(c, x + (s + 1) * spalte - 6, yy + 1,
                                               gruppen[g].Werte[std::size_t(s)][z]);
                            } else {
                                Schrift(c, SchriftText, true);
                                TextRechts(c, x + 2 * spalte - 6, yy + 1, gruppen[g].Verhaeltnis);
                                Schrift(c, SchriftText);
                            }
                        }
                        Linie(c, r.Left, yy + lh - 1, r.Left + breite, yy + lh - 1, Hellgrau);
                    }
                    return;
                }
                // The lines naming the channels that have no partner on either side, already
                // wrapped during layout.
                if (i == ohneAt) {
                    Schrift(c, SchriftText);
                    for (const std::string &z : ohne) {
                        Text(c, r.Left, y + 4, z);
                        y += lh;
                    }
                    return;
                }
                // A note naming the compared file's curves sits above the overlay graph, and the
                // graph fills the rest of the item's height.
                Schrift(c, SchriftKlein, false, Grau);
                Text(c, r.Left, y + 4, Einsetzen(TR(wBerichtGestrichelt), {rtl::ExtractFileName(v.Datei)}));
                Schrift(c, SchriftText);
                const int top = y + lh + 8;
                // MitVergleich draws the compared log's curves into the same graph.
                Graph(c, TRect{r.Left, top, r.Right, y + grafikH}, gVon, gBis, true);
            },
            [=, this](TCanvas &c, const TRect &r, int y) {
                // Draws exactly the lines measured into vorspann: each head line's label, then its
                // wrapped value, then the grey explanation.
                for (std::size_t i = 0; i < kopf.size(); ++i) {
                    Schrift(c, SchriftText, true);
                    Text(c, r.Left, y, kopf[i].first + ":");
                    Schrift(c, SchriftText);
                    for (const std::string &z : kopfZeilen[i]) {
                        Text(c, r.Left + kopfLinks, y, z);
                        y += lh;
                    }
                }
                y += 6;
                Schrift(c, SchriftKlein, false, Grau);
                for (const std::string &z : ueber) {
                    Text(c, r.Left, y, z);
                    y += lh;
                }
                Schrift(c, SchriftText);
                return y + 6;
            },
            vorspann);
    }

    // ---- limit bands ----
    void Baender()
    {
        // per channel: the names of its bands, the line of its longest
        // stretch (as it wraps) and the columns of the table, measured
        struct TBandText {
            std::array<std::string, 4> Namen;
            std::vector<std::string> Strecke;
        };
        // Band details are indented 10 units from the channel name.
        const int bl = R.Left + 10;
        std::vector<TBandText> texte(B.Kanaele.size());
        std::vector<int> hoehen;
        Schrift(C, SchriftText, true);
        int anteilBreite = C.TextWidth(TR(wBerichtAnteil)), zeitBreite = C.TextWidth(TR(wZeit));
        Schrift(C, SchriftText);
        anteilBreite = std::max(anteilBreite, C.TextWidth(Prozent(1)));
        // The time column is measured on the range's duration, and the share column on "100.0 %",
        // the widest share.
        zeitBreite = std::max(zeitBreite, C.TextWidth(Dauer(B.Deckblatt.Dauer)));
        int namenBreite = 0;
        for (std::size_t i = 0; i < B.Kanaele.size(); ++i) {
            const TBandFigur &f = B.Baender[i];
            // A channel whose unit has no limits gets only its name and a note, three lines high.
            if (!f.HatGrenzen) {
                hoehen.push_back(3 * lh);
                continue;
            }
            const std::string u = " " + K(i).EinheitName();
            TBandText &t = texte[i];
            // Four band names with the unit: below limit 1, limit 1 to 2, limit 2 to 3, and from
            // limit 3.
            t.Namen = {Einsetzen(TR(wBerichtUnter), {Zahl(f.Grenzen[0]) + u}),
                       Einsetzen(TR(wBerichtBereichVonBis), {Zahl(f.Grenzen[0]) + u, Zahl(f.Grenzen[1]) + u}),
                       Einsetzen(TR(wBerichtBereichVonBis), {Zahl(f.Grenzen[1]) + u, Zahl(f.Grenzen[2]) + u}),
                       Einsetzen(TR(wBerichtAb), {Zahl(f.Grenzen[2]) + u})};
            for (const std::string &n : t.Namen)
                namenBreite = std::max(namenBreite, C.TextWidth(n));
            // The longest stretch at or above limit 1, with its duration and the times of its
            // first and last row, or a note when there is none. It is wrapped to the width right
            // of the indent, and its line count enters the item height below.
            t.Strecke = Umbrechen(
                C,
                f.StreckeLaenge > 0
                    ? Einsetzen(TR(wBerichtLaengste), {Dauer(f.StreckeDauer), Zeit(Doc.Log().Zeiten[std::size_t(f.StreckeVon)]),
                                                       Zeit(Doc.Log().Zeiten[std::size_t(f.StreckeBis)])})
                    : TR(wBerichtKeineStrecke),
                R.Right - bl);
            // name, limits, bar, table head and four rows, the stretch, a gap
            hoehen.push_back((lh + 6) + (lh + 2) + 28 + 5 * lh + 4 + int(t.Strecke.size()) * lh + 9);
        }
        // the share's right edge after the widest name, the time's after the share
        const int xa = bl + 20 + namenBreite + 16 + anteilBreite, xz = xa + 20 + zeitBreite;
        Stapel(ab_baender, wBerichtBaender, hoehen, [=, this](TCanvas &c, const TRect &r, std::size_t i, int y) {
            const TKanal &k = K(i);
            const TBandFigur &f = B.Baender[i];
            Kasten(c, TRect{r.Left, y + 2, r.Left + 6, y + lh - 2}, k.Farbe);
            Schrift(c, 11, true);
            Text(c, r.Left + 10, y, k.Name() + " [" + k.EinheitName() + "]");
            y += lh + 6;
            Schrift(c, SchriftText);
            // Without limits the item ends after the note, which matches its 3-line height.
            if (!f.HatGrenzen) {
                Text(c, r.Left + 10, y, Einsetzen(TR(wBerichtKeineGrenzwerte), {k.EinheitName()}));
                return;
            }
            Text(c, bl, y,
                 Einsetzen(TR(wBerichtGrenzwerte), {Zahl(f.Grenzen[0]) + " / " + Zahl(f.Grenzen[1]) + " / " +
                                                        Zahl(f.Grenzen[2]) + " " + k.EinheitName()}));
            y += lh + 2;
            // the shares as one bar in the graph's band colours
            const int br = r.Right;
            // The bar's segment edges come from rounded cumulative shares, so neighbouring
            // segments meet without gaps. Example: shares 0.5, 0.3, 0.2 and 0 over 600 units give
            // 0–300, 300–480 and 480–600, and the empty fourth band is skipped.
            double a = 0;
            for (int b = 0; b < 4; ++b) {
                const int x1 = bl + int(std::lround(a * (br - bl)));
                a += f.Baender.Anteil(b);
                const int x2 = bl + int(std::lround(a * (br - bl)));
                if (x2 > x1)
                    Kasten(c, TRect{x1, y, x2, y + 20}, viewer::GWFARBEN[b]);
            }
            // The frame uses the brush colour, as FrameRect does throughout.
            c.Brush.Color = Grau;
            c.FrameRect(TRect{bl, y, br, y + 20});
            y += 28;
            Schrift(c, SchriftText, true);
            TextRechts(c, xa, y, TR(wBerichtAnteil));
            TextRechts(c, xz, y, TR(wZeit));
            y += lh;
            Schrift(c, SchriftText);
            for (int b = 0; b < 4; ++b) {
                Kasten(c, TRect{bl, y + 2, bl + 14, y + lh - 3}, viewer::GWFARBEN[b]);
                c.Brush.Color = Grau;
                c.FrameRect(TRect{bl, y + 2, bl + 14, y + lh - 3});
                Text(c, bl + 20, y, texte[i].Namen[std::size_t(b)]);
                TextRechts(c, xa, y, Prozent(f.Baender.Anteil(b)));
                TextRechts(c, xz, y, Dauer(f.Zeit[std::size_t(b)]));
                y += lh;
            }
            y += 4;
            for (const std::string &z : texte[i].Strecke) {
                Text(c, bl, y, z);
                y += lh;
            }
        });
    }

    // ---- time profile ----
    void Profil()
    {
        // A range too short for a profile still gets its page, with a note in place of the table.
        if (B.Profil.empty()) {
            Seiten.push_back({ab_profil, [this](TCanvas &c, const TRect &r) {
                                  const int y = Ueberschrift(c, r, wBerichtProfil, false);
                                  Text(c, r.Left, y, TR(wBerichtProfilZuKurz));
                              }});
            return;
        }
        // The table: the period, then mean and maximum per channel, as many
        // channels side by side as the width holds; below it a small bar
        // chart per channel. Both flow over the pages as one list.
        const int zeitBreite = 130, wertBreite = 88;
        // Channels per table: the width left after the 130-unit time column, divided by the 176
        // units of a channel's mean and maximum columns, and at least one.
        const int jeTabelle = std::max(1, (R.Right - R.Left - zeitBreite) / (2 * wertBreite));
        // Marker values in the row slot of zeilen, above any possible period index, that stand for
        // a table head and a bar chart.
        constexpr std::size_t Kopf = SIZE_MAX, Diagramm = SIZE_MAX - 1;
        constexpr int DiagrammHoehe = 170;
        std::vector<int> hoehen;
        // One entry per item: for table items the group's first channel and the period index (or
        // Kopf); for charts the channel position and Diagramm. hoehen runs in step with it.
        std::vector<std::pair<std::size_t, std::size_t>> zeilen; // (channel group, row), (group, Kopf), (channel, Diagramm)
        for (std::size_t g = 0; g < B.Kanaele.size(); g += std::size_t(jeTabelle)) {
            hoehen.push_back(2 * lh + 8);
            zeilen.emplace_back(g, Kopf);
            for (std::size_t p = 0; p < B.Profil.size(); ++p) {
                hoehen.push_back(lh);
                zeilen.emplace_back(g, p);
            }
        }
        for (std::size_t k = 0; k < B.Kanaele.size(); ++k) {
            // The first chart gets 16 extra units, which open a gap below the last table.
            hoehen.push_back(DiagrammHoehe + (k == 0 ? 16 : 0));
            zeilen.emplace_back(k, Diagramm);
        }
        // The period column's head names the unit of the profile, per day or per hour.
        const std::string was = TR(B.ProfilProTag ? wBerichtProTag : wBerichtProStunde);
        // the head of the table of channel group g at y
        const auto kopf = [=, this](TCanvas &c, const TRect &r, std::size_t g, int y) {
            const std::size_t e = std::min(B.Kanaele.size(), g + std::size_t(jeTabelle));
            y += 8;
            // The grey head spans only the columns of this group, so a last group with fewer
            // channels gets a narrower band.
            Kasten(c, TRect{r.Left, y, r.Left + zeitBreite + int(e - g) * 2 * wertBreite, y + 2 * lh}, Hellgrau);
            Schrift(c, SchriftText, true);
            Text(c, r.Left + 2, y + lh, was);
            for (std::size_t k = g; k < e; ++k) {
                const int x = r.Left + zeitBreite + int(k - g) * 2 * wertBreite;
                Kasten(c, TRect{x, y + 3, x + 6, y + lh - 3}, K(k).Farbe);
                Text(c, x + 9, y + 1, viewer::Gekuerzt(c, K(k).Name() + " [" + K(k).EinheitName() + "]", 2 * wertBreite - 12));
                Schrift(c, SchriftText);
                TextRechts(c, x + wertBreite - 6, y + lh, TR(wmittelwert));
                TextRechts(c, x + 2 * wertBreite - 6, y + lh, TR(wmaximum));
                Schrift(c, SchriftText, true);
            }
            Schrift(c, SchriftText);
        };
        TFluss fluss;
        // A table head stays with its first period row.
        fluss.MitNaechstem = [=](std::size_t i) { return zeilen[i].second == Kopf; };
        // A continuation page that opens with a period row repeats its group's head. Heads and
        // charts get none: Kopf is not below Diagramm, and Diagramm is not below itself.
        fluss.KopfHoehe = [=, this](std::size_t i) { return zeilen[i].second < Diagramm ? 2 * lh + 8 : 0; };
        // For a period row, .first is the group's first channel, which is what the head needs.
        fluss.Kopf = [=](TCanvas &c, const TRect &r, std::size_t i, int y) { kopf(c, r, zeilen[i].first, y); };
        Stapel(ab_profil, wBerichtProfil, hoehen, [=, this](TCanvas &c, const TRect &r, std::size_t i, int y) {
            const auto [g, p] = zeilen[i];
            if (p == Diagramm) {
                // The 16-unit gap is drawn only for the chart that directly follows a table row,
                // the one whose height includes it.
                Balken(c, r, g, y + (i > 0 && zeilen[i - 1].second != Diagramm ? 16 : 0), DiagrammHoehe);
                return;
            }
            if (p == Kopf) {
                kopf(c, r, g, y);
                return;
            }
            const std::size_t e = std::min(B.Kanaele.size(), g + std::size_t(jeTabelle));
            const TProfilZeile &z = B.Profil[p];
            Text(c, r.Left + 2, y, rtl::FormatDateTime(B.ProfilProTag ? "dd.mm.yyyy" : "dd.mm.yyyy hh:nn", z.Anfang));
            for (std::size_t k = g; k < e; ++k) {
                const int x = r.Left + zeitBreite + int(k - g) * 2 * wertBreite;
                const auto &w = z.Werte[k];
                // A period in which the channel has no valid sample shows dashes.
                TextRechts(c, x + wertBreite - 6, y, w.Anzahl ? Zahlwert(K(k), w.Mittel) : "–");
                TextRechts(c, x + 2 * wertBreite - 6, y, w.Anzahl ? Zahlwert(K(k), w.Max) : "–");
            }
            Linie(c, r.Left, y + lh - 1, r.Left + zeitBreite + int(e - g) * 2 * wertBreite, y + lh - 1, Hellgrau);
        }, {}, 0, fluss);
    }

    // The bar chart of channel k's time profile in Hoehe from y: the maximum
    // as a light bar, the mean dark.
    void Balken(TCanvas &c, const TRect &r, std::size_t k, int y, int Hoehe) const
    {
        Schrift(c, SchriftText, true);
        Text(c, r.Left, y, K(k).Name() + " [" + K(k).EinheitName() + "]: " + TR(wmittelwert) + " / " + TR(wmaximum));
        Schrift(c, SchriftKlein);
        // The scale always spans zero: the top is the largest of 0 and all means and maxima, and
        // the bottom the smallest. Bars therefore grow from the zero line up or down.
        double oben = 0, unten = 0;
        for (const TProfilZeile &z : B.Profil)
            if (z.Werte[k].Anzahl) {
                oben = std::max({oben, z.Werte[k].Max, z.Werte[k].Mittel});
                unten = std::min({unten, z.Werte[k].Max, z.Werte[k].Mittel});
            }
        // When all values are zero, the scale becomes 0..1, so yv never divides by zero.
        if (oben <= unten)
            oben = unten + 1;
        const std::string obenText = Zahlwert(K(k), oben), untenText = Zahlwert(K(k), unten);
        // Room on the left for the scale's top and bottom values, at least 50 units.
        const int links = std::max({50, c.TextWidth(obenText) + 8, c.TextWidth(untenText) + 8});
        // The plot keeps one line above it for the title and room below it for the period labels.
        const TRect f{r.Left + links, y + lh + 4, r.Right, y + Hoehe - lh - 16};
        // Value to y. Example: on a scale of 0..40 with a plot 100 units high, 10 lands 25 units
        // above the bottom.
        const auto yv = [&](double v) { return f.Bottom - int(std::lround((v - unten) / (oben - unten) * (f.Bottom - f.Top))); };
        c.Brush.Color = Grau;
        c.FrameRect(f);
        TextRechts(c, f.Left - 4, f.Top - 4, obenText);
        TextRechts(c, f.Left - 4, f.Bottom - lh + 2, untenText);
        const int n = int(B.Profil.size());
        // Each period gets an equal slot. The light maximum bar fills the slot less 1 unit on each
        // side, and the mean bar its middle half, at least 1 unit wide.
        const double sw = double(f.Right - f.Left) / n;
        const gfx::TColor farbe = K(k).Farbe;
        // The light colour mixes one part of the channel colour with three parts white in each
        // channel: a component of 0 becomes 191, and 255 stays 255.
        const gfx::TColor hell = gfx::RGB((gfx::GetRValue(farbe) + 3 * 255) / 4, (gfx::GetGValue(farbe) + 3 * 255) / 4,
                                          (gfx::GetBValue(farbe) + 3 * 255) / 4);
        const int null = yv(0);
        for (int p = 0; p < n; ++p) {
            const auto &w = B.Profil[std::size_t(p)].Werte[k];
            // Slot edges are rounded from p × sw, so neighbouring slots share an edge and the last
            // slot ends at the plot's right side.
            const int x1 = f.Left + int(std::lround(p * sw)) + 1, x2 = f.Left + int(std::lround((p + 1) * sw)) - 1;
            if (w.Anzahl && x2 > x1) {
                Kasten(c, TRect{x1, std::min(null, yv(w.Max)), x2, std::max(null, yv(w.Max))}, hell);
                const int m1 = x1 + (x2 - x1) / 4, m2 = x2 - (x2 - x1) / 4;
                Kasten(c, TRect{m1, std::min(null, yv(w.Mittel)), std::max(m2, m1 + 1), std::max(null, yv(w.Mittel))}, farbe);
            }
        }
        // labels of the first, middle and last period
        Schrift(c, SchriftKlein, false, Grau);
        const char *muster = B.ProfilProTag ? "dd.mm." : "hh:nn";
        // Labels the first, middle and last period; with one period all three land on the same
        // slot. The profile is not empty here, so n is at least 1.
        for (const int p : {0, n / 2, n - 1}) {
            const std::string t = rtl::FormatDateTime(muster, B.Profil[std::size_t(p)].Anfang);
            const int x = f.Left + int(std::lround((p + 0.5) * sw)) - c.TextWidth(t) / 2;
            // Centred on the slot, but clamped so the label stays within the plot's width.
            Text(c, std::clamp(x, f.Left, f.Right - c.TextWidth(t)), f.Bottom + 2, t);
        }
        Schrift(c, SchriftText);
    }

    // ---- comments ----
    void Kommentare()
    {
        // Fixed widths for the number and time columns; the comment text and its values wrap in
        // the rest.
        const int nrBreite = 34, zeitBreite = 150;
        const int textBreite = R.Right - R.Left - nrBreite - zeitBreite;
        std::vector<std::vector<std::string>> texte, werte;
        // Item 0 is the comment table's head. Then comes one item per comment (or one "no
        // comments" line), then the audio heading and one row per audio comment, then one detail
        // graph per comment when details are asked for.
        std::vector<int> hoehen{lh + 6};
        for (const TKommentarZeile &z : B.Kommentare) {
            std::string t;
            for (const std::string &l : z.Text)
                t += (t.empty() ? "" : "\n") + l;
            Schrift(C, SchriftText);
            texte.push_back(Umbrechen(C, t, textBreite));
            std::string w;
            // One line of the channel values at the comment's row, "name: value" joined by ";  ",
            // with a dash for an invalid sample. It is wrapped in small type.
            for (std::size_t k = 0; k < B.Kanaele.size(); ++k)
                w += (k ? ";  " : "") + K(k).Name() + ": " + (z.Werte[k] ? Wert(K(k), *z.Werte[k]) : "—");
            Schrift(C, SchriftKlein);
            werte.push_back(Umbrechen(C, w, textBreite));
            // The row height is the text lines at lh, the value lines at lh - 2 and 6 units of
            // space, matching how the drawing closure advances.
            hoehen.push_back(int(texte.back().size()) * lh + int(werte.back().size()) * (lh - 2) + 6);
        }
        // The placeholder item for an empty table keeps the index ranges below in place.
        if (B.Kommentare.empty())
            hoehen.push_back(lh);
        // Items from audioAb on are audio; those from detailAb on are detail graphs.
        const std::size_t audioAb = hoehen.size();
        if (!B.Audio.empty()) {
            // The audio heading item is three lines: a gap, the bold title at y + lh, and the
            // table head at y + 2·lh + 2.
            hoehen.push_back(3 * lh);
            for (std::size_t a = 0; a < B.Audio.size(); ++a)
                hoehen.push_back(lh);
        }
        const std::size_t detailAb = hoehen.size();
        const double m = B.Optionen.DetailMinuten;
        // two detail graphs to a page
        const int detailH = (R.Bottom - R.Top - KopfHoehe()) / 2;
        if (m > 0)
            for (std::size_t i = 0; i < B.Kommentare.size(); ++i)
                hoehen.push_back(detailH);
        // the heads of the comment table and of the audio table at y
        const auto kommentarKopf = [=, this](TCanvas &c, const TRect &r, int y) {
            Kasten(c, TRect{r.Left, y, r.Right, y + lh}, Hellgrau);
            Schrift(c, SchriftText, true);
            Text(c, r.Left + 2, y, TR(wBerichtNr));
            Text(c, r.Left + nrBreite, y, TR(wZeit));
            Text(c, r.Left + nrBreite + zeitBreite, y, TR(wKommentar));
            Schrift(c, SchriftText);
        };
        const auto audioKopf = [=, this](TCanvas &c, const TRect &r, int y) {
            Kasten(c, TRect{r.Left, y, r.Right, y + lh - 2}, Hellgrau);
            Schrift(c, SchriftText, true);
            Text(c, r.Left + 2, y, TR(wZeit));
            Text(c, r.Left + zeitBreite, y, TR(wBerichtDateiname));
            TextRechts(c, r.Right - 4, y, TR(wBerichtDauer));
            Schrift(c, SchriftText);
        };
        const bool mitKommentaren = !B.Kommentare.empty();
        TFluss fluss;
        // The table head stays with the first comment. The audio heading stays with the first
        // audio row only when there is audio; otherwise audioAb equals detailAb and the rule does
        // not apply.
        fluss.MitNaechstem = [=](std::size_t i) { return i == 0 || (i == audioAb && audioAb < detailAb); };
        // A continuation page that opens with a comment repeats the comment head, and one that
        // opens with an audio row repeats the audio head. The head items themselves answer 0
        // because they draw their own.
        fluss.KopfHoehe = [=, this](std::size_t i) {
            if (mitKommentaren && i > 0 && i < audioAb)
                return lh + 6;
            return i > audioAb && i < detailAb ? lh + 2 : 0;
        };
        // Picks the head by the range the opening item lies in.
        fluss.Kopf = [=](TCanvas &c, const TRect &r, std::size_t i, int y) {
            if (i < audioAb)
                kommentarKopf(c, r, y);
            else
                audioKopf(c, r, y);
        };
        Stapel(ab_kommentare, wBerichtKommentare, hoehen,
               [=, this](TCanvas &c, const TRect &r, std::size_t i, int y) {
                   if (i == 0) {
                       kommentarKopf(c, r, y);
                       return;
                   }
                   if (i < audioAb) {
                       if (B.Kommentare.empty()) {
                           Text(c, r.Left, y, TR(wBerichtKeineKommentare));
                           return;
                       }
                       // Item 1 is comment 0, and its number in the table counts from 1, which is
                       // the number the route's pins show.
                       const std::size_t n = i - 1;
                       Schrift(c, SchriftText);
                       Text(c, r.Left + 2, y, std::to_string(n + 1));
                       Text(c, r.Left + nrBreite, y, Zeit(B.Kommentare[n].Zeit));
                       int yy = y;
                       for (const std::string &t : texte[n]) {
                           Text(c, r.Left + nrBreite + zeitBreite, yy, t);
                           yy += lh;
                       }
                       Schrift(c, SchriftKlein, false, Grau);
                       for (const std::string &t : werte[n]) {
                           Text(c, r.Left + nrBreite + zeitBreite, yy, t);
                           yy += lh - 2;
                       }
                       Schrift(c, SchriftText);
                       Linie(c, r.Left, yy + 3, r.Right, yy + 3, Hellgrau);
                       return;
                   }
                   if (i < detailAb) {
                       // The audio heading item draws the section title and the table head of its
                       // own.
                       if (i == audioAb) {
                           Schrift(c, 11, true);
                           Text(c, r.Left, y + lh, TR(wBerichtAudio));
                           audioKopf(c, r, y + 2 * lh + 2);
                           return;
                       }
                       const TAudioZeile &a = B.Audio[i - audioAb - 1];
                       // The audio length in seconds with one decimal.
                       const std::string dauer = rtl::Format("%0:0.1f", {a.Dauer * rtl::SecsPerDay}) + " s";
                       Text(c, r.Left + 2, y, Zeit(a.Zeit));
                       // The file name is shortened to leave room for the duration on the right
                       // and a 12-unit gap.
                       Text(c, r.Left + zeitBreite, y,
                            viewer::Gekuerzt(c, a.Name, r.Right - 4 - c.TextWidth(dauer) - 12 - (r.Left + zeitBreite)));
                       TextRechts(c, r.Right - 4, y, dauer);
                       return;
                   }
                   // a detail graph around comment n
                   const std::size_t n = i - detailAb;
                   Schrift(c, 11, true);
                   std::string titel = Einsetzen(TR(wBerichtDetail), {std::to_string(n + 1),
                                                 B.Kommentare[n].Text.empty() ? "" : B.Kommentare[n].Text.front()});
                   Text(c, r.Left, y + 10, viewer::Gekuerzt(c, titel, r.Right - r.Left));
                   Schrift(c, SchriftText);
                   // The window is the comment's time ± m minutes, turned into days.
                   const rtl::TDateTime t = B.Kommentare[n].Zeit, d = m / (24 * 60);
                   const auto &zt = Doc.Log().Zeiten;
                   // Binary searches on the row times, which therefore must be in ascending order:
                   // von is the first row at or after the start, bis the last row at or before the
                   // end. Example: rows a minute apart, m = 5 and a comment at the hour give the
                   // 11 rows from five minutes before to five after.
                   const auto von = std::int32_t(std::lower_bound(zt.begin(), zt.end(), t - d) - zt.begin());
                   auto bis = std::int32_t(std::upper_bound(zt.begin(), zt.end(), t + d) - zt.begin()) - 1;
                   const int top = y + lh + 16, h = detailH - lh - 30;
                   // A window with fewer than two rows is widened to von and the next row, but
                   // never beyond the log's last row.
                   if (bis <= von)
                       bis = std::min(von + 1, Doc.Log().Zeilen() - 1);
                   Graph(c, TRect{r.Left, top, r.Right, top + h}, von, bis);
               },
               {}, 0, fluss);
    }

    // ---- route ----
    void Route()
    {
        // One page: the time shift and coverage, a square map as large as the width and the height
        // left after four lines allow, then the key.
        Seiten.push_back({ab_route, [this](TCanvas &c, const TRect &r) {
                              const TRoute &rt = *B.Route;
                              int y = Ueberschrift(c, r, wBerichtRoute, false);
                              Schrift(c, SchriftText);
                              for (const std::string &z :
                                   Umbrechen(c,
                                             Einsetzen(TR(wBerichtVerschiebung),
                                                       {rtl::Format("%0:0.1f", {rt.Verschiebung}),
                                                        rtl::Format("%0:0.1f", {rt.Abdeckung * 100})}),
                                             r.Right - r.Left)) {
                                  Text(c, r.Left, y, z);
                                  y += lh;
                              }
                              y += 6;
                              // Four lines are kept free below the map for the key.
                              const int seite = std::min(r.Right - r.Left, r.Bottom - y - 4 * lh);
                              const TRect f{r.Left, y, r.Left + seite, y + seite};
                              Karte(c, f, rt);
                              // the band colours' key
                              int ly = f.Bottom + 8;
                              // The key is drawn only when the first chosen channel has limits,
                              // since the track's colours are that channel's bands.
                              if (!B.Kanaele.empty() && B.Baender[0].HatGrenzen) {
                                  const TBandFigur &bf = B.Baender[0];
                                  const std::string u = " " + K(0).EinheitName();
                                  int x = r.Left;
                                  Schrift(c, SchriftKlein);
                                  Text(c, x, ly, K(0).Name() + ":");
                                  x += c.TextWidth(K(0).Name() + ":") + 8;
                                  // The key labels each band by its upper limit, and the last band
                                  // as from limit 3.
                                  const std::string namen[4] = {"< " + Zahl(bf.Grenzen[0]) + u, "< " + Zahl(bf.Grenzen[1]) + u,
                                                                "< " + Zahl(bf.Grenzen[2]) + u, "≥ " + Zahl(bf.Grenzen[2]) + u};
                                  for (int b = 0; b < 4; ++b) {
                                      Kasten(c, TRect{x, ly + 4, x + 22, ly + 8}, BandLinie(b));
                                      Text(c, x + 26, ly, namen[b]);
                                      x += 26 + c.TextWidth(namen[b]) + 14;
                                  }
                              }
                          }});
    }

    // The track's colour for a band: the hues of the graph's bands (green,
    // yellow, red, magenta) strong enough for a line on white.
    static gfx::TColor BandLinie(int b)
    {
        static const gfx::TColor farben[4] = {0x00A800, 0x00B8E8, 0x0000E0, 0xC000C0};
        // Band -1 (no sample since the last point) and anything out of range draw grey.
        return b < 0 || b > 3 ? Grau : farben[b];
    }

    // Draws the route on a square map: a round-stepped grid, the track coloured by band, start and
    // end marks, numbered pins, a scale bar and a north arrow. X and Y are metres, drawn at one
    // scale on both axes, so distances keep their proportions.
    void Karte(TCanvas &c, const TRect &f, const TRoute &rt) const
    {
        Kasten(c, f, 0xFBFBFB);
        // The bounding box starts at 0, 0, so the origin of the route's coordinates is always
        // inside the map.
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const TRoutenPunkt &p : rt.Punkte) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
        // The larger extent of the box, at least 10 m, plus 15% margin, fills the square.
        const double spanne = std::max({maxX - minX, maxY - minY, 10.0}) * 1.15;
        const double mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
        // Drawing units per metre, the same on both axes.
        const double massstab = (f.Right - f.Left) / spanne; // units per metre
        const auto px = [&](double x) { return f.Left + int(std::lround((x - mx) * massstab + (f.Right - f.Left) / 2.0)); };
        // Y is flipped, so north is up.
        const auto py = [&](double y) { return f.Top + int(std::lround((f.Bottom - f.Top) / 2.0 - (y - my) * massstab)); };
        // a grid of a round step, about five lines across
        double schritt = 1;
        // The first pass grows the step by 10, 5 or 2 until five steps cover the span. The second
        // takes the smallest 1, 2 or 5 × 10^k that gives at most eight lines, if that is smaller.
        // Example: a span of 2300 m gives 1000 from the first pass and 500 from the second (4.6
        // lines), so the grid step is 500 m.
        while (schritt * 5 < spanne)
            schritt *= schritt * 2 < spanne / 5 ? 10 : (schritt * 5 < spanne / 5 ? 5 : 2);
        for (const double s0 : {1.0, 2.0, 5.0})
            for (double s = s0; s < 1e7; s *= 10)
                if (spanne / s <= 8) {
                    schritt = std::min(schritt, s);
                    break;
                }
        c.SetClipRect(f);
        // The grid starts at a multiple of the step below the view's edge, so the lines sit on
        // round coordinates.
        const double x0 = std::floor((mx - spanne / 2) / schritt) * schritt;
        const double y0 = std::floor((my - spanne / 2) / schritt) * schritt;
        for (double x = x0; x <= mx + spanne / 2; x += schritt)
            Linie(c, px(x), f.Top, px(x), f.Bottom, 0xE0E0E0);
        for (double y = y0; y <= my + spanne / 2; y += schritt)
            Linie(c, f.Left, py(y), f.Right, py(y), 0xE0E0E0);
        // the track, coloured by band
        c.Pen.Width = 3;
        // Each segment takes the band of its end point, which holds the largest value since the
        // previous point.
        for (std::size_t i = 1; i < rt.Punkte.size(); ++i) {
            const TRoutenPunkt &a = rt.Punkte[i - 1], &b = rt.Punkte[i];
            c.Pen.Color = BandLinie(b.Band);
            c.MoveTo(px(a.X), py(a.Y));
            c.LineTo(px(b.X), py(b.Y));
        }
        c.Pen.Width = 1;
        // start and end
        if (!rt.Punkte.empty()) {
            c.Brush.Style = gfx::bsSolid;
            c.Brush.Color = gfx::clWhite;
            c.Pen.Color = gfx::clBlack;
            const TRoutenPunkt &s = rt.Punkte.front(), &e = rt.Punkte.back();
            // The start is drawn as a white circle and the end as a black square; the -4/+5 bounds
            // centre the 9-unit mark on the point.
            c.Ellipse(px(s.X) - 4, py(s.Y) - 4, px(s.X) + 5, py(s.Y) + 5);
            c.Brush.Color = gfx::clBlack;
            c.Rectangle(px(e.X) - 4, py(e.Y) - 4, px(e.X) + 5, py(e.Y) + 5);
        }
        // a pin per comment, with its number in the comment table
        Schrift(c, SchriftKlein, true);
        for (const TRoute::TPin &p : rt.Pins) {
            const int x = px(p.X), y = py(p.Y);
            c.Pen.Color = gfx::clBlack;
            c.MoveTo(x, y);
            // A 14-unit stem with the comment's number in a box above it.
            c.LineTo(x, y - 14);
            const std::string n = std::to_string(p.Nummer);
            const int w = c.TextWidth(n) + 6, h = c.TextHeight(n) + 2;
            c.Brush.Style = gfx::bsSolid;
            c.Brush.Color = 0x80FFFF;
            c.Rectangle(x - w / 2, y - 14 - h, x - w / 2 + w, y - 14);
            Text(c, x - w / 2 + 3, y - 14 - h + 1, n);
        }
        c.ClearClipRect();
        c.Brush.Style = gfx::bsSolid;
        c.Brush.Color = Grau;
        c.FrameRect(f);
        // the scale bar: the grid step
        Schrift(c, SchriftKlein);
        // The scale bar is one grid step long, so it matches the spacing of the grid lines.
        const int sl = int(std::lround(schritt * massstab));
        const int sx = f.Left + 12, sy = f.Bottom - 14;
        // A white patch behind the bar, sized for labels up to "0000 km", keeps the bar readable
        // over the track.
        Kasten(c, TRect{sx - 4, sy - 16, sx + sl + 8 + c.TextWidth("0000 km"), sy + 8}, gfx::clWhite);
        c.Pen.Width = 2;
        Linie(c, sx, sy, sx + sl, sy);
        c.Pen.Width = 1;
        Linie(c, sx, sy - 4, sx, sy + 4);
        Linie(c, sx + sl, sy - 4, sx + sl, sy + 4);
        // Steps from 1000 m on are labelled in kilometres: 500 reads "500 m", 2000 reads "2 km".
        const std::string m = schritt >= 1000 ? Zahl(schritt / 1000) + " km" : Zahl(schritt) + " m";
        Text(c, sx + sl + 6, sy - c.TextHeight(m) / 2, m);
        // the north arrow
        const int nx = f.Right - 24, ny = f.Top + 14;
        c.Brush.Style = gfx::bsSolid;
        c.Brush.Color = gfx::clBlack;
        c.Pen.Color = gfx::clBlack;
        // An arrowhead pointing up, with "N" above it.
        c.Polygon(std::vector<rtl::TPoint>{{nx, ny + 6}, {nx - 7, ny + 30}, {nx, ny + 24}, {nx + 7, ny + 30}});
        Schrift(c, SchriftText, true);
        Text(c, nx - c.TextWidth("N") / 2, ny - 8, "N");
    }
};

// The drawing area of a page (in drawing units) and the margins the report
// keeps inside it on each side.
struct TPapierMass {
    int W = 0, H = 0;
    int Links = 0, Oben = 0, Rechts = 0, Unten = 0;
};

// The content area: the margins, less a band of header height at the top and one of the same
// height at the bottom for the footer.
TRect Inhalt(const TPapierMass &P, int KopfH)
{
    return TRect{P.Links, P.Oben + KopfH, P.W - P.Rechts, P.H - P.Unten - KopfH};
}

// The running header and footer, drawn in the bands Inhalt leaves free.
void KopfUndFuss(TCanvas &C, const TBericht &B, const viewer::TViewerDoc &Doc, const TPapierMass &P, int Seite,
                 int Seiten)
{
    Schrift(C, SchriftKlein, false, Grau);
    const int h = C.TextHeight("Tg");
    // The footer's text sits one text height above the bottom margin, with its rule 4 units above
    // the text.
    const int links = P.Links, rechts = P.W - P.Rechts, oben = P.Oben, unten = P.H - P.Unten - h;
    const std::string zeitraum = Zeit(B.Deckblatt.Anfang) + " – " + Zeit(B.Deckblatt.Ende);
    TextRechts(C, rechts, oben, zeitraum);
    // The title's first line is shortened to leave the period on the right and a 20-unit gap.
    Text(C, links, oben, viewer::Gekuerzt(C, Kopfzeile(B.Titel), rechts - links - C.TextWidth(zeitraum) - 20));
    Linie(C, links, oben + h + 3, rechts, oben + h + 3, 0xC0C0C0);
    Linie(C, links, unten - 4, rechts, unten - 4, 0xC0C0C0);
    const std::string seite = Einsetzen(TR(wBerichtSeite), {std::to_string(Seite), std::to_string(Seiten)});
    Text(C, links, unten,
         viewer::Gekuerzt(C, rtl::ExtractFileName(Doc.Log().DateiName), rechts - links - C.TextWidth(seite) - 20));
    TextRechts(C, rechts, unten, seite);
}

// The height of each header or footer band: one line of small text plus 16.
int KopfHoehe(TCanvas &C)
{
    Schrift(C, SchriftKlein);
    return C.TextHeight("Tg") + 16;
}

// The report keeps 12 mm from the paper's edges. A PDF page is drawn from
// the paper's corner; a printer's page area lies inside the printer's
// margins, so the report keeps what is left of the 12 mm there: the pages
// come out the same on paper as in the PDF.
constexpr double RandMM = 12;

// Page size in drawing units, and the margins the report adds inside the device's printable area
// to reach 12 mm from the paper's edge.
TPapierMass Mass(QPagedPaintDevice &G)
{
    TPapierMass p;
    // Converts device pixels to drawing units. Example: 4960 pixels at 600 dpi give 793 units at
    // 96 per inch.
    const double f = double(Aufloesung) / G.logicalDpiX();
    p.W = int(G.width() * f);
    p.H = int(G.height() * f);
    const QPageLayout l = G.pageLayout();
    const QRectF ganz = l.fullRect(QPageLayout::Millimeter), bereich = l.paintRect(QPageLayout::Millimeter);
    // Never negative: a device margin above 12 mm adds nothing. Example: a 5 mm printer margin
    // leaves 7 mm, about 26 units; the PDF's zero margins leave 12 mm, 45 units.
    const auto rand = [](double GeraetMM) { return int(std::lround(std::max(0.0, RandMM - GeraetMM) / 25.4 * Aufloesung)); };
    p.Links = rand(bereich.left() - ganz.left());
    p.Oben = rand(bereich.top() - ganz.top());
    p.Rechts = rand(ganz.right() - bereich.right());
    p.Unten = rand(ganz.bottom() - bereich.bottom());
    return p;
}

QPageLayout SeitenLayout(const TSeitenOptionen &S)
{
    // Letter when chosen, A4 otherwise; the zero margins make the PDF's drawing area the whole
    // sheet.
    return QPageLayout(QPageSize(S.Papier == pa_letter ? QPageSize::Letter : QPageSize::A4),
                       S.Quer ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

std::unique_ptr<QPdfWriter> PdfGeraet(QIODevice &Ziel, const TBericht &B, const TSeitenOptionen &S)
{
    auto pdf = std::make_unique<QPdfWriter>(&Ziel);
    // At 96 dpi, one drawing unit is one PDF pixel, so Mass's factor is 1 and ZeichneBericht sets
    // no transform.
    pdf->setResolution(Aufloesung);
    pdf->setTitle(gfx::ToQString(Kopfzeile(B.Titel)));
    pdf->setCreator(QStringLiteral("DOZevuz"));
    pdf->setPageLayout(SeitenLayout(S));
    return pdf;
}

} // namespace

// Reads the SOURCE_DATE_EPOCH environment variable of reproducible builds, seconds since the Unix
// epoch. An unset or empty variable, trailing characters or a negative number give nullopt.
std::optional<std::int64_t> QuellDatumEpoche()
{
    const char *s = std::getenv("SOURCE_DATE_EPOCH");
    if (!s || !*s)
        return std::nullopt;
    char *ende = nullptr;
    const long long v = std::strtoll(s, &ende, 10);
    if (*ende != '\0' || v < 0)
        return std::nullopt;
    return std::int64_t(v);
}

// Draws every page of the report onto the device. It throws rtl::EInOutError when the canvas
// cannot start or a page cannot begin.
void ZeichneBericht(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S, QPagedPaintDevice &Geraet)
{
    // Declared first, so it is destroyed last and restores the view after all graphs, also when
    // drawing throws.
    TSichtRetter retter(Doc);
    gfx::TCanvas C(&Geraet);
    if (!C.IsActive())
        throw rtl::EInOutError("Cannot draw the report");
    // a device of another resolution (a printer) is drawn on in the same units
    const double f = double(Geraet.logicalDpiX()) / Aufloesung;
    const TPapierMass P = Mass(Geraet);
    const TRect inhalt = Inhalt(P, KopfHoehe(C));
    // the pages' drawings refer to the layout: it lives until they are drawn
    TLayout layout(Doc, B, S, C, inhalt);
    // The whole layout, with all measuring and page breaks, is done before the first page is
    // drawn.
    layout.Alles();
    const std::vector<TSeite> &seiten = layout.Seiten;
    for (std::size_t i = 0; i < seiten.size(); ++i) {
        if (i > 0) {
            C.Painter(); // draws what the canvas gathered before the page ends
            if (!Geraet.newPage())
                throw rtl::EInOutError("Cannot begin page " + std::to_string(i + 1));
        }
        // The scale is set on each page. For the PDF writer f is 1, and no transform is set.
        if (f != 1)
            C.Painter().setTransform(QTransform::fromScale(f, f));
        KopfUndFuss(C, B, Doc, P, int(i) + 1, int(seiten.size()));
        seiten[i].Zeichnen(C, inhalt);
    }
    C.End();
}

// Counts pages without a device of its own: the layout is run on a throwaway in-memory PDF with
// the same paper and orientation, so it breaks pages exactly as BerichtPdf does.
int BerichtSeitenzahl(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S)
{
    TSichtRetter retter(Doc);
    QByteArray leer;
    QBuffer puffer(&leer);
    puffer.open(QIODevice::WriteOnly);
    // The writer draws into the buffer, whose content is discarded when the function returns.
    const auto pdf = PdfGeraet(puffer, B, S);
    gfx::TCanvas C(pdf.get());
    if (!C.IsActive())
        throw rtl::EInOutError("Cannot draw the report");
    TLayout layout(Doc, B, S, C, Inhalt(Mass(*pdf), KopfHoehe(C)));
    layout.Alles();
    const int n = int(layout.Seiten.size());
    C.End();
    return n;
}

// Renders the report into memory; with S.Zeitpunkt set, the result is then given fixed dates and
// ids.
QByteArray BerichtPdf(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S)
{
    QByteArray daten;
    {
        // The inner block ends the buffer and writer before daten is read or rewritten.
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        const auto pdf = PdfGeraet(puffer, B, S);
        ZeichneBericht(Doc, B, S, *pdf);
    }
    // PdfFestlegen replaces the creation dates and ids, and the cover already shows the same
    // moment, so equal input and Zeitpunkt give equal bytes.
    if (S.Zeitpunkt)
        daten = PdfFestlegen(std::move(daten), *S.Zeitpunkt);
    return daten;
}

// Sets every creation and modification date in the PDF's info dictionary and XMP metadata to the
// given UTC moment. The document's ids become a SHA-256 digest of the content. Each field keeps
// its byte length, so the byte offsets in the PDF's cross-reference table stay valid.
QByteArray PdfFestlegen(QByteArray Pdf, std::int64_t Sekunden)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(Sekunden, QTimeZone::utc());
    // The moment in the form each place has, in the length it had there: the
    // writer gives its local time with the zone as "Z" or an offset, which
    // becomes "+00'00'" (PDF) or "+00:00" (ISO) for UTC.
    const auto form = [](QByteArray Datum, QByteArray Null, qsizetype Laenge) {
        // For a 14-character PDF date: a 15-byte field becomes date + "Z", and a 21-byte field
        // becomes date + "+00'00'". Other lengths get date + "Z", padded with blanks or cut to the
        // old length.
        if (Laenge == Datum.size() + 1)
            return Datum + "Z";
        if (Laenge == Datum.size() + Null.size())
            return Datum + Null;
        Datum += "Z";
        return Datum.leftJustified(Laenge, ' ', true);
    };
    const auto ersetze = [&](const QByteArray &Vor, const QByteArray &Datum, const QByteArray &Null,
                             const QByteArray &Ende) {
        // Every occurrence of the marker is handled; the field runs up to the next end mark.
        for (qsizetype p = Pdf.indexOf(Vor); p >= 0; p = Pdf.indexOf(Vor, p + 1)) {
            const qsizetype a = p + Vor.size();
            const qsizetype e = Pdf.indexOf(Ende, a);
            // No end mark, or one more than 40 bytes away, means this is not a date field, and it
            // is left alone.
            if (e < 0 || e - a > 40)
                continue;
            Pdf.replace(a, e - a, form(Datum, Null, e - a));
        }
    };
    // The PDF date form has 14 digits, and the ISO form used in XMP has 19 characters.
    const QByteArray pdfDatum = t.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const QByteArray isoDatum = t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1();
    ersetze("/CreationDate (D:", pdfDatum, "+00'00'", ")");
    ersetze("/ModDate (D:", pdfDatum, "+00'00'", ")");
    for (const char *tag : {"<xmp:CreateDate>", "<xmp:ModifyDate>", "<xmp:MetadataDate>"})
        ersetze(tag, isoDatum, "+00:00", "<");
    // the document's ids: a digest of the file with them blanked, written in
    // the characters each place had (hex digits, a UUID's groups)
    QByteArray ohne = Pdf;
    // After each id marker, the run of hex digits and separators is zeroed in a copy. The digest
    // of that copy depends on the content, fixed dates included, but not on the ids the writer
    // chose.
    const QList<QByteArray> idMarken{"/ID [<", "uuid:"};
    for (const QByteArray &m : idMarken)
        for (qsizetype p = ohne.indexOf(m); p >= 0; p = ohne.indexOf(m, p + 1))
            for (qsizetype i = p + m.size(); i < ohne.size() && std::isxdigit(static_cast<unsigned char>(ohne[i])) |
                                                 (ohne[i] == '-') | (ohne[i] == '>') | (ohne[i] == '<') | (ohne[i] == ' ');
                 ++i)
                ohne[i] = '0';
    // 64 hex characters; ids longer than that reuse them from the start.
    const QByteArray hex = QCryptographicHash::hash(ohne, QCryptographicHash::Sha256).toHex();
    for (const QByteArray &m : idMarken) {
        // Each hex digit of an id is overwritten in turn with the digest's characters, and the
        // separators stay where they were, so the field's length and form do not change.
        for (qsizetype p = Pdf.indexOf(m); p >= 0; p = Pdf.indexOf(m, p + 1)) {
            qsizetype k = 0;
            for (qsizetype i = p + m.size(); i < Pdf.size(); ++i) {
                const char c = Pdf[i];
                if (std::isxdigit(static_cast<unsigned char>(c)))
                    Pdf[i] = hex[k++ % hex.size()];
                else if (c != '-' && c != '<' && c != '>' && c != ' ')
                    break;
                if (c == ']')
                    break;
            }
        }
    }
    return Pdf;
}

void ExportiereBericht(viewer::TViewerDoc &Doc, const TBericht &B, const TSeitenOptionen &S, const std::string &Datei)
{
    // The whole PDF is built in memory first, so when layout or drawing throws, no file is opened.
    // The bytes are then written through TAtomicFile and committed.
    const QByteArray daten = BerichtPdf(Doc, B, S);
    TAtomicFile f(Datei);
    f.Write(daten.constData(), std::size_t(daten.size()));
    f.Commit();
}

} // namespace report

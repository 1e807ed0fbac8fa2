/*
 * Holds the arithmetic behind the viewer's graph. The visible sample range is moved, zoomed and
 * reset in place, and each of those calls reports whether Von or Bis changed so the caller knows a
 * repaint is due. The pixel-to-sample mapping, the scroll bar figures and the repaint interval are
 * all derived from that same range. The value axis is built on LeiterSchritt's 1-2-5 ladder.
 * Comment labels are moved down or sideways past occupied rectangles, and ZeitTicks walks the time
 * grid in tenths of a second using the STMOD level table.
 */
#include "viewer/viewmath.h"

#include "rtl/errors.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <string_view>

namespace viewer {

long long Rnd(double v)
{
    if (std::isnan(v))
        return 0;
    // 9.2e18 lies just under 2^63 (about 9.223e18), so any value that passes these checks converts
    // without overflowing llrint.
    if (v >= 9.2e18)
        return LLONG_MAX;
    if (v <= -9.2e18)
        return LLONG_MIN;
    return std::llrint(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

int RndInt(double v)
{
    const long long r = Rnd(v);
    return int(std::clamp<long long>(r, INT_MIN, INT_MAX));
}

static int Clamp32(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

bool ScrollToPos(TViewRange &r, long long c)
{
    const long long span = r.Span();
    // Span 100, Last 500 and c 480 give von 430 and bis 530; bis is then pinned to 500 and von
    // pulled back to 400, so the span is kept whenever the log is long enough.
    long long von = std::max<long long>(c - span / 2, 0);
    long long bis = von + span;
    if (bis > r.Last) {
        bis = r.Last;
        von = std::max<long long>(bis - span, 0);
    }
    const bool changed = von != r.Von || bis != r.Bis;
    r.Von = Clamp32(von);
    r.Bis = Clamp32(bis);
    return changed;
}

bool Scroll(TViewRange &r, double f)
{
    // The new centre is the current middle plus f spans: Mitte 250, span 100 and f 0.5 give centre
    // 300, so the view becomes 250..350.
    return ScrollToPos(r, (long long)r.Mitte() + Rnd(f * r.Span()));
}

bool RelZoomHere(TViewRange &r, long long a, double f)
{
    // Each side of the anchor is scaled on its own, so a keeps its relative place: Von 100, Bis
    // 300, a 200 and f 0.5 give 50 samples per side and the view 150..250. The floor of 10 stops a
    // zoom-in from collapsing the view.
    const long long left = std::max<long long>(Rnd(double(a - r.Von) * f), 10);
    const long long right = std::max<long long>(Rnd(double(r.Bis - a) * f), 10);
    long long von = std::max<long long>(a - left, 0);
    long long bis = a + right;
    if (bis >= r.Last) {
        bis = (long long)r.Last - 1;
        // On a log of very few samples "one short of the last" would leave no
        // view at all; keep the last sample then rather than an empty graph.
        if (bis <= von && r.Last >= von)
            bis = r.Last;
    }
    const bool changed = von != r.Von || bis != r.Bis;
    r.Von = Clamp32(von);
    r.Bis = Clamp32(bis);
    return changed;
}

bool RelZoom(TViewRange &r, double f) { return RelZoomHere(r, r.Mitte(), f); }

bool ViewAll(TViewRange &r)
{
    const bool changed = r.Von != 0 || r.Bis != r.Last;
    r.Von = 0;
    r.Bis = r.Last;
    return changed;
}

int SampleAtX(const TViewRange &r, int x, int w)
{
    if (w <= 0)
        return r.Von;
    // The column's fraction of the width maps linearly onto the span: Von 100, Bis 300, x 50 and w
    // 200 give 150. Columns outside the graph are clamped to the view's ends.
    const long long p = Rnd(double(x) / w * r.Span() + r.Von);
    return Clamp32(std::clamp<long long>(p, r.Von, r.Bis));
}

double WheelZoomFaktor(int span)
{
    // Wider views take larger steps: span 10 gives 1 and span 1000 gives 1 + ln(100)/20, about
    // 1.23. The cap of 1.5 is reached from a span of about 2.2e5.
    const double z = 1 + std::log(double(span) / 10) / 20;
    return std::min(z, 1.5);
}

bool WheelZoom(TViewRange &r, int x, int w, int delta)
{
    if (r.Leer() || w <= 0)
        return false;
    // The anchor is computed like SampleAtX but unclamped, so the sample under the cursor stays
    // put. Zooming in divides by the factor and zooming out multiplies by it.
    const long long a = Rnd(double(x) / w * r.Span() + r.Von);
    const double z = WheelZoomFaktor(r.Span());
    return RelZoomHere(r, a, delta > 0 ? 1 / z : z);
}

TScrollbarWerte ScrollbarUpdate(const TViewRange &r)
{
    TScrollbarWerte s;
    if (r.Last < 1)
        return s;
    s.Gueltig = true;
    s.Min = 0;
    s.Max = r.Last;
    s.PageSize = r.Span();
    s.Position = r.Von;
    // The large change is half a page, limited by what remains to the end and by 1000 samples.
    // Last 5000 with the view 4800..5000 gives step 200 and LargeChange 100, while a page of 3000
    // gives 500.
    long long step = s.PageSize;
    if ((long long)s.Position + s.PageSize > s.Max)
        step = (long long)s.Max - s.Position;
    step = std::min<long long>(step, 1000);
    if (step > 10)
        s.LargeChange = int(step / 2);
    return s;
}

int RepaintDelay(double elapsedMs)
{
    // Waits half as long as the last repaint took, kept between 10 ms and 1 s: a 60 ms repaint
    // gives 30 ms.
    return int(std::clamp<long long>(Rnd(elapsedMs * 0.5), 10, 1000));
}

double LeiterSchritt(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return 0;
    // the power of ten at or below x, corrected where log10 rounds across it
    double p = std::pow(10.0, std::floor(std::log10(x)));
    // For x = 0.3, log10 floors to -1 and p is 0.1. These branches only act where pow or log10
    // lands a hair on the wrong side of a power of ten.
    if (p > x)
        p /= 10;
    else if (p * 10 <= x)
        p *= 10;
    // The first of 1p, 2p and 5p that is not below x wins: 0.3 gives 0.5 and 250 gives 500. An x
    // above 5p, such as 700, falls through to 1000.
    for (double f : {1.0, 2.0, 5.0})
        if (f * p >= x)
            return f * p;
    return 10 * p;
}

double AutoYMax(double m)
{
    // m = 73 gives a ladder step of 10 for 7.3 and a top of 100; m = 3 gives 5, which is raised to
    // the minimum of 10.
    double y = std::max(0.1, m);
    if (std::isnan(m))
        y = 0.1;
    if (y > 200000)
        return y;
    return std::max(10.0, 10 * LeiterSchritt(y / 10));
}

TWertAchse AngepassteWertAchse(double f)
{
    TWertAchse a;
    // f = 42 gives step 5 (LeiterSchritt of 4.2) and ceil(8.4) = 9 parts, so the top is 45. For f
    // at or below 0 the step is 0, Top becomes 0 and Teile keeps its default.
    const double schritt = LeiterSchritt(f / 10);
    if (!(schritt > 0)) {
        a.Top = 0;
        return a;
    }
    // a quotient a hair above a whole number is that number
    a.Teile = std::clamp(int(std::ceil(f / schritt - 1e-9)), 1, 10);
    a.Top = a.Teile * schritt;
    return a;
}

std::string AngepasstesLabelFormat(const TWertAchse &a)
{
    // Starts with no decimals for tops of 20 or more and one below that, then raises the count to
    // the step's own decimals: a step of 0.5 needs 1, 0.02 needs 2, and 5 or 10 need none. The
    // 1e-9 keeps an exact power of ten, whose log10 may come out a hair low, from asking for one
    // decimal too many.
    int stellen = std::string_view(WertLabelFormat(a.Top, 0)) == "%0:5.0f" ? 0 : 1;
    const double schritt = a.Schritt();
    if (schritt > 0)
        stellen = std::max(stellen, int(-std::floor(std::log10(schritt) + 1e-9)));
    return "%0:5." + std::to_string(std::clamp(stellen, 0, 9)) + "f";
}

const char *WertLabelFormat(double yMax, double yMin)
{
    return (yMax - yMin) / 20 >= 1 ? "%0:5.0f" : "%0:5.1f";
}

bool Ueberlappen(const rtl::TRect &a, const rtl::TRect &b)
{
    // Right and Bottom are exclusive, so rectangles that only touch along an edge do not overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

rtl::TRect LabelPlatz(rtl::TRect Box, int Zeiger, const std::vector<rtl::TRect> &Belegt,
                      const std::vector<rtl::TRect> &Randlabels, int LinksFrei, int RechtsFrei, int Unten)
{
    // The pointer counts as part of the box, so it is kept clear of occupied areas too.
    auto mitZeiger = [Zeiger](rtl::TRect b) {
        b.Bottom += Zeiger;
        return b;
    };
    auto schiebe = [](rtl::TRect b, int dx, int dy) {
        return rtl::TRect{b.Left + dx, b.Top + dy, b.Right + dx, b.Bottom + dy};
    };
    // the first place from b down that overlaps nothing of Belegt; false
    // when there is none above Unten
    auto senke = [&](rtl::TRect &b) {
        // Each pass moves the box below the lowest bottom it overlaps, plus 2 pixels, and then
        // repeats, since the new place may hit other rectangles.
        for (;;) {
            int tiefer = b.Top;
            for (const rtl::TRect &o : Belegt)
                if (Ueberlappen(mitZeiger(b), o))
                    tiefer = std::max(tiefer, o.Bottom + 2);
            if (tiefer == b.Top)
                return true;
            b = schiebe(b, 0, tiefer - b.Top);
            if (b.Bottom + Zeiger > Unten)
                return false;
        }
    };
    auto amRand = [&](const rtl::TRect &b) {
        return std::any_of(Randlabels.begin(), Randlabels.end(),
                           [&](const rtl::TRect &r) { return Ueberlappen(mitZeiger(b), r); });
    };
    // A failed descent leaves b somewhere lower down, so it is reset to the original place.
    rtl::TRect b = Box;
    if (!senke(b))
        b = Box;
    if (amRand(b) && b.Width() <= RechtsFrei - LinksFrei) {
        // dx pushes the left edge right to LinksFrei or the right edge left to RechtsFrei; Left 5
        // with LinksFrei 40 gives dx 35. The shifted box then descends from its own row, and it
        // keeps that row if the descent fails.
        const int dx = b.Left < LinksFrei ? LinksFrei - b.Left : b.Right > RechtsFrei ? RechtsFrei - b.Right : 0;
        rtl::TRect c = schiebe(Box, dx, 0);
        if (senke(c))
            b = c;
        else
            b = schiebe(Box, dx, 0);
    }
    return b;
}

// In tenths of a second: a day, an hour, 15 minutes, a minute, 15 seconds and a second. Each
// divides the one before it, and ZeitTicks relies on that.
const int STMOD[ZeitStufen] = {864000, 36000, 9000, 600, 150, 10};
const char *const STFORM[ZeitStufen] = {"dddd", "hh", "hh:nn", "hh:nn", "hh:nn:ss", "hh:nn:ss"};
const int STTW[ZeitStufen] = {8, 2, 5, 5, 8, 8};

// Coarser levels draw darker: level 0 is black, and level 3 gives exactly 127.5, which rounds to
// the even 128.
int StufenGrau(int level) { return std::min<int>(RndInt(level / 6.0 * 255), 255); }

std::int32_t TSD(double t)
{
    // Checked before rounding so that an out-of-range time raises instead of being clamped by Rnd;
    // half a day is 432000 tenths.
    const double v = t * 864000;
    if (!(v > -2147483648.5 && v < 2147483647.5))
        throw rtl::ERangeError();
    return std::int32_t(Rnd(v));
}

std::vector<TZeitTick> ZeitTicks(double t0, double t1, int breite, int c)
{
    std::vector<TZeitTick> out;
    if (breite <= 0)
        return out;
    const double s = (t1 - t0) * 86400.0 / breite; // seconds per pixel
    if (!(s > 0) || !std::isfinite(s))
        return out;
    // Candidate ticks are multiples of step tenths of a second, and the step grows as each pixel
    // covers more seconds: 45 seconds per pixel gives 30.
    const int step = s > 300 ? 300 : s > 60 ? 60 : s > 30 ? 30 : s > 20 ? 20 : s > 10 ? 10 : 1;
    // Times are counted from the start's whole day so that the tenths stay within TSD's 32-bit
    // range.
    const double d = std::trunc(t0);
    const std::int32_t z0 = TSD(t0 - d);
    const std::int32_t z1 = TSD(t1 - d);
    const long long a = z0 / step;
    const long long b = z1 / step;
    // Each level's period divides the one above it, and a level is shown
    // when its marks lie more than 16 pixels apart, which holds for the
    // coarse levels down to some level J: a tick is shown exactly when it is
    // a multiple of STMOD[J]. Only the multiples of both the step and
    // STMOD[J] are visited (a long log at a coarse step has many more).
    int feinste = -1;
    for (int j = 0; j < ZeitStufen; ++j)
        if ((STMOD[j] / 10.0) / s > 16)
            feinste = j;
    if (feinste < 0)
        return out;
    // At 60 seconds per pixel the day and hour levels pass the 16-pixel test (1440 and 60 pixels)
    // but 15 minutes does not (15 pixels). So feinste is 1 and schritt is lcm(30, 36000) / 30 =
    // 1200, one visit per hour.
    const long long schritt = std::lcm<long long>(step, STMOD[feinste]) / step;
    auto aufwaerts = [](long long x, long long m) { // the smallest multiple of m not below x
        // The double modulo turns the negative remainder that C++ gives for a negative x, as for a
        // negative t0, into the distance to the next multiple.
        const long long r = ((x % m) + m) % m;
        return r == 0 ? x : x + (m - r);
    };
    for (long long i = aufwaerts(a, schritt); i <= b; i += schritt) {
        const long long tick = i * step;
        int level = -1;
        // The first match is the coarsest level that divides the tick, so a midnight tick is level
        // 0 although it is also a whole hour.
        for (int j = 0; j < ZeitStufen; ++j)
            if (tick % STMOD[j] == 0) {
                level = j;
                break;
            }
        if (level < 0)
            continue;
        const double spacing = (STMOD[level] / 10.0) / s;
        if (!(spacing > 16))
            continue;
        TZeitTick t;
        // Dividing by 10 turns tenths into seconds, and dividing by s turns seconds into pixels.
        t.X = RndInt(double(tick - z0) / s / 10);
        t.Stufe = level;
        t.Zeit = d + double(tick) / 864000;
        t.Beschriftbar = spacing > double(STTW[level]) * c;
        out.push_back(t);
    }
    return out;
}

} // namespace viewer

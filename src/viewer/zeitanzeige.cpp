#include "viewer/zeitanzeige.h"

#include "app/translateu.h"
#include "rtl/numfmt.h"
#include "viewer/viewmath.h"

#include <cmath>
#include <cstdlib>

namespace viewer {

namespace {

constexpr int ZehntelBreite = 10; // "hh:nn:ss.z" in characters
constexpr int DatumBreite = 19;   // "dddd" and the short date, in characters

// The weekday of t in the program's language (the fixed formats of rtl name
// it in English).
std::string Wochentag(double t) { return TR(TWord(wSonntag + rtl::DayOfWeek(t) - 1)); }

std::string MitZehnteln(double t, int zehntel)
{
    return rtl::FormatDateTime("hh:nn:ss", t) + rtl::DefaultFormatSettings().DecimalSeparator +
           char('0' + zehntel);
}

} // namespace

std::vector<TZeitMarke> ZeitMarken(double t0, double t1, int breite, int c)
{
    std::vector<TZeitMarke> out;
    const std::vector<TZeitTick> ticks = ZeitTicks(t0, t1, breite, c);
    if (ticks.empty())
        return out;
    const double s = (t1 - t0) * 86400.0 / breite; // seconds per pixel
    const bool mehrereTage = t1 - t0 > 1;
    for (const TZeitTick &t : ticks) {
        TZeitMarke m{t.X, StufenGrau(t.Stufe), t.Zeit, t.Beschriftbar, {}, t.Stufe};
        if (t.Stufe == 0 && mehrereTage) {
            const double abstand = (STMOD[0] / 10.0) / s;
            if (abstand > double(DatumBreite) * c) {
                m.Text = Wochentag(t.Zeit) + " " + rtl::FormatDateTime("ddddd", t.Zeit);
                m.Beschriftet = true;
            }
        }
        if (m.Text.empty())
            m.Text = t.Stufe == 0 ? Wochentag(t.Zeit) : rtl::FormatDateTime(STFORM[t.Stufe], t.Zeit);
        out.push_back(std::move(m));
    }
    // below the second: marks at the tenths between the whole seconds
    const double abstand = 0.1 / s;
    if (!(abstand > 16))
        return out;
    const double d = std::trunc(t0);
    const std::int32_t z0 = TSD(t0 - d), z1 = TSD(t1 - d);
    std::vector<TZeitMarke> feiner;
    for (std::int32_t tick = z0; tick <= z1; ++tick) {
        const int zehntel = int(((tick % 10) + 10) % 10);
        if (zehntel == 0)
            continue; // a whole second: a tick of the grid above
        const bool halbe = zehntel == 5;
        const double zeit = d + double(tick) / 864000;
        const double platz = halbe ? 5 * abstand : abstand;
        feiner.push_back({RndInt(double(tick - z0) / s / 10), halbe ? 224 : 236, zeit,
                          platz > double(ZehntelBreite) * c, MitZehnteln(zeit, zehntel),
                          halbe ? ZehntelStufeHalbe : ZehntelStufe});
    }
    // the finer marks lie below the seconds: drawn first, labelled first
    feiner.insert(feiner.end(), out.begin(), out.end());
    return feiner;
}

bool UnterSekunde(std::span<const rtl::TDateTime> Zeiten, int p)
{
    const int n = int(Zeiten.size());
    if (p < 0 || p >= n)
        return false;
    const double t = Zeiten[std::size_t(p)];
    auto nah = [&](int q) { return q >= 0 && q < n && std::fabs(Zeiten[std::size_t(q)] - t) < rtl::OneSecond; };
    return nah(p - 1) || nah(p + 1);
}

TZehntelZeit InZehnteln(rtl::TDateTime t)
{
    const double gerundet = std::nearbyint(t * 864000.0) / 864000.0;
    TZehntelZeit z{};
    int ms = 0;
    rtl::DecodeDateTime(gerundet, z.Jahr, z.Monat, z.Tag, z.Stunde, z.Minute, z.Sekunde, ms);
    z.Zehntel = (ms + 50) / 100;
    if (z.Zehntel > 9)
        z.Zehntel = 9;
    return z;
}

} // namespace viewer

/*
 * Converts between date-time values and the fixed yyyy-mm-dd hh:nn:ss text of the range dialog. It
 * also turns two chosen times into a visible sample range by a nearest-row search.
 */
#include "viewer/vonbiszeit.h"

#include "rtl/errors.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"

#include <algorithm>
#include <cmath>

namespace viewer {

std::string IntToStrL(std::int64_t Value, int Width)
{
    std::string s = rtl::IntToStr(Value);
    if (int(s.size()) < Width)
        s.insert(0, std::size_t(Width) - s.size(), '0');
    return s;
}

std::string DTtoMes(rtl::TDateTime Time)
{
    int j, m, t, h, n, s, z;
    rtl::DecodeDateTime(Time, j, m, t, h, n, s, z);
    return IntToStrL(j, 4) + "-" + IntToStrL(m, 2) + "-" + IntToStrL(t, 2) + " " + IntToStrL(h, 2) + ":" +
           IntToStrL(n, 2) + ":" + IntToStrL(s, 2);
}

namespace {

int Feld(const std::string &Text, std::size_t Von, std::size_t Laenge)
{
    // The length is checked first, so a short text raises EConvertError instead of failing inside
    // substr.
    if (Text.size() < Von + Laenge)
        throw rtl::EConvertError("\"" + Text + "\" is not a valid date and time");
    return int(rtl::StrToInt(std::string_view(Text).substr(Von, Laenge)));
}

} // namespace

rtl::TDateTime MesToDT(const std::string &Text)
{
    // Only the digit fields are read; the separators at offsets 4, 7, 10, 13 and 16 are not
    // checked.
    return rtl::EncodeDateTime(Feld(Text, 0, 4), Feld(Text, 5, 2), Feld(Text, 8, 2), Feld(Text, 11, 2),
                               Feld(Text, 14, 2), Feld(Text, 17, 2), 0);
}

namespace {

int Naechste(std::span<const rtl::TDateTime> Zeiten, rtl::TDateTime t)
{
    int beste = 0;
    double abstand = std::fabs(Zeiten[0] - t);
    for (std::size_t i = 1; i < Zeiten.size(); ++i) {
        const double d = std::fabs(Zeiten[i] - t);
        // Strict less-than keeps the earliest row on a tie.
        if (d < abstand) {
            beste = int(i);
            abstand = d;
        }
    }
    return beste;
}

} // namespace

TViewRange ZeitBereich(std::span<const rtl::TDateTime> Zeiten, rtl::TDateTime Von, rtl::TDateTime Bis)
{
    const int letzte = int(Zeiten.size()) - 1;
    int von = Naechste(Zeiten, Von), bis = Naechste(Zeiten, Bis);
    if (bis < von)
        std::swap(von, bis);
    // A narrow choice is widened around the end row: rows 200 and 230 become 180..280, which is
    // then clamped to the log.
    if (bis - von < 100) {
        von = bis - 50;
        bis = bis + 50;
    }
    return TViewRange{std::max(von, 0), std::min(bis, letzte), letzte};
}

} // namespace viewer

#include "appcore/zeitworte.h"

#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"
#include "rtl/strutils.h"

#include <cmath>
#include <cstdint>

namespace {

std::array<std::string, 5> GPlural = {"Seconds", "Seconds", "Minutes", "Hours", "Days"};
std::array<std::string, 5> GSingular = {"one second", "one second", "one minute", "one hour", "one day"};

std::size_t Index(int Unit)
{
    if (Unit < ZeitEinheitMin || Unit > ZeitEinheitMax)
        throw rtl::ERangeError();
    return static_cast<std::size_t>(Unit + 1);
}

} // namespace

void SetEinheiten(const std::array<std::string, 5> &Plural, const std::array<std::string, 5> &Singular)
{
    GPlural = Plural;
    GSingular = Singular;
}

const std::array<std::string, 5> &Einheiten() { return GPlural; }
const std::array<std::string, 5> &Einheit() { return GSingular; }

std::string ToWord(double v, int Unit)
{
    const std::size_t i = Index(Unit);
    if (std::fabs(v) < 0.01)
        return "";
    if (std::fabs(v - 1) < 0.01)
        return GSingular[i];
    if (Unit == -1)
        return rtl::FormatFloat("0.0", v) + " " + GPlural[i];
    return rtl::IntToStr(rtl::RoundEven(v)) + " " + GPlural[i];
}

std::string ToWords(double x, int Major, int Minor)
{
    if (Major == Minor)
        return ToWord(x, Major);
    // The duration is rounded to what the minor unit shows (tenths of a
    // second, or whole minor units) before it is split, so that a value just
    // below a whole major unit reads "3 Minutes" and not "2 Minutes
    // 60.0 Seconds". Every major unit holds an even number of minor units,
    // so rounding halves to even first gives the same minor figure as
    // rounding the remainder.
    const double schritt = Minor == -1 ? 0.1 : EINHEITENSEK[Index(Minor)];
    const std::int64_t m = rtl::RoundEven(x / schritt);
    const std::int64_t proMajor = rtl::RoundEven(EINHEITENSEK[Index(Major)] / schritt);
    const std::int64_t n = m / proMajor;
    const std::int64_t rest = m - n * proMajor;
    const double minor = Minor == -1 ? static_cast<double>(rest) / 10 : static_cast<double>(rest);
    return rtl::Trim(ToWord(static_cast<double>(n), Major) + " " + ToWord(minor, Minor));
}

std::string TimeToWords(double d)
{
    const double x = d * rtl::SecsPerDay;
    if (x > 86400)
        return ToWords(x, 3, 2);
    if (x > 3600)
        return ToWords(x, 2, 1);
    if (x > 300)
        return ToWords(x, 1, 0);
    if (x > 60)
        return ToWords(x, 1, -1);
    return ToWords(x, -1, -1);
}

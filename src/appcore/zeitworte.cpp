#include "appcore/zeitworte.h"

#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"
#include "rtl/strutils.h"

#include <cmath>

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
    const double sekMajor = EINHEITENSEK[Index(Major)];
    const double sekMinor = EINHEITENSEK[Index(Minor)];
    const double n = static_cast<double>(rtl::Trunc(x / sekMajor));
    return rtl::Trim(ToWord(n, Major) + " " + ToWord((x - n * sekMajor) / sekMinor, Minor));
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

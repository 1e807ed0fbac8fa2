/*
 * Converts between the meter's seconds-since-1980 time code and date-time values in days since
 * 1899-12-30, and builds such values from calendar fields or the system clock.
 */
#include "configurator/quarodateu.h"

#include "rtl/errors.h"

#include <cmath>
#include <ctime>

TDateTimeValue QuaroToDateTime(std::uint32_t t)
{
    // Seconds become days: t = 86400 gives 29222.0, one day after the zero point.
    return QuaroNullpunkt + static_cast<double>(t) / 86400.0;
}

std::uint32_t DateTimeToQuaro(TDateTimeValue d)
{
    // The negated comparison lets NaN in here, so NaN raises while any earlier value gives 0.
    if (!(d > QuaroNullpunkt)) {
        if (std::isnan(d))
            throw rtl::ERangeError();
        return 0;
    }
    // nearbyint rounds in the default mode: to nearest, ties to even.
    const double secs = std::nearbyint((d - QuaroNullpunkt) * 86400.0);
    if (secs > 4294967295.0)
        throw rtl::ERangeError();
    return static_cast<std::uint32_t>(secs);
}

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is shifted to start in March, putting the leap day last; 1970-01-01 gives y 1969,
    // era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 − 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

} // namespace

TDateTimeValue DatumZeitWert(int year, int month, int day, int hour, int min, int sec)
{
    // 1899-12-30 is 25569 days before 1970-01-01.
    const double days = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                                          static_cast<unsigned>(day)) + 25569);
    return days + (hour * 3600.0 + min * 60.0 + sec) / 86400.0;
}

TDateTimeValue JetztLokal()
{
    timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm {};
    const std::time_t t = ts.tv_sec;
    ::localtime_r(&t, &tm);
    // The nanoseconds are cut to whole milliseconds before being added as a fraction of a day.
    return DatumZeitWert(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec) +
           static_cast<double>(ts.tv_nsec / 1000000) / 86400000.0;
}

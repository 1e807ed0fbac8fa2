/*
 * Converts between date-time values (days since 1899-12-30 in a double) and calendar fields, and
 * formats them with patterns. Encoding checks the fields in TryEncodeDate and TryEncodeTime and
 * counts days with daysFromCivil. Decoding goes through partsOf: splitDateTime rounds the value to
 * whole days and milliseconds, then civilFromDays turns the days back into a calendar date.
 * FormatDateTime hands the resulting TParts to formatInto, which walks the pattern and recurses
 * into the named formats of DefaultFormatSettings. The public functions raise EConvertError on bad
 * input, while the Try functions return false instead.
 */
#include "rtl/datetime.h"

#include "rtl/errors.h"
#include "rtl/numfmt.h"

#include <cctype>
#include <cmath>
#include <ctime>

namespace rtl {

namespace {

constexpr std::int64_t kMSecsPerDay = 86400000;
// 1899-12-30 counted from 1970-01-01.
constexpr std::int64_t kUnixDelta = -25569;

const char *const kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kLongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *const kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kLongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Moving January and February to the previous year puts the leap day at the end of a
    // March-based year. Eras of 400 years (146097 days) then keep the count exact for negative
    // years too. For 2000-03-01: era 5, yoe 0, doy 0, so the result is 730485 - 719468 = 11017.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month index is m-3 for March to December and m+9 for January and February.
    // (153*index+2)/5 is the number of days before that month, so April (index 1) gives 155/5 =
    // 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: z is days since 1970-01-01. For z = 11017: 730485 is exactly era 5
// with doe 0, so yoe 0, doy 0 and mp 0 yield 2000-03-01.
void civilFromDays(std::int64_t z, int &year, int &month, int &day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The three divisions remove the leap days counted so far in the era, so the last day of a
    // leap year still divides into the right year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The value as whole days and milliseconds of the day, rounded to the
// nearest millisecond. A negative value keeps its time of day as the
// absolute fraction: -1.25 is 1899-12-29 06:00.
void splitDateTime(TDateTime dt, std::int64_t &days, std::int64_t &msOfDay)
{
    // NaN, infinities and magnitudes far past the valid range are rejected before the value is
    // scaled to integer milliseconds, so the int64 cast below cannot overflow.
    if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6)
        throw EConvertError("Invalid date/time value");
    double x = dt * MSecsPerDay;
    // Rounds half away from zero. Division and % then truncate toward zero: -1.25 gives total
    // -108000000, days -1 and msOfDay -21600000, which is flipped to 21600000 (06:00).
    std::int64_t total = static_cast<std::int64_t>(x < 0 ? x - 0.5 : x + 0.5);
    days = total / kMSecsPerDay;
    msOfDay = total % kMSecsPerDay;
    if (days < -693593 || days > 2958465) // 0001-01-01 .. 9999-12-31
        throw EConvertError("Invalid date/time value");
    if (msOfDay < 0)
        msOfDay = -msOfDay;
}

// Writes only the last two decimal digits, so 2024 gives "24" and 5 gives "05".
void append2(std::string &out, int v)
{
    out += char('0' + (v / 10) % 10);
    out += char('0' + v % 10);
}

// Digits are collected backwards in buf, then the sign, the zero padding and the digits are
// written in order. With v 7 and width 4 the output is "0007"; with v -5 and width 3 it is "-005".
void appendPadded(std::string &out, int v, int width)
{
    char buf[16];
    int n = 0;
    unsigned u = static_cast<unsigned>(v < 0 ? -v : v);
    do {
        buf[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        out += '-';
    for (int i = n; i < width; ++i)
        out += '0';
    while (n)
        out += buf[--n];
}

struct TParts {
    // dow runs from 1 for Sunday to 7 for Saturday, matching DayOfWeek and the name tables.
    int year, month, day, hour, min, sec, msec, dow;
};

void formatInto(std::string &out, const std::string &pattern, const TParts &p, int depth);

// lit must be upper case. Only the pattern side is folded, and running off the end of s counts as
// no match.
bool startsWithNoCase(const std::string &s, std::size_t i, const char *lit)
{
    for (std::size_t k = 0; lit[k]; ++k) {
        if (i + k >= s.size() || std::toupper(static_cast<unsigned char>(s[i + k])) != lit[k])
            return false;
    }
    return true;
}

void formatInto(std::string &out, const std::string &pattern, const TParts &p, int depth)
{
    // Each named-format letter (ddddd, dddddd, t, tt, c) recurses with depth+1. Past three levels
    // that branch writes nothing, so the recursion ends.
    if (depth > 3)
        return; // a format that names itself
    const TFormatSettings &fs = DefaultFormatSettings();
    // A 12-hour marker anywhere in the pattern turns h into the 12-hour clock.
    bool clock12 = false;
    {
        // This first pass skips quoted literals, so "am" inside quotes does not switch the clock.
        // It is a separate pass because an h that comes before the marker must already use the
        // 12-hour clock.
        char q = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            char c = pattern[i];
            if (q) {
                if (c == q)
                    q = 0;
            } else if (c == '"' || c == '\'') {
                q = c;
            } else if ((c == 'a' || c == 'A') &&
                       (startsWithNoCase(pattern, i, "AM/PM") || startsWithNoCase(pattern, i, "A/P") ||
                        startsWithNoCase(pattern, i, "AMPM"))) {
                clock12 = true;
                break;
            }
        }
    }
    // Only letters update lastToken, so in "hh:mm" the colon keeps 'H' and mm means minutes. In
    // "hh x mm" the x makes mm the month.
    char lastToken = ' ';
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n) {
        char c = pattern[i];
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Consumes the run of the same letter regardless of case and moves i past it. "yYyy"
        // counts 4.
        auto count = [&]() {
            std::size_t j = i + 1;
            while (j < n && std::toupper(static_cast<unsigned char>(pattern[j])) == up)
                ++j;
            int cnt = static_cast<int>(j - i);
            i = j;
            return cnt;
        };
        // The quotes themselves are dropped. An unclosed quote copies the rest of the pattern.
        if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < n && pattern[j] != c)
                ++j;
            out.append(pattern, i + 1, j - i - 1);
            i = j < n ? j + 1 : j;
            continue;
        }
        switch (up) {
        case 'Y': {
            int cnt = count();
            // One or two Y letters give two digits; three or more give at least four digits, so
            // "yyy" also prints the full year.
            if (cnt <= 2)
                append2(out, p.year % 100);
            else
                appendPadded(out, p.year, 4);
            break;
        }
        case 'M': {
            int cnt = count();
            if (lastToken == 'H' && cnt <= 2) {
                if (cnt == 1)
                    appendPadded(out, p.min, 1);
                else
                    append2(out, p.min);
            } else if (cnt == 1) {
                appendPadded(out, p.month, 1);
            } else if (cnt == 2) {
                append2(out, p.month);
            } else if (cnt == 3) {
                out += kShortMonthNames[p.month - 1];
            } else {
                out += kLongMonthNames[p.month - 1];
            }
            break;
        }
        case 'D': {
            int cnt = count();
            switch (cnt) {
            case 1: appendPadded(out, p.day, 1); break;
            case 2: append2(out, p.day); break;
            case 3: out += kShortDayNames[p.dow - 1]; break;
            case 4: out += kLongDayNames[p.dow - 1]; break;
            case 5: formatInto(out, fs.ShortDateFormat, p, depth + 1); break;
            default: formatInto(out, fs.LongDateFormat, p, depth + 1); break;
            }
            break;
        }
        case 'H': {
            int cnt = count();
            int h = p.hour;
            // On the 12-hour clock, 0 becomes 12 and 13 becomes 1.
            if (clock12) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            if (cnt == 1)
                appendPadded(out, h, 1);
            else
                append2(out, h);
            break;
        }
        case 'N': {
            int cnt = count();
            if (cnt == 1)
                appendPadded(out, p.min, 1);
            else
                append2(out, p.min);
            break;
        }
        case 'S': {
            int cnt = count();
            if (cnt == 1)
                appendPadded(out, p.sec, 1);
            else
                append2(out, p.sec);
            break;
        }
        case 'Z': {
            int cnt = count();
            // Only three or more letters pad, so with 5 ms "z" and "zz" print "5" and "zzz" prints
            // "005".
            appendPadded(out, p.msec, cnt >= 3 ? 3 : 1);
            break;
        }
        case 'T': {
            int cnt = count();
            formatInto(out, cnt == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, depth + 1);
            break;
        }
        case 'C': {
            count();
            formatInto(out, fs.ShortDateFormat, p, depth + 1);
            // At exactly midnight the time is left out, so a whole-day value prints the date only.
            if (p.hour != 0 || p.min != 0 || p.sec != 0 || p.msec != 0) {
                out += ' ';
                formatInto(out, fs.LongTimeFormat, p, depth + 1);
            }
            break;
        }
        case 'A': {
            bool pm = p.hour >= 12;
            // The case of the first letter alone decides the output case, so "aM/PM" prints "am"
            // or "pm". AMPM is always upper case, and an 'a' that starts no marker is copied.
            if (startsWithNoCase(pattern, i, "AM/PM")) {
                bool lower = pattern[i] == 'a';
                out += pm ? (lower ? "pm" : "PM") : (lower ? "am" : "AM");
                i += 5;
            } else if (startsWithNoCase(pattern, i, "A/P")) {
                bool lower = pattern[i] == 'a';
                out += pm ? (lower ? 'p' : 'P') : (lower ? 'a' : 'A');
                i += 3;
            } else if (startsWithNoCase(pattern, i, "AMPM")) {
                out += pm ? "PM" : "AM";
                i += 4;
            } else {
                out += c;
                ++i;
            }
            break;
        }
        case '/':
            out += fs.DateSeparator;
            ++i;
            break;
        case ':':
            out += fs.TimeSeparator;
            ++i;
            break;
        default:
            out += c;
            ++i;
            break;
        }
        if (up >= 'A' && up <= 'Z')
            lastToken = up;
    }
}

// Days and milliseconds come from splitDateTime. The day count is shifted to 1970-based days for
// civilFromDays, and msOfDay (0 to 86399999) is split into hour 0 to 23 and the smaller fields.
TParts partsOf(TDateTime dt)
{
    std::int64_t days, ms;
    splitDateTime(dt, days, ms);
    TParts p{};
    civilFromDays(days + kUnixDelta, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.min = static_cast<int>(ms / 60000 % 60);
    p.sec = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    // The double modulo keeps w in 0..6 for negative day counts. (w+6)%7+1 maps Saturday (0) to 7
    // and Sunday (1) to 1.
    std::int64_t w = (days % 7 + 7) % 7; // 0 = Saturday (1899-12-30)
    p.dow = static_cast<int>((w + 6) % 7) + 1;
    return p;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 yields 0, so no day can pass a check against it.
    if (month < 1 || month > 12)
        return 0;
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // 2000-03-01 gives 11017 - (-25569) = 36586.
    result = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                 kUnixDelta);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime &result)
{
    // 24:00:00.000 is allowed and encodes as exactly 1.0, a whole day.
    bool ok = (hour >= 0 && hour < 24 && min >= 0 && min < 60 && sec >= 0 && sec < 60 && msec >= 0 && msec < 1000) ||
              (hour == 24 && min == 0 && sec == 0 && msec == 0);
    if (!ok)
        return false;
    // 12:00 gives 43200000 / 86400000 = 0.5.
    result = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
    return true;
}

} // namespace

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime &result)
{
    TDateTime d, t;
    // For 1899-12-29 06:00, d is -1 and t is 0.25, giving -1.25. The date 1899-12-30 has d 0, so
    // the time is added.
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t))
        return false;
    // Before 1899-12-30 the time of day counts away from zero.
    result = d < 0 ? d - t : d + t;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError("Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError("Invalid argument to time encode");
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    TDateTime r;
    if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, r))
        throw EConvertError("Invalid argument to date encode");
    return r;
}

int DayOfWeek(TDateTime dt) { return partsOf(dt).dow; }

void DecodeDateTime(TDateTime dt, int &year, int &month, int &day, int &hour, int &min, int &sec, int &msec)
{
    TParts p = partsOf(dt);
    year = p.year;
    month = p.month;
    day = p.day;
    hour = p.hour;
    min = p.min;
    sec = p.sec;
    msec = p.msec;
}

TDateTime Now()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    time_t t = ts.tv_sec;
    localtime_r(&t, &tm);
    // Built from local time, so the value follows the computer's time zone. Milliseconds come from
    // tv_nsec and are truncated.
    TDateTime d = EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec; // a leap second
    return d + EncodeTime(tm.tm_hour, tm.tm_min, sec, static_cast<int>(ts.tv_nsec / 1000000));
}

std::string FormatDateTime(const std::string &pattern, TDateTime dt)
{
    TParts p = partsOf(dt);
    // The log file's time stamp, written once per row: no pattern walk.
    if (pattern == "dd.mm.yyyy hh:nn:ss,zzz" && p.year >= 0 && p.year <= 9999) {
        // b holds exactly the 23 characters of the output, for example "05.03.2024 14:07:09,042".
        // The year is written as two two-digit pairs and the milliseconds as one digit plus a
        // pair, so the result matches the general path.
        char b[23];
        auto two = [&](int at, int v) {
            b[at] = char('0' + v / 10);
            b[at + 1] = char('0' + v % 10);
        };
        two(0, p.day);
        b[2] = '.';
        two(3, p.month);
        b[5] = '.';
        two(6, p.year / 100);
        two(8, p.year % 100);
        b[10] = ' ';
        two(11, p.hour);
        b[13] = ':';
        two(14, p.min);
        b[16] = ':';
        two(17, p.sec);
        b[19] = ',';
        b[20] = char('0' + p.msec / 100);
        two(21, p.msec % 100);
        return std::string(b, sizeof b);
    }
    std::string out;
    out.reserve(pattern.size() + 8);
    // An empty pattern means "c", as for DateTimeToStr.
    formatInto(out, pattern.empty() ? std::string("c") : pattern, p, 0);
    return out;
}

std::string TimeToStr(TDateTime dt)
{
    return FormatDateTime(DefaultFormatSettings().LongTimeFormat, dt);
}

std::string DateTimeToStr(TDateTime dt)
{
    return FormatDateTime("c", dt);
}

} // namespace rtl

/*
 * Tests the day-count date type whose zero is 1899-12-30 at midnight: the whole part counts days
 * and the fraction is the time of day. Encoding and decoding must round-trip from 0001-01-01 to
 * 9999-12-31. Values before the zero keep the time as an absolute fraction. Formatting rounds to
 * the millisecond and carries into the next day or year. Values outside the range or not a number
 * raise EConvertError.
 */
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(DateTime, EncodeDecodeRoundTrip)
{
    struct {
        int y, m, d;
        double days;
    } cases[] = {
        {1899, 12, 30, 0},      {1899, 12, 31, 1},       {1900, 1, 1, 2},        {1899, 12, 29, -1},
        {1800, 1, 1, -36522},   {1, 1, 1, -693593},      {9999, 12, 31, 2958465}, {2000, 2, 29, 36585},
        {2026, 12, 15, 46371},  {1900, 3, 1, 61},
    };
    for (auto &c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d, h, n, sec, ms;
        DecodeDateTime(c.days, y, m, d, h, n, sec, ms);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(DateTime, LeapYearsAndInvalidDates)
{
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_EQ(EncodeDate(2024, 3, 1) - EncodeDate(2024, 2, 1), 29);
    // 1900 divides by 100 but not by 400, so it has no February 29; 2000 divides by 400 and keeps
    // it.
    EXPECT_EQ(EncodeDate(1900, 3, 1) - EncodeDate(1900, 2, 1), 28);
    EXPECT_EQ(EncodeDate(2024, 3, 1) - EncodeDate(2024, 2, 28), 2);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 1), EConvertError);
    EXPECT_THROW(EncodeTime(12, 60, 0, 0), EConvertError);
    EXPECT_EQ(EncodeTime(24, 0, 0, 0), 1.0);
    TDateTime t = 5;
    EXPECT_FALSE(TryEncodeDateTime(2023, 4, 31, 0, 0, 0, 0, t));
    EXPECT_EQ(t, 5) << "a failed encode leaves the target alone";
}

TEST(DateTime, NegativeValuesKeepTheTimeAsAbsoluteFraction)
{
    // 1899-12-29 06:00 is -1.25, not -0.75.
    TDateTime dt = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    // The whole part counts days back while the fraction still adds time forward. -1 is
    // 1899-12-29, and 6 hours add 0.25 in magnitude, giving -1.25.
    EXPECT_DOUBLE_EQ(dt, -1.25);
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(-1.25, y, mo, d, h, mi, s, ms);
    EXPECT_EQ(y, 1899);
    EXPECT_EQ(mo, 12);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 6);
    // -1.75 has the whole part -1, which is the 29th, and the fraction 0.75, which is 18:00. -0.5
    // truncates to day 0, the 30th, at 12:00.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.75), "1899-12-29 18:00");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -0.5), "1899-12-30 12:00");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", EncodeDateTime(1850, 6, 15, 23, 59, 59, 999)), "1850-06-15");
}

TEST(DateTime, RoundsToTheMillisecondAcrossTheDayBoundary)
{
    TDateTime day = EncodeDate(2024, 2, 28);
    struct {
        double offsetMs; // from midnight of 2024-02-29
        const char *want;
    } cases[] = {
        {-0.4, "29.02.2024 00:00:00,000"},
        {-0.6, "28.02.2024 23:59:59,999"},
        {-1.0, "28.02.2024 23:59:59,999"},
        {-1.4, "28.02.2024 23:59:59,999"},
        {0.4, "29.02.2024 00:00:00,000"},
        {1.5, "29.02.2024 00:00:00,002"},
        {999.6, "29.02.2024 00:00:01,000"},
    };
    // Worked example: -0.4 ms lies nearer to midnight of the 29th and rounds forward, while -0.6
    // ms rounds back to the last millisecond of the 28th. 999.6 ms rounds to 1000 and carries into
    // the seconds.
    for (auto &c : cases) {
        TDateTime t = day + 1 + c.offsetMs * OneMillisecond;
        EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", t), c.want) << c.offsetMs;
        // the same through the general pattern walk
        EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss','zzz", t), c.want) << c.offsetMs;
    }
    // Year end: 23:59:59.9996 becomes the next year.
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", EncodeDate(2025, 1, 1) - 0.4 * OneMillisecond),
              "01.01.2025 00:00:00,000");
    // Before 1899-12-30 the rounding carries away from zero too.
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss,zzz", -2.0 + 0.4 * OneMillisecond), "28.12.1899 00:00:00,000");
}

// The weekday, 1 Sunday .. 7 Saturday, before and after the epoch and where
// rounding to the millisecond carries into the next day.
TEST(DateTime, DayOfWeek)
{
    const struct {
        TDateTime t;
        int tag;
    } cases[] = {
        {0, 7},                                              // 1899-12-30, a Saturday
        {-1, 6},                                             // 1899-12-29
        {EncodeDate(2024, 1, 1), 2},                         // a Monday
        {EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), 5},   // a Thursday
        {EncodeDate(2024, 3, 1) - 0.4 * OneMillisecond, 6},  // rounds to Friday's midnight
        {EncodeDate(2024, 3, 3), 1},                         // a Sunday
    };
    // For the rounding case, 2024-03-01 minus 0.4 ms is 23:59:59.9996 on Thursday. It rounds to
    // Friday at midnight, so the weekday is taken after rounding and reads 6.
    for (const auto &c : cases)
        EXPECT_EQ(DayOfWeek(c.t), c.tag) << FormatDateTime("yyyy-mm-dd hh:nn:ss,zzz", c.t);
}

TEST(DateTime, PatternLetters)
{
    TDateTime dt = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45); // a Tuesday
    struct {
        const char *pattern;
        const char *want;
    } cases[] = {
        {"dd.mm.yyyy hh:nn:ss,zzz", "05.03.2024 14:07:09,045"},
        {"d.m.yy h:n:s.z", "5.3.24 14:7:9.45"},
        {"ddd dddd mmm mmmm", "Tue Tuesday Mar March"},
        {"hh:mm", "14:07"},       // m after h is minutes
        {"h:mm:ss", "14:07:09"},
        {"mm/dd", "03.05"},       // '/' is the date separator
        {"hh:nn am/pm", "02:07 pm"},
        {"h A/P", "2 P"},
        {"\"day\" d 'of' mmmm", "day 5 of March"},
        {"yyyymmdd_hhnnss", "20240305_140709"},
        {"ddddd", "05.03.2024"},
        {"c", "05.03.2024 14:07:09"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"[x]", "[x]"},
    };
    // Letters depend on their context: m right after h means minutes, / writes the date separator,
    // ddddd gives the short date, and c gives the date and time. Quoted text and characters such
    // as [x] pass through unchanged.
    for (auto &c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, dt), c.want) << c.pattern;
    // c leaves out the time when it is exactly midnight, and the 12-hour clock writes hour 0 as
    // 12.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(FormatDateTime("hh am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
    EXPECT_EQ(FormatDateTime("ddd", dt), "Tue");
    EXPECT_EQ(FormatDateTime("ddd", 0), "Sat"); // 1899-12-30 was a Saturday
    EXPECT_EQ(FormatDateTime("ddd", -1), "Fri");
}

TEST(DateTime, InvalidValuesRaise)
{
    // The round-trip table gives 2958465 as 9999-12-31, so 2958466 is the first day past the
    // range. -693593 is 0001-01-01, and -693593.5, noon of that day, still counts.
    EXPECT_THROW(FormatDateTime("yyyy", std::numeric_limits<double>::quiet_NaN()), EConvertError);
    EXPECT_THROW(FormatDateTime("yyyy", 1e12), EConvertError);
    EXPECT_THROW(FormatDateTime("yyyy", 2958466.0), EConvertError); // 10000-01-01
    EXPECT_EQ(FormatDateTime("yyyy", 2958465.99), "9999");
    EXPECT_THROW(FormatDateTime("yyyy", -693594.0), EConvertError); // before 0001-01-01
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", -693593.5), "0001-01-01");
}

TEST(DateTime, Now)
{
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

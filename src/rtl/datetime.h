// Date-time values: days since 1899-12-30, the time of day as the fraction.
// Negative values (before 1899-12-30) keep the time of day as the absolute
// fraction, as the classic run-time library does.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

using TDateTime = double;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24.0 * 60 * 60 * 1000;
constexpr double OneSecond = 1.0 / SecsPerDay;
constexpr double OneMillisecond = 1.0 / MSecsPerDay;

// Encoding raises EConvertError for a date or time outside the valid ranges
// (year 1..9999, month 1..12, day 1..DaysInMonth, hour 0..23 (24:00:00.000
// allowed for EncodeTime), min/sec 0..59, msec 0..999).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime &result);

// Decoding rounds the value to the nearest millisecond first.
void DecodeDateTime(TDateTime dt, int &year, int &month, int &day, int &hour, int &min, int &sec, int &msec);
// The weekday of dt (rounded as DecodeDateTime rounds): 1 Sunday .. 7 Saturday.
int DayOfWeek(TDateTime dt);

// Local time of the computer.
TDateTime Now();

// Formats with the classic pattern letters (upper or lower case):
//   d dd ddd dddd  day, day two digits, short and long weekday name (English)
//   ddddd dddddd   ShortDateFormat, LongDateFormat
//   m mm mmm mmmm  month, month two digits, short and long month name (English)
//                  (m or mm right after h/hh means minutes, as n does)
//   yy yyyy        year two / four digits
//   h hh           hour, hour two digits (12-hour clock when am/pm is in the pattern)
//   n nn           minute
//   s ss           second
//   z zzz          millisecond, millisecond three digits
//   am/pm a/p ampm 12-hour clock marker
//   t tt           ShortTimeFormat, LongTimeFormat
//   c              ShortDateFormat, then ' ' + LongTimeFormat unless the time is 00:00:00.000
//   / :            date and time separators of DefaultFormatSettings
//   "..." '...'    literal text
// Any other character is copied; an empty pattern means "c". The value is
// rounded to the millisecond first. Raises EConvertError for NaN, infinities
// and values beyond year 9999.
std::string FormatDateTime(const std::string &pattern, TDateTime dt);
std::string TimeToStr(TDateTime dt); // LongTimeFormat
std::string DateTimeToStr(TDateTime dt); // the "c" pattern

} // namespace rtl

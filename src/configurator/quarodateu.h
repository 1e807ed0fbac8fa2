// The meter's time code: whole seconds since 1980-01-01 00:00:00 of the
// computer's local time (no time zone), unsigned 32 bits; 0 means no time.
#pragma once

#include <cstdint>

using TDateTimeValue = double; // days since 1899-12-30, time of day as fraction

// 1980-01-01 00:00:00 as a date-time value.
inline constexpr double QuaroNullpunkt = 29221.0;

// 1980-01-01 plus t seconds.
TDateTimeValue QuaroToDateTime(std::uint32_t t);
// 0 at or before 1980-01-01 00:00:00, else the seconds since then rounded to
// the nearest whole number (a tie to the even one). Raises rtl::ERangeError
// above 2116-02-07 06:28:15.
std::uint32_t DateTimeToQuaro(TDateTimeValue d);

// Date-time value of a calendar date and time of day (no range checks beyond
// what the arithmetic needs; the callers pass valid fields).
TDateTimeValue DatumZeitWert(int year, int month, int day, int hour, int min, int sec);
// The computer's current local time.
TDateTimeValue JetztLokal();

// Text forms of the batch tool: numbers with a fixed decimal mark whatever
// the locale, escaped text for the line-per-value output, JSON strings, CSV
// fields and ISO 8601 local times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/datetime.h"

namespace dztool {

// The shortest text that reads back as the same value ("2.5", "0.1",
// "1e-07"), with Decimal as the decimal mark; "nan", "inf", "-inf" for the
// non-finite values. A float is written as a float (1.2345f gives "1.2345").
std::string ZahlText(double v, char Decimal = '.');
std::string ZahlText(float v, char Decimal = '.');
// The shortest text of a float without exponent ("0.00001", "123456792"),
// for spreadsheets that read no exponents. Finite values only.
std::string FestText(float v, char Decimal = '.');
std::string FestText(double v, char Decimal = '.');

// A JSON number: the shortest text of v, or null for NaN and infinities.
std::string JsonZahl(double v);
std::string JsonZahl(float v);
// A JSON string literal with its quotes: '"', '\\' and control characters
// escaped; bytes that are not valid UTF-8 become U+FFFD, so the result is
// always valid JSON whatever the log holds.
std::string JsonText(std::string_view s);

// A text for one "key: value" line: backslash and control characters
// (below 0x20 and 0x7F) become \\, \t, \n, \r or \xHH; other bytes stay.
std::string ZeilenText(std::string_view s);

// One CSV field: enclosed in double quotes, with inner quotes doubled, when
// it holds the separator, a double quote, a carriage return or a line feed;
// else unchanged.
std::string CsvFeld(std::string_view s, char Trenner);
void CsvFeldAnhaengen(std::string &out, std::string_view s, char Trenner);

// "yyyy-mm-ddThh:nn:ss.zzz" of a date-time value (local time, rounded to the
// millisecond).
std::string IsoZeit(rtl::TDateTime t);

// Reads "yyyy-mm-dd hh:nn:ss" (or with 'T' between date and time): exactly
// these digits, a real date, hours 0..23, minutes and seconds 0..59.
// Answers false for anything else.
bool LeseZeitText(std::string_view s, rtl::TDateTime &t);

} // namespace dztool

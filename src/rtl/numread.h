// Number reading: strict (the whole text is the number, else a conversion
// error or a default) and lenient (the longest number at the start).
#pragma once

#include <cstdint>
#include <string_view>

namespace rtl {

// The whole text must be an integer ([+-] digits, or [+-] '$' / 0x and hex
// digits) within 64 bits, without blanks; raises EConvertError with the
// message "\"<text>\" is an invalid integer".
std::int64_t StrToInt(std::string_view s);

// The whole text must be a float: [+-] digits [separator digits]
// [(e|E) [+-] digits], at least one digit, no blanks or thousands
// separators; otherwise, and for a number too large for a double, `def`.
// A number too small for a double reads as 0.
double StrToFloatDef(std::string_view s, double def, char decimalSep = '.');
// The same rule: true and v set when the whole text is a float that a double holds.
bool TryStrToFloat(std::string_view s, double &v, char decimalSep = '.');

// Lenient reading as the classic Val: leading blanks (and tabs) are skipped,
// then the longest prefix that is a number ('.' decimal point, optional
// exponent) is read. `errorPos` is 0 when the whole text was read, else the
// 1-based position of the first character not read (the value read so far is
// still returned; 0 when nothing could be read, also for a number too large
// for a double; a number too small for it reads as 0).
double ValFloat(std::string_view s, int &errorPos);

} // namespace rtl

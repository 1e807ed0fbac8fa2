// Number formatting: patterns, the default float text form, Format-style
// formatting, and the rounding of a real number to an integer. Reading
// numbers is numread.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace rtl {

// Locale-dependent settings of the formatting routines. The program starts
// with '.', "dd.mm.yyyy", "hh:nn:ss"; the ui layer may set them from the
// system locale at start. Fixed file formats never use these.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd.mm.yyyy";
    std::string LongDateFormat = "dddd, d. mmmm yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
};
TFormatSettings &DefaultFormatSettings();

// Rounds to the nearest integer, halves to the even neighbour: the rounding
// used wherever a real number becomes a pixel, an index or a count.
// Raises ERangeError outside the int64 range or for NaN.
std::int64_t RoundEven(double v);
// Truncates toward zero. Raises ERangeError outside the int64 range or for NaN.
std::int64_t Trunc(double v);

// Pattern formatting as the classic FormatFloat: '0' digit or zero, '#' digit
// or nothing, '.' decimal point (written as `decimalSep`), ',' thousands
// grouping, 'E+' 'E-' 'e+' 'e-' exponent, ';' sections for positive;negative;zero,
// "..." '...' literal text. The value is taken with 15 significant digits and
// rounded half away from zero on that decimal value (1.0005 with "0.000" gives
// "1.001"); a value that rounds to zero gets no minus sign. The two-argument
// form writes DefaultFormatSettings().DecimalSeparator; grouping uses
// DefaultFormatSettings().ThousandSeparator (the other of '.' and ',' when it
// equals the decimal separator). NaN and infinities give "Nan", "+Inf", "-Inf".
std::string FormatFloat(const std::string &pattern, double value);
std::string FormatFloat(const std::string &pattern, double value, char decimalSep);

// The default float text form of Str() for a 64-bit float: scientific with
// 15 significant digits and a three-digit exponent, a blank in front of a
// non-negative value: 1.5 -> " 1.50000000000000E+000", -2 -> "-2.00000000000000E+000".
std::string FloatToStrDefault(double value);
// The same form with 17 significant digits when the 15 of FloatToStrDefault
// do not read back (ValFloat) as exactly this value: a stored number that
// reads back unchanged.
std::string FloatToStrExakt(double value);

// Format-style formatting with indexed arguments:
//   %[index:][-][width][.precision]type, type one of d u x f e g n s m p %
//   "%0:5.1f" -> argument 0, width 5, one decimal. A missing index takes the
//   next argument. Raises EConvertError on a bad format or argument kind.
// f e g n m use DefaultFormatSettings().DecimalSeparator unless given one.
using TFormatArg = std::variant<std::int64_t, double, std::string>;
std::string Format(const std::string &fmt, std::initializer_list<TFormatArg> args);
std::string Format(const std::string &fmt, std::initializer_list<TFormatArg> args, char decimalSep);

std::string IntToStr(std::int64_t v);
std::string IntToHex(std::uint64_t v, int digits); // upper case, at least `digits` digits

} // namespace rtl

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The plain form of a log's data row, read in one pass: the date (ten
// characters, the first a digit), one blank, the time, then n values
// separated by ';' with at most one ';' after the last, every value
// [-]digits[,|.]digits with 1 to 15 digits, nothing else (no row text, no
// blanks, no quotes). Nearly every row a meter writes has this form.
//
// True when line has that form and holds a comma; then datum and zeit are its
// first two fields and werte/codes (n each) the values of the n value fields
// exactly as the field splitter and QuaroToFloat read them (codes all 0).
// False for every other line, which the general reading takes; werte and
// codes may have been written then.
bool SchlichteZeile(std::string_view line, std::size_t n, std::string_view &datum, std::string_view &zeit,
                    float *werte, std::uint8_t *codes);

// The number of a value field of that form ([-]digits[,|.]digits, 1 to 15
// digits, nothing else): the mantissa and the power of ten are exact, so one
// division rounds once. False for any other text.
bool SchlichteZahl(std::string_view t, double &v);

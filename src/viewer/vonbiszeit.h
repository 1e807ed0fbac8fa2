// The time range command's texts and arithmetic: the date-time text of the
// range dialog ("2026-03-05 07:04:09") and the visible range for two times.
#pragma once

#include "rtl/datetime.h"
#include "viewer/viewmath.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace viewer {

// The decimal text of Value, left-padded with "0" to at least Width characters.
std::string IntToStrL(std::int64_t Value, int Width);
// A date-time as the dialog's text: yyyy-mm-dd hh:nn:ss (milliseconds dropped).
std::string DTtoMes(rtl::TDateTime Time);
// The dialog's text as a date-time (0 milliseconds): year from characters
// 1-4, month 6-7, day 9-10, hour 12-13, minute 15-16, second 18-19. A field
// that is not a number, a text too short, or an impossible date or time
// raises rtl::EConvertError.
rtl::TDateTime MesToDT(const std::string &Text);

// The visible range for the times Von and Bis: for each the row nearest to
// it over the whole log (ties to the lower row); swapped when the end comes
// first; widened to about 100 rows (50 before and after the end row) when
// it holds fewer than 100; clamped to the log. Zeiten must not be empty.
TViewRange ZeitBereich(std::span<const rtl::TDateTime> Zeiten, rtl::TDateTime Von, rtl::TDateTime Bis);

} // namespace viewer

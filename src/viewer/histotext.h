// The histograms of the shown channels as text (the clipboard's histogram
// data): per channel its name, then one line per bin with the bin's lower
// and upper value, its count and the running total, each right-aligned in
// ten characters.
#pragma once

#include <string>
#include <vector>

class TLogDocument;

// The lines of every shown channel in index order, from the statistics as
// they stand (nothing is recomputed).
std::vector<std::string> HistogrammZeilen(const TLogDocument &Doc);

// The lines, each followed by a line feed.
std::string HistogrammText(const TLogDocument &Doc);

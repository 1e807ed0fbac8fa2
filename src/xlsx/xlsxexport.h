// The spreadsheet export: a log as an .xlsx workbook, written with
// libxlsxwriter in its constant-memory mode (rows go to disk as they are
// written, so a log of millions of rows costs little memory).
//
// The workbook holds
// - "Data" (and "Data 2", "Data 3", ... when the rows do not fit one sheet):
//   a frozen header row (time, "NAME [unit]" per channel, comment) with an
//   autofilter, then one row per log row: the time as a spreadsheet
//   date-time (format dd.mm.yyyy hh:mm:ss.000), each value as the shortest
//   decimal that reads back as the sample's float, an empty cell for an
//   invalid sample, and the row's comments as the viewer shows them;
// - "Statistics": the range and, per channel, the statistics of the range
//   and the shares of the valid samples in the four exposure limit bands
//   where the unit has limits;
// - "Chart": a scatter chart with straight lines of every exported channel
//   over time, from the first Data sheet, titled with the log's title.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TLogDocument;
class TKanal;
struct TKanalstats;

namespace xlsx {

// Rows of a worksheet, the header row included.
inline constexpr std::int64_t BlattZeilen = 1048576;

struct TXlsxAuftrag {
    std::int32_t Von = 0;              // first row of the log (from 0)
    std::int32_t Bis = -1;             // last row, included
    std::vector<std::size_t> Kanaele;  // channel indices, in column order
    std::int64_t ZeilenJeBlatt = BlattZeilen; // rows per Data sheet with its header (at least 2)
};

// Every row and every channel of the log.
TXlsxAuftrag GanzesLog(const TLogDocument &d);
// What the viewer shows: the visible range and the shown channels.
TXlsxAuftrag SichtbarerTeil(const TLogDocument &d);

// The comments of the rows that have one, as the viewer shows them (the
// decoded lines joined by line feeds; several comments of one row joined by
// a line feed), by row.
std::map<std::int32_t, std::string> KommentareJeZeile(const TLogDocument &d);

// The statistics of rows Von..Bis of a channel as the viewer computes them
// for that range (the mean time per sample of the range, no edge-mark
// columns, the channel's criterion), without touching the channel's cache.
TKanalstats BereichsStatistik(const TLogDocument &d, const TKanal &k, std::int32_t Von, std::int32_t Bis);

// Makes the workbook and hands its bytes to Ausgabe, in pieces. A range
// outside the rows, an unknown channel or a row limit below 2 raise
// rtl::ERangeError; a failure of the library or of its temporary files
// raises rtl::EInOutError. Numbers are written with a decimal point whatever
// the locale.
void XlsxSchreiben(const TLogDocument &d, const TXlsxAuftrag &A,
                   const std::function<void(std::string_view)> &Ausgabe);

// XlsxSchreiben into the file Datei through an atomic replacement: on any
// failure the file keeps its old content (or is not made) and no temporary
// file stays behind.
void XlsxExportieren(const TLogDocument &d, const TXlsxAuftrag &A, const std::string &Datei);

} // namespace xlsx

// Writing a measurement log text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "rtl/datetime.h"

// Writes the log through an atomic replacement of FileName (the old file
// keeps its content on any error):
//   header, one line per row ("dd.mm.yyyy hh:nn:ss,zzz;" + values + row text
//   + annotations), "#C" per channel, "#R" Von Bis, "#T" Titel; CR LF after
//   every line. A row with an invalid sample and no text gets "E1".
// Raises rtl::EInOutError "No measurement data to save" (no rows),
// "Measurement metadata length mismatch" (Anhaenge or ZeilenTexte not one per
// row) or "Channel length mismatch"; file errors as TAtomicFile raises them.
// Fortschritt (may be empty) is called when row mod 5000 = 4999.
void WriteVOKLog(const std::string &FileName, const std::vector<std::unique_ptr<TKanal>> &Kanaele,
                 const std::vector<rtl::TDateTime> &Zeiten, const std::vector<std::string> &Anhaenge,
                 const std::vector<std::string> &ZeilenTexte, bool Spitzenwerte, std::int32_t Von,
                 std::int32_t Bis, const std::string &Titel, const TFortschritt &Fortschritt);

// A value as the log writes it: "0.000" below 10 (every negative value),
// "00.00" below 100, "000.0" below 1000, else "0000", with a decimal comma.
// Writes into buf (at least 64 bytes) and answers the length.
std::size_t FormatLogWert(float v, char *buf);
std::string LogWertText(float v);

// A time stamp as the log writes it: "dd.mm.yyyy hh:nn:ss,zzz".
std::string LogZeitText(rtl::TDateTime t);

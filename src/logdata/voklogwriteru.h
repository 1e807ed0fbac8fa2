// Writing a measurement log text file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "rtl/datetime.h"

// Writes the log through an atomic replacement of FileName (the old file
// keeps its content on any error):
//   header, one line per row ("dd.mm.yyyy hh:nn:ss,zzz;" + values + row text
//   + annotations), "#C" per channel, "#R" Von Bis, "#T" Titel; CR LF after
//   every line. In a row without an error text an invalid sample is written
//   as FormatUngueltigerWert gives it.
// Raises rtl::EInOutError "No measurement data to save" (no rows),
// "Measurement metadata length mismatch" (Anhaenge or ZeilenTexte not one per
// row) or "Channel length mismatch"; file errors as TAtomicFile raises them.
// Fortschritt (may be empty) is called when row mod 5000 = 4999.
void WriteVOKLog(const std::string &FileName, const std::vector<std::unique_ptr<TKanal>> &Kanaele,
                 const rtl::TGrossVektor<rtl::TDateTime> &Zeiten, const std::vector<std::string> &Anhaenge,
                 const TZeilenTexte &ZeilenTexte, bool Spitzenwerte, std::int32_t Von,
                 std::int32_t Bis, const std::string &Titel, const TFortschritt &Fortschritt);

// The annotations of a row (Anhaenge) are given in file form, built with
// AnhangAnfuegen from KommentarDateiform (comments) and AnmerkungDateiform
// (audio links): every annotation then reads back exactly as it was given.
// The writer puts the row's error text in front of them (in double quotes
// when it would not read back as it is).

// The stored form of a comment as the log writes it: a comment in the "c"
// form of its lines joined by LF; a plain text (Klartext) as it is when it
// reads back exactly, else in double quotes, inner quotes doubled, which
// reads back as the same plain text. A plain text that no log row can hold
// as one (several lines, empty, blanks at its ends, a first character that
// makes another form: only a program makes such a record) is written in the
// "c" form of its lines and reads back as a comment. Either reads back as
// the same lines. A deleted record gives "".
std::string KommentarDateiform(const TDispKommentar &K);
// The file form of an annotation that has no hex form (an audio link "A" +
// name): the text itself when it reads back exactly, else the text in double
// quotes with inner quotes doubled (a line feed in it becomes a blank).
std::string AnmerkungDateiform(std::string_view Text);
// Appends an annotation in file form to a row's annotations: the first as it
// is, each further one after AnhangTrenner.
void AnhangAnfuegen(std::string &Anhang, std::string_view Dateiform);

// A value as the log writes it: "0.000" below 10 (every negative value),
// "00.00" below 100, "000.0" below 1000, else "0000", with a decimal comma;
// the pattern is that of the value rounded, so that a value that rounds up
// to 10, 100 or 1000 is written as "10,00", "100,0" or "1000" (as it is
// written again after reading back). An infinity is written as the whole
// number 10^39 of its sign, which reads back as the same infinity (an invalid
// sample); a NaN as the positive one.
// Writes into buf (at least 64 bytes) and answers the length.
std::size_t FormatLogWert(float v, char *buf);
// The form of an invalid sample in a row that is not an error row: 10^39 with
// the sign of v, which reads back as that sample invalid (and the row's other
// samples as they are).
std::size_t FormatUngueltigerWert(float v, char *buf);
std::string LogWertText(float v);

// A time stamp as the log writes it: "dd.mm.yyyy hh:nn:ss,zzz".
std::string LogZeitText(rtl::TDateTime t);

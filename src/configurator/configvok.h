// CONFIG.VOK, the file the meter reads its settings, timed switching and clock
// from: a plain sequence of 16-byte records, little-endian, byte 11 the kind.
#pragma once

#include "configurator/einstellungenu.h"
#include "configurator/quarodateu.h"

#include <array>
#include <cstdint>
#include <string>

using TBefehl = std::array<std::uint8_t, 16>;

inline constexpr std::uint8_t BefehlEinstellung = 0x40;
inline constexpr std::uint8_t BefehlEinschalten = 0x10;
inline constexpr std::uint8_t BefehlAusschalten = 0x20;
inline constexpr std::uint8_t BefehlUhr = 0x90;
inline constexpr std::uint8_t BefehlUhrVonKarte = 0x91;
inline constexpr std::uint8_t BefehlUebernommen = 0xA0; // kept from the old file

// Appends one setting record (kind 0x40) to Stream: the low 16 bits of
// Nummer, Wert, GrenzeA and GrenzeB, three zero bytes, 0x40, Argument.
// Nothing when Wert is negative.
void WriteSettingByID(std::string &Stream, std::int32_t Nummer, std::int32_t Wert, std::int32_t GrenzeA,
                      std::int32_t GrenzeB, std::uint32_t Argument);

class TConfigVOK {
public:
    TConfigVOK();

    bool Intern = false;    // false: the settings of the internal page are not written
    bool ZeitSync = false;  // clock record kind 0x91 instead of 0x90
    bool ZeitVomPC = false; // the clock record takes the time of saving instead of Zeit
    TDateTimeValue Zeit;    // local time at creation
    std::array<std::int32_t, EinstCount> Werte {}; // negative: not written
    std::uint32_t StartZeit = 0; // timed switch-on (meter time), 0 = none
    std::uint32_t StopZeit = 0;  // timed switch-off (meter time), 0 = none

    void StartLog(TDateTimeValue d) { StartZeit = DateTimeToQuaro(d); }
    void StopLog(TDateTimeValue d) { StopZeit = DateTimeToQuaro(d); }

    // The bytes SaveToFile writes after the records carried over.
    std::string Befehle() const;

    // Replaces FileName atomically: the 0xA0 records of the old file, the
    // settings, the timed switching and the clock record. Raises the error of
    // the failing operation; the old file then stays as it was.
    void SaveToFile(const std::string &FileName) const;
};

// The records of kind 0xA0 among the whole 16-byte pieces of the file (none
// when it does not exist). Raises rtl::EFOpenError / rtl::EInOutError when the
// file exists but cannot be opened or read, and EFOpenError when it is no
// regular file (a device or a named pipe is never read).
std::string UebernommeneBefehle(const std::string &FileName);

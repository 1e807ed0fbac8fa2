// The catalogue of the meter's settings: captions, ids stored in presets,
// the meter's own numbers written into CONFIG.VOK, limits, groups, pages and
// the fixed choices of each setting. Everything the configurator knows about a
// setting comes from these constant tables.
#pragma once

#include "app/translateu.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum TEinstellung : std::uint8_t {
    eNix, eMesMagFlussd, eErgLEDModus, eErgTausend, eHochpass, eAPO, eErgHolster,
    eErgLogwann, eLogMitMax, eLog3D, eLogIso, eMesExtIn, eMesHFanz, eLogIntervall,
    eLaden, eXYZsbew, eMKDat, eMKsBew, ebelpowerlog, eTestmodi259, eTemperatur275,
    eLaustls276, eLautstkh277, eLognummer278, eBatKap279, egefmesgauslz281, eRadio282,
    eSelbsttest283,
};
inline constexpr std::size_t EinstCount = 28;

enum TEinstTyp : std::uint8_t { etNix, etAuswahl, etGanzzahl };

enum TEinstGruppe : std::uint8_t { egNix, egAnzeige, egFreihand, egSonstiges, egIntern };
inline constexpr std::size_t GruppeCount = 5;

// Pages; esNix also marks a deleted preset.
enum TEinstSeite : std::int32_t { esAll = -1, esNix = 0, esGereinstellungen = 1, esIntern = 2 };
inline constexpr std::size_t SeiteCount = 4;
// Index of a page in the arrays indexed by TEinstSeite (esAll is index 0).
constexpr std::size_t SeiteIdx(TEinstSeite p) { return static_cast<std::size_t>(p + 1); }

struct TEinstEig {
    TWord Wort;
    std::string_view ID;
    std::uint16_t Nummer;
    std::uint16_t Maximum; // 0: never written to the file
    TEinstGruppe Gruppe;
    bool Aktiv;
    TEinstTyp Typ;
};

struct TSubEinst {
    TEinstellung Einst;
    std::string_view ID;
    std::uint16_t Wert;
    TWord Wort;
    std::string_view Text; // when not empty, the caption (Wort is then ignored)
};

struct TEinstGrEig {
    TWord Wort;
    TEinstSeite Seite;
};

struct TEinstHints {
    TEinstellung Einst;
    TWord Wort;
};

extern const std::array<TEinstEig, EinstCount> EINSTEIG;
extern const std::array<TSubEinst, 60> SUBEINST;
extern const std::array<TEinstGrEig, GruppeCount> EINSTGREIG;
// Indexed by SeiteIdx(page).
extern const std::array<TWord, SeiteCount> EINSTSBEZ;
extern const std::array<std::string_view, SeiteCount> EINSTSID;
extern const std::array<TEinstHints, 1> EINSTHINTS;

// The page on which setting s is edited.
inline TEinstSeite EinstSeite(TEinstellung s) { return EINSTGREIG[EINSTEIG[s].Gruppe].Seite; }
inline const TEinstEig &EinstEig(TEinstellung s) { return EINSTEIG[s]; }

// The id of the last choice of s with value v; else v in decimal, with as many
// leading zeros (after the sign) as keep it from spelling the id of a choice.
std::string GetSubEinstID(TEinstellung s, std::int32_t v);
// The value of the last choice of s with this id (exact); else, when id begins
// with '-' or a digit, the whole decimal number it spells (raises
// rtl::EConvertError when it is none); else 0.
std::int32_t GetSubEinstFromID(TEinstellung s, std::string_view id);
// The last setting whose id equals id; eNix when none does.
TEinstellung GetEinstFromID(std::string_view id);
// The last page whose id equals id; esNix when none does.
TEinstSeite GetSeiteFromID(std::string_view id);

// The number of choice rows of s.
int SubEinstAnzahl(TEinstellung s);
// The choice row of s at position pos among s's rows; nullptr beyond them.
const TSubEinst *SubEinstAn(TEinstellung s, int pos);
// The position of the last choice row of s with value v; -1 when none.
int SubEinstPosition(TEinstellung s, std::int32_t v);

// The caption of choice row r: its fixed text, else TR of its word.
std::string SubEinstText(const TSubEinst &r);

// Reads a whole decimal 32-bit number (optional '-'); raises rtl::EConvertError
// with "\"<text>\" is an invalid integer" otherwise.
std::int32_t StrToInt32(std::string_view s);

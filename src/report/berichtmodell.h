// The survey report's figures: everything the report's pages show, computed
// from the log by the model functions the rest of the program uses (the
// statistics engine as `dozevuz-tool stats` runs it, the limit bands of the
// spreadsheet export, the GPX track and the KML export's time shift). The
// drawing of the pages is berichtpaint.h.
#pragma once

#include "audio/waveu.h"
#include "logdata/kanalstatistik.h"
#include "logdata/logdocument.h"
#include "logdata/vergleich.h"
#include "rtl/datetime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TPosDaten;
struct TKMLAuftrag;

namespace report {

// The sections of the report, in their order on paper.
enum TAbschnitt : std::uint8_t {
    ab_deckblatt,
    ab_uebersicht,
    ab_statistik,
    ab_vorherNachher, // beside a compared log only
    ab_baender,
    ab_profil,
    ab_kommentare,
    ab_route,         // with a GPX track only
};
inline constexpr int AbschnittZahl = 8;

// The statistics of rows Von..Bis as the batch tool's stats command asks
// for them: the mean time per sample of the range (days), and a channel's
// parameters with the range and Spalten edge-mark columns (at most the
// range's length). The one place both take them from.
double StatistikIntervall(const TLogDocument &Doc, std::int32_t Von, std::int32_t Bis);
TKanalStatParams StatistikParameter(const TKanal &K, std::int32_t Von, std::int32_t Bis, std::int64_t Spalten);

// Why a report cannot be made.
enum TBerichtFehler : std::uint8_t {
    bf_keiner,
    bf_leererBereich,   // the range holds fewer than two rows, or lies outside the log
    bf_keineWerte,      // no chosen channel has a valid sample in the range
    bf_keinKanal,       // no channel chosen
    // why a compared log gives no before/after page
    bf_keinPartner,     // no chosen channel has a partner of the same name and unit
    bf_keineUeberlappung, // the compared log shares no time with the range
};
// The English text of a reason (the batch tool's messages).
std::string FehlerText(TBerichtFehler f);

// The choices of a report.
struct TBerichtOptionen {
    std::int32_t Von = 0, Bis = -1;          // the rows of the report, both included
    std::vector<bool> Kanaele;               // by channel index: in the report
    std::string Titel;                       // "" = the log's title (its lines), else the file name
    std::vector<std::string> Ort;            // client and site lines of the cover
    std::array<bool, AbschnittZahl> Abschnitte{true, true, true, true, true, true, true, true};
    double DetailMinuten = 0;                // > 0: a detail graph per comment, this many minutes either side
};

// Whether a report of the options can be made from the log.
TBerichtFehler PruefeBericht(const TLogDocument &Doc, const TBerichtOptionen &Opt);

// The cover's figures.
struct TDeckblatt {
    rtl::TDateTime Anfang = 0, Ende = 0;    // times of the first and last row of the range
    double Dauer = 0;                       // Ende - Anfang, days
    double Intervall = 0;                   // mean time per sample of the range, days
    std::int64_t Zeilen = 0;                // rows of the range
    std::int64_t Fehlerzeilen = 0;          // of them, rows with an error text
};

// One channel's limit bands.
struct TBandFigur {
    bool HatGrenzen = false;                // false: the unit has no limits
    std::array<double, 3> Grenzen{};        // limits 1..3 of the unit
    TGrenzwertBaender Baender;              // the valid samples per band
    std::array<double, 4> Zeit{};           // per band: its samples times the sample interval, days
    // The longest run of valid samples at or above limit 1 (an invalid
    // sample or one below ends a run): its first and last row; Laenge 0
    // when there is none.
    std::int64_t StreckeLaenge = 0;
    std::int32_t StreckeVon = -1, StreckeBis = -1;
    double StreckeDauer = 0;                // Laenge times the sample interval, days
};

// One period of the time profile: its start, and per chosen channel the
// mean and maximum of its valid samples there (Anzahl 0: none).
struct TProfilZeile {
    rtl::TDateTime Anfang = 0;
    struct TWerte {
        std::int64_t Anzahl = 0;
        double Mittel = 0, Max = 0;
    };
    std::vector<TWerte> Werte;              // by position in TBericht::Kanaele
};

// One comment of the range.
struct TKommentarZeile {
    std::int32_t Zeile = 0;
    rtl::TDateTime Zeit = 0;
    std::vector<std::string> Text;          // its lines
    std::vector<std::optional<double>> Werte; // by position in TBericht::Kanaele; none = invalid sample
};

// One audio comment of the range.
struct TAudioZeile {
    rtl::TDateTime Zeit = 0;
    std::string Name;
    double Dauer = 0;                       // days
};

// The route along a GPX track: points in metres east (X) and north (Y) of
// the middle of the drawn part, in a local equidistant projection.
struct TRoutenPunkt {
    double X = 0, Y = 0;
    int Band = -1;                          // limit band of the first chosen channel's largest |value| since the last point; -1 none
};
struct TRoute {
    std::vector<TRoutenPunkt> Punkte;       // in time order
    struct TPin {
        double X = 0, Y = 0;
        int Nummer = 0;                     // number of the comment in the comment table, from 1
    };
    std::vector<TPin> Pins;
    double Verschiebung = 0;                // seconds, log clock minus GPS clock
    double Abdeckung = 0;                   // share (0..1) of the range's rows the track covers
    double MitteLat = 0, MitteLon = 0;
};

// The before/after page: the report's channels beside their partners in a
// second log, over the time both cover within the report's range, with the
// figures of `dozevuz-tool compare` for that range (Vergleiche).
struct TVorherNachher {
    std::string Datei;                        // the compared log's file
    TAusrichtung Ausrichtung = au_uhr;
    TVergleichsErgebnis Ergebnis;             // its channels: the report's with a partner, in the report's order
    rtl::TDateTime VerglichenVon = 0, VerglichenBis = 0; // the compared rows' first and last time on their own clock
    std::vector<int> OhnePartner;             // the report's channels without one
    std::vector<std::string> VerglichenOhnePartner; // the compared log's channels that pair with none of the log's
};

// Longest time profile by the hour; longer ranges are profiled by the day.
inline constexpr double ProfilStundenGrenze = 48;
// Shortest range with a time profile, in hours.
inline constexpr double ProfilMindestStunden = 2;

// Everything a report shows.
struct TBericht {
    TBerichtOptionen Optionen;
    std::string Titel;                      // lines joined by line feeds
    TDeckblatt Deckblatt;
    std::vector<int> Kanaele;               // the chosen channels, in index order
    std::vector<TKanalstats> Statistik;     // by position in Kanaele: as `stats` makes them
    std::vector<TKanalStatParams> StatParams;
    std::vector<TBandFigur> Baender;        // by position in Kanaele
    bool ProfilProTag = false;              // per day (else per hour)
    std::vector<TProfilZeile> Profil;       // empty: the range is too short
    std::vector<TKommentarZeile> Kommentare;
    std::vector<TAudioZeile> Audio;
    std::optional<TRoute> Route;
    std::optional<TVorherNachher> VorherNachher;
};

// The figures of the report of Opt from Doc; raises rtl::EInOutError with
// FehlerText when PruefeBericht does not answer bf_keiner. The statistics are
// those of the stats command for the range, computed by the same engine
// (MachStatistik) beside the channels' own, which stay as they are. Audio is
// the log's audio comments (the viewer's list), may be null.
TBericht MachBericht(const TLogDocument &Doc, const TWaveFileList *Audio, const TBerichtOptionen &Opt);

// The before/after page of the comparison V for the report B of Doc (V laid
// on Doc). Fehler answers bf_keinPartner when no channel of the report has a
// partner in V and bf_keineUeberlappung when V shares no row with the
// report's range; the page is then empty.
TVorherNachher MachVorherNachher(const TLogDocument &Doc, const TVergleich &V, const TBericht &B,
                                 TBerichtFehler &Fehler);

// The time profile of the chosen channels over rows Von..Bis: by clock hour
// when the range spans at most ProfilStundenGrenze hours, else by calendar
// day (ProTag answers which); empty when it spans ProfilMindestStunden or
// less. Periods without a row are left out.
std::vector<TProfilZeile> Zeitprofil(const TLogDocument &Doc, const std::vector<int> &Kanaele, std::int32_t Von,
                                     std::int32_t Bis, bool &ProTag);

// The longest run at or above limit 1 and the time per band of one channel.
TBandFigur BandFigur(const TKanal &K, std::int32_t Von, std::int32_t Bis, double Intervall);

// The route of the report's range along a read track (at least two fixes):
// each row's GPS moment is its log time minus Verschiebung seconds; rows
// whose moment lies outside the track's first..last fix are left out. At
// most MaxPunkte points (rows gathered evenly). Raises rtl::EInOutError
// "the track does not cover the log's period" when no row lies on the track.
inline constexpr std::int64_t MaxRoutenPunkte = 4000;
TRoute MachRoute(const TPosDaten &Pos, const TLogDocument &Doc, const TBericht &B, double Verschiebung);

// The route of the report along the track of the GPX file Gpx, read as the
// KML export reads it, with the KML export's time shift (KMLVerschiebung of
// A; AudioAnfaenge: the start of the log's first audio comment, if any).
// Raises rtl::EInOutError with one message that names the file when it
// cannot be read, holds fewer than two fixes or covers none of the range.
TRoute RouteAusGpx(const std::string &Gpx, const TLogDocument &Doc, std::span<const rtl::TDateTime> AudioAnfaenge,
                   const TBericht &B, const TKMLAuftrag &A);

} // namespace report

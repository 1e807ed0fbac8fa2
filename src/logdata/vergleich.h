// Comparing two logs: a second log, read only, laid on the time axis of the
// open one. The alignment says how its times map onto that axis; its
// channels are paired with the open log's by name and unit; the statistics
// of a compared channel are those of its rows that fall into a time range,
// made by the same channel statistics as the open log's (TKanal::MakeStats).
//
// Log times are local wall-clock times without a zone: a time is what the
// meter's clock showed. Every alignment is therefore a plain shift of the
// compared log's times by a constant number of days (Versatz): row times
// keep their spacing, and no alignment adds or removes the hour of a
// daylight-saving change. For the time-of-day alignment this means that a
// clock reading maps onto the same clock reading: two nights on either side
// of a change (one in winter time, one in summer time), or a compared night
// whose own clock jumped, are laid over each other by what the clocks
// showed, 23:00 onto 23:00, never 23:00 onto 22:00 or 00:00.
#pragma once

#include "logdata/logdocument.h"
#include "rtl/datetime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the compared log's times map onto the open log's time axis.
enum TAusrichtung : std::uint8_t {
    au_uhr,       // both on their own times (simultaneous recordings)
    au_start,     // the compared log's first row at the open log's first row (before/after)
    au_tageszeit, // the compared log's clock times on the open log's date (two nights)
};

// "clock", "start", "clock-of-day": the names of the tool's --align option.
std::string_view AusrichtungName(TAusrichtung a);
std::optional<TAusrichtung> AusrichtungAusName(std::string_view s);

// The shift in days added to every time of the compared log V to place it on
// the time axis of the open log O (both with rows):
//  - au_uhr: 0;
//  - au_start: O's first time minus V's first time;
//  - au_tageszeit: the whole number of days that brings V's first time
//    nearest to O's first time (halves away from zero), so that a night that
//    runs over midnight lands on the night of O however its first rows fall
//    around midnight.
// Logs without rows give 0.
double AusrichtungsVersatz(TAusrichtung a, const TLogDocument &O, const TLogDocument &V);

// A range of rows Von..Bis, both included; empty when Bis < Von.
struct TZeilenBereich {
    std::int32_t Von = 0;
    std::int32_t Bis = -1;
    bool Leer() const { return Bis < Von; }
    std::int32_t Anzahl() const { return Leer() ? 0 : Bis - Von + 1; }
};

// The rows of Log whose time plus Versatz lies within Von..Bis (both
// included, to half a millisecond: a shifted time is rounded otherwise than
// the same reading of the other log). The times are taken as ascending, as a
// log holds them.
TZeilenBereich ZeilenImZeitraum(const TLogDocument &Log, double Versatz, rtl::TDateTime Von, rtl::TDateTime Bis);

// The row of Log whose time plus Versatz is nearest to t (ties to the earlier
// row); -1 when t lies before its first or after its last time (shifted), or
// the log has no rows.
std::int32_t NaechsteZeile(const TLogDocument &Log, double Versatz, rtl::TDateTime t);

// Which channels of the compared log V belong to which of the open log O:
// the same raw name and the same unit. Each channel pairs at most once; a
// name and unit that occur several times pair in column order.
struct TKanalZuordnung {
    std::vector<std::int32_t> Partner;     // per channel of O: its channel of V, -1 for none
    std::vector<std::int32_t> OhnePartner; // the channels of V without one, in column order
    bool Leer() const;                     // no channel paired
};
TKanalZuordnung OrdneKanaeleZu(const TLogDocument &O, const TLogDocument &V);

// Sets channel K of Log to the statistics of the rows R (Spalten edge-mark
// columns, at most the range's length) and makes them with K.MakeStats: the
// mean time per sample of R as its interval (a change of it makes the cache
// stale, as the edge rate counts through it). Empty rows give statistics
// without a sample (Anzahl 0). Only prepares when Machen is false (the
// caller makes the statistics itself).
void ZeilenStatistik(TKanal &K, const TLogDocument &Log, TZeilenBereich R, std::int32_t Spalten, bool Machen = true);

// The ratio of the means: the compared channel's mean over the open one's.
// NaN when either has no valid sample or the open mean is 0.
double MittelVerhaeltnis(const TKanalstats &Offen, const TKanalstats &Verglichen);

// The second log of a comparison and how it lies on the open log's axis. It
// owns the log and changes nothing in it but its channels' statistics and
// the drawing colours of paired channels (their partners' colours).
class TVergleich {
public:
    // Log (with rows, not null) aligned to O by A.
    TVergleich(std::unique_ptr<TLogDocument> Log, TAusrichtung A, const TLogDocument &O);

    const TLogDocument &Log() const { return *FLog; }
    TKanal &Kanal(std::int32_t k) { return *FLog->Kanaele[std::size_t(k)]; }
    const TKanal &Kanal(std::int32_t k) const { return *FLog->Kanaele[std::size_t(k)]; }
    TAusrichtung Ausrichtung() const { return FAusrichtung; }
    double Versatz() const { return FVersatz; }
    const TKanalZuordnung &Zuordnung() const { return FZuordnung; }

    // A new alignment to O.
    void Ausrichten(TAusrichtung A, const TLogDocument &O);
    // Pairs the channels anew with O's (after O's channels changed: a rename,
    // a unit conversion, a deleted or a new channel); a paired channel takes
    // its partner's colour. An unpaired channel shown on its own stays shown.
    void Zuordnen(const TLogDocument &O);

    // The compared channel paired with channel k of the open log; -1 for none.
    std::int32_t PartnerVon(std::int32_t k) const;
    // Whether an unpaired channel k of the compared log is shown on its own.
    bool ZeigtEinzeln(std::int32_t k) const;
    // Shows or hides unpaired channel k on its own; false when k is no
    // unpaired channel or nothing changed.
    bool ZeigeEinzeln(std::int32_t k, bool Zeigen);

    // The compared channels drawn with the open log O, in this order: the
    // partners of O's shown channels (in O's order), then the unpaired ones
    // shown on their own.
    struct TGezeichnet {
        std::int32_t Kanal;   // of the compared log
        std::int32_t Partner; // its channel of O, -1 for an unpaired one
    };
    std::vector<TGezeichnet> Gezeichnete(const TLogDocument &O) const;

    // The compared rows within the open log's times Von..Bis.
    TZeilenBereich Zeilen(rtl::TDateTime Von, rtl::TDateTime Bis) const
    {
        return ZeilenImZeitraum(*FLog, FVersatz, Von, Bis);
    }
    // The compared rows within the open log's rows Von..Bis (empty for rows
    // outside O).
    TZeilenBereich ZeilenZu(const TLogDocument &O, std::int32_t Von, std::int32_t Bis) const;

private:
    std::unique_ptr<TLogDocument> FLog;
    TAusrichtung FAusrichtung = au_uhr;
    double FVersatz = 0;
    TKanalZuordnung FZuordnung;
    std::vector<bool> FEinzeln; // per compared channel: shown on its own
};

// The comparison of one pair of channels over the overlap.
struct TKanalVergleich {
    std::int32_t Offen = -1;       // channel of the open log
    std::int32_t Verglichen = -1;  // its partner in the compared log
    TKanalstats OffenStats, VerglichenStats;
    double Verhaeltnis = 0;        // MittelVerhaeltnis
};

// The figures of a comparison over the overlap of the open log's rows Von..Bis
// with the compared log: the time span both cover, the rows of each within
// it and the statistics of every paired channel (those ZeilenStatistik
// makes, no edge marks), made beside the channels' own statistics, which
// stay as they are. An empty overlap (Zeit.Von > Zeit.Bis) leaves the
// channels empty.
struct TVergleichsErgebnis {
    rtl::TDateTime ZeitVon = 0, ZeitBis = -1;
    TZeilenBereich OffenZeilen, VerglichenZeilen;
    std::vector<TKanalVergleich> Kanaele;
    bool Ueberlappt() const { return !OffenZeilen.Leer() && !VerglichenZeilen.Leer(); }
};
TVergleichsErgebnis Vergleiche(const TLogDocument &O, std::int32_t Von, std::int32_t Bis, const TVergleich &V);

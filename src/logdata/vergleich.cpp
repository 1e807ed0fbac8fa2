/*
 * Compares the open log with a second one: shifts the second log's times by an alignment offset,
 * pairs channels by raw name and unit, maps rows of one log onto a time window of the other, and
 * compares per-channel statistics over the overlap. TVergleich owns the compared log, its offset,
 * the pairing and which unpaired channels are drawn alone; its constructor aligns first, then
 * pairs. Vergleiche clips the open log's rows to the compared log's shifted span, finds the rows
 * of both logs inside that window and computes each paired channel's means and their ratio.
 */
#include "logdata/vergleich.h"

#include "logdata/kanalstatistik.h"
#include "rtl/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::string_view AusrichtungName(TAusrichtung a)
{
    switch (a) {
    case au_uhr: return "clock";
    case au_start: return "start";
    case au_tageszeit: return "clock-of-day";
    }
    // An enum value outside the three cases is named "clock".
    return "clock";
}

std::optional<TAusrichtung> AusrichtungAusName(std::string_view s)
{
    for (TAusrichtung a : {au_uhr, au_start, au_tageszeit})
        if (AusrichtungName(a) == s)
            return a;
    return std::nullopt;
}

double AusrichtungsVersatz(TAusrichtung a, const TLogDocument &O, const TLogDocument &V)
{
    if (O.Zeilen() == 0 || V.Zeilen() == 0)
        return 0;
    // d is the offset in days added to the compared log's times. For clock-of-day it is rounded to
    // whole days, so rows keep their time of day: first rows at 45000.40 and 44990.42 give 9.98,
    // rounded to 10, placing 44990.42 at 45000.42.
    const double d = O.Zeiten.front() - V.Zeiten.front();
    switch (a) {
    case au_uhr: return 0;
    case au_start: return d;
    case au_tageszeit: return std::round(d);
    }
    return 0;
}

namespace {

// Log times are read to the millisecond at most; a shifted time is the same
// time when it lies within half a millisecond (a shift by whole days moves
// the rounding of the fraction).
constexpr double Toleranz = rtl::OneMillisecond / 2;

} // namespace

TZeilenBereich ZeilenImZeitraum(const TLogDocument &Log, double Versatz, rtl::TDateTime Von, rtl::TDateTime Bis)
{
    TZeilenBereich r;
    // The negated test also rejects NaN bounds.
    if (!(Von <= Bis) || Log.Zeilen() == 0)
        return r;
    Von -= Toleranz;
    Bis += Toleranz;
    const rtl::TDateTime *a = Log.Zeiten.data(), *e = a + Log.Zeiten.size();
    // t + Versatz >= Von and t + Versatz <= Bis, compared as the shifted
    // times are, so that a row at the bound itself counts
    const rtl::TDateTime *erste = std::partition_point(a, e, [&](rtl::TDateTime t) { return t + Versatz < Von; });
    const rtl::TDateTime *hinter = std::partition_point(erste, e, [&](rtl::TDateTime t) { return t + Versatz <= Bis; });
    if (hinter == erste)
        return r;
    r.Von = std::int32_t(erste - a);
    r.Bis = std::int32_t(hinter - a - 1);
    return r;
}

std::int32_t NaechsteZeile(const TLogDocument &Log, double Versatz, rtl::TDateTime t)
{
    const std::int32_t n = Log.Zeilen();
    // A time more than the tolerance outside the shifted span of the log has no nearest row.
    if (n == 0 || t < Log.Zeiten.front() + Versatz - Toleranz || t > Log.Zeiten.back() + Versatz + Toleranz)
        return -1;
    const rtl::TDateTime *a = Log.Zeiten.data();
    const std::int32_t i =
        std::int32_t(std::partition_point(a, a + n, [&](rtl::TDateTime z) { return z + Versatz < t; }) - a);
    if (i == 0)
        return 0;
    if (i >= n)
        return n - 1;
    const double vor = t - (a[i - 1] + Versatz), nach = (a[i] + Versatz) - t;
    // A tie goes to the earlier row: rows at 0 and 1 with t = 0.5 give the first.
    return nach < vor ? i : i - 1;
}

bool TKanalZuordnung::Leer() const
{
    // The pairing is empty when no open channel has a partner.
    return std::none_of(Partner.begin(), Partner.end(), [](std::int32_t p) { return p >= 0; });
}

TKanalZuordnung OrdneKanaeleZu(const TLogDocument &O, const TLogDocument &V)
{
    TKanalZuordnung z;
    z.Partner.assign(O.Kanaele.size(), -1);
    std::vector<bool> vergeben(V.Kanaele.size(), false);
    for (std::size_t k = 0; k < O.Kanaele.size(); ++k) {
        const TKanal &a = *O.Kanaele[k];
        for (std::size_t j = 0; j < V.Kanaele.size(); ++j) {
            const TKanal &b = *V.Kanaele[j];
            // Each compared channel pairs at most once, with the first open channel of the same
            // raw name, unit letter and unit name; two channels named X in each log pair first
            // with first and second with second.
            if (!vergeben[j] && b.RawName() == a.RawName() && b.Einheit() == a.Einheit() &&
                b.EinheitName() == a.EinheitName()) {
                vergeben[j] = true;
                z.Partner[k] = std::int32_t(j);
                break;
            }
        }
    }
    for (std::size_t j = 0; j < V.Kanaele.size(); ++j)
        if (!vergeben[j])
            z.OhnePartner.push_back(std::int32_t(j));
    return z;
}

namespace {

// The parameters of K's statistics of rows R of Log (Spalten edge-mark
// columns, at most the range's length) and their interval, the mean time per
// sample of R; rows outside the log are no rows.
TKanalStatParams ZeilenParameter(const TKanal &K, const TLogDocument &Log, TZeilenBereich R, std::int32_t Spalten,
                                 double &Intervall)
{
    // A range reaching outside the log counts as no rows at all.
    if (R.Leer() || R.Von < 0 || R.Bis >= Log.Zeilen()) {
        // no row: the statistics of an empty range (no sample)
        R = TZeilenBereich{};
    }
    Intervall =
        R.Bis > R.Von ? (Log.Zeiten[std::size_t(R.Bis)] - Log.Zeiten[std::size_t(R.Von)]) / (R.Bis - R.Von) : 0;
    TKanalStatParams p = K.Params;
    p.Von = R.Von;
    p.Bis = R.Bis;
    // Edge-mark columns are capped at the row count of the range and never negative.
    p.Spalten = std::max<std::int32_t>(0, std::min<std::int32_t>(Spalten, R.Bis - R.Von));
    return p;
}

// The statistics of K's rows R of Log without edge marks, beside the
// channel's own (which stay as they are).
TKanalstats ZeilenStats(const TKanal &K, const TLogDocument &Log, TZeilenBereich R)
{
    double intervall = 0;
    // Zero columns means no edge marks; the result goes into a local, so the channel's Stats and
    // cache stay as they are.
    TKanalStatParams p = ZeilenParameter(K, Log, R, 0, intervall);
    TKanalstats s;
    const std::size_t n = std::min(K.Messwerte.size(), K.GueltigFlags.size());
    MachStatistik(K.Messwerte.data(), K.GueltigFlags.data(), std::int64_t(n), intervall, p, s);
    return s;
}

} // namespace

void ZeilenStatistik(TKanal &K, const TLogDocument &Log, TZeilenBereich R, std::int32_t Spalten, bool Machen)
{
    double intervall = 0;
    // Params are replaced and the interval set; SetzeIntervall marks the statistics stale only
    // when it changes. With Machen false, a later MakeStats does the work.
    K.Params = ZeilenParameter(K, Log, R, Spalten, intervall);
    K.SetzeIntervall(intervall);
    if (Machen)
        K.MakeStats();
}

double MittelVerhaeltnis(const TKanalstats &Offen, const TKanalstats &Verglichen)
{
    // NaN when either side has no samples or the open mean is zero; 2.0 means the compared mean is
    // twice the open one.
    if (Offen.Anzahl == 0 || Verglichen.Anzahl == 0 || Offen.Mittelwert == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return Verglichen.Mittelwert / Offen.Mittelwert;
}

// ---- TVergleich -------------------------------------------------------------

TVergleich::TVergleich(std::unique_ptr<TLogDocument> Log, TAusrichtung A, const TLogDocument &O) : FLog(std::move(Log))
{
    if (!FLog || FLog->Zeilen() == 0)
        throw rtl::EAssertionFailed("TVergleich: no log to compare");
    // Every compared channel starts hidden as a single curve.
    FEinzeln.assign(FLog->Kanaele.size(), false);
    Ausrichten(A, O);
    Zuordnen(O);
}

void TVergleich::Ausrichten(TAusrichtung A, const TLogDocument &O)
{
    FAusrichtung = A;
    FVersatz = AusrichtungsVersatz(A, O, *FLog);
}

void TVergleich::Zuordnen(const TLogDocument &O)
{
    FZuordnung = OrdneKanaeleZu(O, *FLog);
    for (std::size_t k = 0; k < FZuordnung.Partner.size(); ++k)
        if (const std::int32_t p = FZuordnung.Partner[k]; p >= 0) {
            // A paired channel takes its open partner's colour and stops being shown singly.
            Kanal(p).Farbe = O.Kanaele[k]->Farbe;
            FEinzeln[std::size_t(p)] = false;
        }
}

std::int32_t TVergleich::PartnerVon(std::int32_t k) const
{
    return k >= 0 && std::size_t(k) < FZuordnung.Partner.size() ? FZuordnung.Partner[std::size_t(k)] : -1;
}

bool TVergleich::ZeigtEinzeln(std::int32_t k) const
{
    return k >= 0 && std::size_t(k) < FEinzeln.size() && FEinzeln[std::size_t(k)];
}

bool TVergleich::ZeigeEinzeln(std::int32_t k, bool Zeigen)
{
    const auto &ohne = FZuordnung.OhnePartner;
    // Only unpaired channels can be toggled; the answer is whether the state changed. The search
    // comes first, so an index outside the channels returns false before FEinzeln is read.
    if (std::find(ohne.begin(), ohne.end(), k) == ohne.end() || FEinzeln[std::size_t(k)] == Zeigen)
        return false;
    FEinzeln[std::size_t(k)] = Zeigen;
    return true;
}

std::vector<TVergleich::TGezeichnet> TVergleich::Gezeichnete(const TLogDocument &O) const
{
    std::vector<TGezeichnet> g;
    // The MaxKanaele bound keeps the Sichtbar index in range; a paired channel is drawn only while
    // its open partner is shown, and a single one carries -1 as partner.
    for (std::size_t k = 0; k < FZuordnung.Partner.size() && k < MaxKanaele; ++k)
        if (FZuordnung.Partner[k] >= 0 && O.Sichtbar[k])
            g.push_back({FZuordnung.Partner[k], std::int32_t(k)});
    for (const std::int32_t j : FZuordnung.OhnePartner)
        if (FEinzeln[std::size_t(j)])
            g.push_back({j, -1});
    return g;
}

TZeilenBereich TVergleich::ZeilenZu(const TLogDocument &O, std::int32_t Von, std::int32_t Bis) const
{
    if (Von < 0 || Bis >= O.Zeilen() || Bis < Von)
        return {};
    return Zeilen(O.Zeiten[std::size_t(Von)], O.Zeiten[std::size_t(Bis)]);
}

TVergleichsErgebnis Vergleiche(const TLogDocument &O, std::int32_t Von, std::int32_t Bis, const TVergleich &V)
{
    TVergleichsErgebnis e;
    if (Von < 0 || Bis >= O.Zeilen() || Bis < Von)
        return e;
    const TLogDocument &L = V.Log();
    // The window is the overlap of the open rows' times with the compared log's shifted span;
    // without overlap ZeitVon exceeds ZeitBis and both row ranges come out empty.
    e.ZeitVon = std::max(O.Zeiten[std::size_t(Von)], L.Zeiten.front() + V.Versatz());
    e.ZeitBis = std::min(O.Zeiten[std::size_t(Bis)], L.Zeiten.back() + V.Versatz());
    e.OffenZeilen = ZeilenImZeitraum(O, 0, e.ZeitVon, e.ZeitBis);
    e.VerglichenZeilen = V.Zeilen(e.ZeitVon, e.ZeitBis);
    if (!e.Ueberlappt())
        return e;
    for (std::size_t k = 0; k < O.Kanaele.size(); ++k) {
        const std::int32_t p = V.PartnerVon(std::int32_t(k));
        if (p < 0)
            continue;
        // Each side's statistics use the rows of its own log; open channels without a partner were
        // skipped above.
        TKanalVergleich c{std::int32_t(k), p, ZeilenStats(*O.Kanaele[k], O, e.OffenZeilen),
                          ZeilenStats(V.Kanal(p), L, e.VerglichenZeilen), 0};
        c.Verhaeltnis = MittelVerhaeltnis(c.OffenStats, c.VerglichenStats);
        e.Kanaele.push_back(std::move(c));
    }
    return e;
}

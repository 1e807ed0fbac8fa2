/*
 * Turns a log and a GPX file into a KML document. Shifts appear in seconds in the results and the
 * options' texts but are kept in days inside TKMLOptionen, so each crossing multiplies or divides
 * by SecsPerDay. KMLOptionLesen fills a TKMLAuftrag. KMLAufbauen reads the track, checks that it
 * has at least two fixes, settles the shift and hands channels and comments to the store through
 * KMLAusLog. KMLDateiErzeugen adds the write and rewraps its errors.
 */
#include "gps/kmlexport.h"

#include <algorithm>
#include <cmath>

#include "logdata/hexescape.h"
#include "logdata/logdocument.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"
#include "rtl/strutils.h"

void KMLAusLog(TPosDaten &Pos, const TLogDocument &Doc, const TKMLOptionen &Opt)
{
    const std::span<const rtl::TDateTime> zeiten(Doc.Zeiten);
    // For an empty log last is -1, so the comment loop below skips every comment.
    const std::int64_t last = static_cast<std::int64_t>(zeiten.size()) - 1;
    for (std::size_t k = 0; k < Doc.Kanaele.size(); ++k) {
        // Sichtbar is read only for the first MaxKanaele channels; later channels count as not
        // shown.
        const bool gezeigt = k < MaxKanaele && Doc.Sichtbar[k];
        if (!Opt.AlleKanaele && !gezeigt)
            continue;
        const TKanal &kanal = *Doc.Kanaele[k];
        Pos.AddKanal(kanal, kanal.Farbe, zeiten, last, Opt.WertAuswahl, Opt.Zeitverschiebung, Opt.Zeitschritt,
                     Opt.Skalierung);
    }
    for (const TDispKommentar &k : Doc.Kommentare) {
        // Position is a row index into Zeiten; rows outside it are skipped before indexing.
        if (k.Geloescht() || k.Position < 0 || k.Position > last)
            continue;
        Pos.Kommentar(KommentarEinzeilig(k.Zeilen), zeiten[static_cast<std::size_t>(k.Position)], Opt.Zeitverschiebung);
    }
}

double VorgeschlageneVerschiebung(const TPosDaten &Pos, std::span<const rtl::TDateTime> AudioAnfaenge,
                                  rtl::TDateTime ErsteZeit)
{
    if (!AudioAnfaenge.empty() && !Pos.Wegpunkte.empty())
        return (AudioAnfaenge[0] - Pos.Wegpunkte[0].time) * rtl::SecsPerDay;
    if (Pos.Track.empty())
        return 0;
    // In whole milliseconds, the finest step of either clock: the difference
    // of two day values carries rounding noise, and a log exactly one hour
    // ahead must not fall just below the hour.
    const double a = std::round((ErsteZeit - Pos.Track[0].time) * rtl::MSecsPerDay) / 1000;
    constexpr double Stunde = 3600;
    if (std::fabs(a) < Stunde)
        return 0;
    const double b = static_cast<double>(rtl::RoundEven(a / Stunde)) * Stunde;
    // With a = 7000 s, b = 7200 and the gap of 200 s is under half an hour, giving 7200. With a =
    // 5400 s, RoundEven gives b = 7200, the gap is exactly 1800 s and not below it, so 5400 is
    // returned.
    return std::fabs(b - a) < Stunde / 2 ? b : a;
}

double VerschiebungImFeld(double Sekunden)
{
    // Without this check NaN would pass std::clamp unchanged.
    if (std::isnan(Sekunden))
        return 0;
    const double s = std::clamp(Sekunden, -KMLMaxVerschiebung, KMLMaxVerschiebung);
    // 12.34 becomes 12.3; std::round takes halves away from zero.
    return std::round(s * 10) / 10;
}

namespace {

[[noreturn]] void Falsch(std::string_view Option, std::string_view Wert, const std::string &Erlaubt)
{
    // Gives for example: --step: "5s" is not one of 10s, 1s, 0.1s.
    throw rtl::EConvertError("--" + std::string(Option) + ": \"" + std::string(Wert) + "\" is not one of " + Erlaubt);
}

// A number with '.' or ',' as decimal mark.
bool Zahl(std::string_view Text, double &v)
{
    std::string s(Text);
    for (char &c : s)
        if (c == ',')
            c = '.';
    // Non-finite results are refused, so only usable numbers reach the options.
    return rtl::TryStrToFloat(s, v, '.') && std::isfinite(v);
}

} // namespace

void KMLOptionLesen(TKMLAuftrag &A, std::string_view Option, std::string_view Wert)
{
    TKMLOptionen &o = A.Optionen;
    if (Option == "shift") {
        double s;
        if (Wert == "auto") {
            A.AutoVerschiebung = true;
        } else if (Zahl(Wert, s) && std::fabs(s) <= KMLMaxVerschiebung) {
            A.AutoVerschiebung = false;
            // The option stores days: 3600 s becomes 3600 / 86400 = 0.0416… days.
            o.Zeitverschiebung = VerschiebungImFeld(s) / rtl::SecsPerDay;
        } else {
            Falsch(Option, Wert, "auto or a number of seconds from -1000000 to 1000000");
        }
    } else if (Option == "step") {
        if (Wert == "10s")
            o.Zeitschritt = KMLZeitschritte[0];
        else if (Wert == "1s")
            o.Zeitschritt = KMLZeitschritte[1];
        else if (Wert == "0.1s" || Wert == "0,1s")
            o.Zeitschritt = KMLZeitschritte[2];
        else
            Falsch(Option, Wert, "10s, 1s, 0.1s");
    } else if (Option == "value") {
        if (Wert == "min")
            o.WertAuswahl = wa_min;
        else if (Wert == "max")
            o.WertAuswahl = wa_max;
        else if (Wert == "avg")
            o.WertAuswahl = wa_avg;
        else
            Falsch(Option, Wert, "min, max, avg");
    } else if (Option == "scale") {
        std::string_view z = Wert;
        // One trailing 'm' is dropped, so "10m" reads as 10.
        if (!z.empty() && z.back() == 'm')
            z.remove_suffix(1);
        double s;
        bool gefunden = false;
        if (Zahl(z, s))
            for (double k : KMLSkalierungen)
                if (std::fabs(s - k) <= 1e-9 * k) {
                    o.Skalierung = k;
                    gefunden = true;
                }
        if (!gefunden)
            Falsch(Option, Wert, "0.0001, 0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000");
    } else if (Option == "channels") {
        if (Wert == "all")
            o.AlleKanaele = true;
        else if (Wert == "shown")
            o.AlleKanaele = false;
        else
            Falsch(Option, Wert, "all, shown");
    } else {
        throw rtl::EConvertError("unknown option --" + std::string(Option));
    }
}

double KMLVerschiebung(const TPosDaten &Pos, const TLogDocument &Doc, std::span<const rtl::TDateTime> AudioAnfaenge,
                       const TKMLAuftrag &A)
{
    // A given shift is kept in days, so it is turned back into seconds.
    if (!A.AutoVerschiebung)
        return A.Optionen.Zeitverschiebung * rtl::SecsPerDay;
    // An empty log uses 0 as its first sample time.
    const rtl::TDateTime erste = Doc.Zeiten.empty() ? 0 : Doc.Zeiten.front();
    return VerschiebungImFeld(VorgeschlageneVerschiebung(Pos, AudioAnfaenge, erste));
}

double KMLAufbauen(TPosDaten &Pos, const TLogDocument &Doc, std::span<const rtl::TDateTime> AudioAnfaenge,
                   const std::string &GPXDatei, const TKMLAuftrag &A)
{
    Pos.ReadFromGPX(GPXDatei);
    // Checked before anything is appended to the document.
    if (Pos.Track.size() < 2)
        throw rtl::EInOutError(GPXDatei + ": the track holds fewer than two fixes");
    // A copy, so A keeps its auto setting and its own shift.
    TKMLOptionen o = A.Optionen;
    if (A.AutoVerschiebung)
        o.Zeitverschiebung = KMLVerschiebung(Pos, Doc, AudioAnfaenge, A) / rtl::SecsPerDay;
    KMLAusLog(Pos, Doc, o);
    return o.Zeitverschiebung * rtl::SecsPerDay;
}

double KMLDateiErzeugen(const TLogDocument &Doc, const std::string &Name, std::span<const rtl::TDateTime> AudioAnfaenge,
                        const std::string &GPXDatei, const std::string &KMLDatei, const TKMLAuftrag &A)
{
    TPosDaten pos(Name);
    const double verschiebung = KMLAufbauen(pos, Doc, AudioAnfaenge, GPXDatei, A);
    // Only the write is wrapped here; errors from reading the GPX file reach the caller as raised.
    try {
        pos.WriteKML(KMLDatei);
    } catch (const rtl::Exception &e) {
        // the atomic file names its temporary file; the user knows the target
        throw rtl::EInOutError(KMLDatei + ": " + e.Message());
    }
    return verschiebung;
}

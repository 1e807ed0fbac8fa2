#include "tool/kmlcommand.h"

#include "audio/waveu.h"
#include "gps/gpsu.h"
#include "gps/kmlexport.h"
#include "logdata/logdocument.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "tool/logcommands.h"
#include "tool/toolargs.h"
#include "tool/toolformat.h"

#include <exception>
#include <new>

namespace dztool {

namespace {

// The start of the first audio comment as the viewer has it: the row time of
// the first link whose file reads as a WAV recording (the viewer leaves the
// others out of its list). Only the first one counts for the proposed shift.
std::vector<rtl::TDateTime> ErstesAudio(const TLogDocument &d)
{
    for (const TAudioLink &l : d.AudioLinks) {
        if (l.Zeile < 0 || l.Zeile >= d.Zeilen() || l.Pfad.empty())
            continue;
        try {
            const TWaveFile w(d.Zeiten[std::size_t(l.Zeile)], l.Pfad);
            return {w.Anfang};
        } catch (const std::bad_alloc &) {
            throw;
        } catch (const std::exception &) {
            // not a readable recording: the viewer skips it too
        }
    }
    return {};
}

} // namespace

int Kml(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &Fehler)
{
    const TAufruf a = ParseOptionen(
        args, 1, {{"shift", true}, {"step", true}, {"value", true}, {"scale", true}, {"channels", true}});
    Positionen(a, 3);
    TKMLAuftrag auftrag;
    for (const auto &[name, wert] : a.Optionen) {
        try {
            KMLOptionLesen(auftrag, name, wert);
        } catch (const rtl::EConvertError &e) {
            Aufruffehler(e.what());
        }
    }
    const std::string &log = a.Positionen[0], &gpx = a.Positionen[1], &ziel = a.Positionen[2];
    if (rtl::DirectoryExists(gpx))
        Dateifehler(gpx + ": is a directory");

    const auto d = LeseLog(log);
    const std::vector<rtl::TDateTime> audio = auftrag.AutoVerschiebung ? ErstesAudio(*d) : std::vector<rtl::TDateTime>{};
    const std::string name = rtl::ExtractFileName(d->DateiName);
    const bool standard = IstStandardausgabe(ziel);
    double verschiebung = 0;
    try {
        if (standard) {
            TPosDaten pos(name);
            verschiebung = KMLAufbauen(pos, *d, audio, gpx, auftrag);
            Aus += pos.KMLText();
        } else {
            verschiebung = KMLDateiErzeugen(*d, name, audio, gpx, ziel, auftrag);
        }
    } catch (const rtl::EConvertError &e) {
        // a time of the track that does not read: the message quotes it
        Dateifehler(gpx + ": " + e.what());
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &e) {
        Dateifehler(e.what());
    }
    // With the document on standard output the shift goes to standard error.
    (standard ? Fehler : Aus) += "shift: " + ZahlText(verschiebung) + "\n";
    return ExitOK;
}

} // namespace dztool

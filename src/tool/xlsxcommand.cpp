/*
 * Runs the xlsx command. It parses LOG and OUT with the --range and --channels options, reads the
 * log, and narrows the whole-log export order to the chosen rows and channels. It then writes the
 * workbook to the file, or for "-" through a TZiel into Aus. The option and output checks come
 * before the log is read, so a wrong extension fails without loading anything.
 */
#include "tool/xlsxcommand.h"

#include "logdata/logdocument.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"
#include "tool/logcommands.h"
#include "tool/toolargs.h"
#include "xlsx/xlsxexport.h"

#include <exception>
#include <optional>
#include <utility>
#include <string_view>

namespace dztool {

int Xlsx(const std::vector<std::string> &args, TAusgabe &Aus, TAusgabe &)
{
    const TAufruf a = ParseOptionen(args, 1, {{"range", true}, {"channels", true}});
    Positionen(a, 2);
    const std::string &log = a.Positionen[0], &ziel = a.Positionen[1];
    const bool standard = IstStandardausgabe(ziel);
    // A spreadsheet program opens a workbook by its extension.
    if (!standard && rtl::UpperCase(rtl::ExtractFileExt(ziel)) != ".XLSX")
        Aufruffehler(ziel + ": OUT must end in .xlsx (or be - for standard output)");
    KeinBinaerZumTerminal(ziel, "a workbook", Aus);
    std::optional<std::pair<std::int32_t, std::int32_t>> bereich;
    if (const auto r = a.Wert("range"))
        bereich = LeseBereich(*r);

    const auto d = LeseLog(log);
    xlsx::TXlsxAuftrag auftrag = xlsx::GanzesLog(*d);
    if (bereich) {
        // The range can only be checked once the log is read. LAST must not exceed Zeilen()-1: a
        // log of 100 rows accepts 0:99 but not 0:100.
        const std::int32_t letzte = d->Zeilen() - 1;
        if (bereich->second > letzte)
            Dateifehler(log + ": --range " + std::to_string(bereich->first) + ":" + std::to_string(bereich->second) +
                        " lies beyond the last row " + std::to_string(letzte));
        auftrag.Von = bereich->first;
        auftrag.Bis = bereich->second;
    }
    if (const auto c = a.Wert("channels")) {
        const std::vector<bool> wahl = LeseKanalWahl(*c, log, *d);
        // The selection replaces GanzesLog's channel list with the indices whose flag is set;
        // {true,false,true} gives channels 0 and 2.
        auftrag.Kanaele.clear();
        for (std::size_t k = 0; k < wahl.size(); ++k)
            if (wahl[k])
                auftrag.Kanaele.push_back(k);
    }

    // TAbbruch is rethrown unchanged so it keeps its own message; any other exception from the
    // export becomes a file error naming OUT.
    try {
        if (standard) {
            TZiel z(ziel, Aus);
            xlsx::XlsxSchreiben(*d, auftrag, [&](std::string_view s) { z.Write(s); });
            z.Commit();
        } else {
            xlsx::XlsxExportieren(*d, auftrag, ziel);
        }
    } catch (const TAbbruch &) {
        throw;
    } catch (const std::exception &e) {
        Dateifehler(ziel + ": " + e.what());
    }
    return ExitOK;
}

} // namespace dztool

// Whether two readings of a log mean the same: the round trip of a save
// (read -> save -> read) must give back what the first reading gave. Shared
// by the round-trip test and the log reader's fuzz target.
#pragma once

#include <cstddef>
#include <string>

#include "logdata/logdocument.h"
#include "logdata/voklogwriteru.h"

namespace dztest {

// The first difference in meaning between two readings, "" when there is
// none: value mode, channels (raw name, unit, edge criterion), rows (time,
// every sample's validity and its value at the written precision, error
// text), the comments that are not deleted (position, lines and kind, in
// list order), the audio links (row, name, path), the visible range and the title.
inline std::string LogUnterschied(const TLogDocument &a, const TLogDocument &b)
{
    auto z = [](std::size_t i) { return std::to_string(i); };
    if (a.WertModus != b.WertModus)
        return "value mode";
    if (a.Kanaele.size() != b.Kanaele.size())
        return "channel count " + z(a.Kanaele.size()) + " / " + z(b.Kanaele.size());
    if (a.Zeiten.size() != b.Zeiten.size())
        return "row count " + z(a.Zeiten.size()) + " / " + z(b.Zeiten.size());
    for (std::size_t k = 0; k < a.Kanaele.size(); ++k) {
        const TKanal &x = *a.Kanaele[k], &y = *b.Kanaele[k];
        if (x.RawName() != y.RawName() || x.Einheit() != y.Einheit())
            return "name or unit of channel " + z(k);
        if (x.Params.SchwellenArt != y.Params.SchwellenArt || !(x.Params.Schwelle == y.Params.Schwelle))
            return "edge criterion of channel " + z(k) + ": " + x.AsString() + " / " + y.AsString();
        if (x.Messwerte.size() != a.Zeiten.size() || y.Messwerte.size() != a.Zeiten.size() ||
            x.GueltigFlags.size() != a.Zeiten.size() || y.GueltigFlags.size() != a.Zeiten.size())
            return "sample count of channel " + z(k);
        for (std::size_t r = 0; r < a.Zeiten.size(); ++r) {
            if ((x.GueltigFlags[r] != 0) != (y.GueltigFlags[r] != 0))
                return "validity of channel " + z(k) + " in row " + z(r);
            if (LogWertText(x.Messwerte[r]) != LogWertText(y.Messwerte[r]))
                return "value of channel " + z(k) + " in row " + z(r) + ": " + LogWertText(x.Messwerte[r]) + " / " +
                       LogWertText(y.Messwerte[r]);
        }
    }
    for (std::size_t r = 0; r < a.Zeiten.size(); ++r) {
        if (a.Zeiten[r] != b.Zeiten[r])
            return "time of row " + z(r);
        if (a.ZeilenTexte[r] != b.ZeilenTexte[r])
            return "error text of row " + z(r) + ": \"" + a.ZeilenTexte[r] + "\" / \"" + b.ZeilenTexte[r] + "\"";
    }
    auto gilt = [](const TLogDocument &d, const TDispKommentar &k) {
        return !k.Geloescht() && k.Position >= 0 && k.Position < d.Zeilen();
    };
    std::size_t j = 0;
    for (const TDispKommentar &k : a.Kommentare) {
        if (!gilt(a, k))
            continue;
        while (j < b.Kommentare.size() && !gilt(b, b.Kommentare[j]))
            ++j;
        if (j == b.Kommentare.size())
            return "comment at row " + z(std::size_t(k.Position)) + " missing";
        const TDispKommentar &m = b.Kommentare[j++];
        if (m.Position != k.Position || m.Zeilen != k.Zeilen)
            return "comment at row " + z(std::size_t(k.Position)) + ": \"" + KommentarText(k.Zeilen) + "\" / row " +
                   std::to_string(m.Position) + " \"" + KommentarText(m.Zeilen) + "\"";
        if (m.Klartext != k.Klartext)
            return "kind of the comment at row " + z(std::size_t(k.Position)) + " \"" + KommentarText(k.Zeilen) +
                   "\": " + (k.Klartext ? "plain text" : "comment") + " / " + (m.Klartext ? "plain text" : "comment");
    }
    while (j < b.Kommentare.size() && !gilt(b, b.Kommentare[j]))
        ++j;
    if (j != b.Kommentare.size())
        return "a comment more at row " + std::to_string(b.Kommentare[j].Position);
    if (a.AudioLinks.size() != b.AudioLinks.size())
        return "audio link count " + z(a.AudioLinks.size()) + " / " + z(b.AudioLinks.size());
    for (std::size_t i = 0; i < a.AudioLinks.size(); ++i) {
        const TAudioLink &x = a.AudioLinks[i], &y = b.AudioLinks[i];
        if (x.Zeile != y.Zeile || x.Name != y.Name || x.Pfad != y.Pfad)
            return "audio link " + z(i) + ": \"" + x.Name + "\" / \"" + y.Name + "\"";
    }
    if (a.VonIdx != b.VonIdx || a.BisIdx != b.BisIdx)
        return "visible range";
    if (a.Ueberschrift != b.Ueberschrift)
        return "title \"" + a.Ueberschrift + "\" / \"" + b.Ueberschrift + "\"";
    return {};
}

} // namespace dztest

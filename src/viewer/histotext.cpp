/*
 * Walks the shown channels and turns each one's histogram into a name line followed by one line
 * per bin, then joins those lines with line feeds.
 */
#include "viewer/histotext.h"

#include "logdata/logdocument.h"
#include "rtl/numfmt.h"

std::vector<std::string> HistogrammZeilen(const TLogDocument &Doc)
{
    std::vector<std::string> z;
    // Channels past MaxKanaele are skipped even when the document holds more.
    for (std::size_t k = 0; k < Doc.Kanaele.size() && k < MaxKanaele; ++k) {
        if (!Doc.Sichtbar[k])
            continue;
        const TKanal &K = *Doc.Kanaele[k];
        z.push_back(K.Name());
        const auto &h = K.Stats.Histogramm;
        // Bin width is the value span over the bin count, for example 0 to 10 over 4 bins gives
        // 2.5.
        const double w = h.empty() ? 0 : (K.Stats.MaxWert - K.Stats.MinWert) / double(h.size());
        double lo = K.Stats.MinWert; // by repeated addition, as the bins were counted
        std::int64_t summe = 0;
        for (std::int32_t c : h) {
            // The running total is kept in 64 bits, so the sum of many 32-bit counts does not
            // wrap.
            summe += c;
            z.push_back(rtl::Format("%0:10.2f %1:10.2f %2:10.0d %3:10.0d",
                                    {lo, lo + w, std::int64_t(c), summe}));
            lo += w;
        }
    }
    return z;
}

std::string HistogrammText(const TLogDocument &Doc)
{
    std::string s;
    for (const std::string &z : HistogrammZeilen(Doc))
        s += z + "\n";
    return s;
}

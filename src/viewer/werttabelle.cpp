/*
 * Builds the value table. For each visible comment, or each audio file overlapping the view, it
 * picks a start and end sample row, takes one value per visible channel over those rows, and
 * writes everything as delimited text under a header row. ZeitpunktBeimZeigen chooses the default
 * reference, and SchreibeWerte fills TWertTabelle with rows, channel indexes, values and text.
 * MehrpunktDaten turns a filled table into one TMPDataSet per channel column.
 */
#include "viewer/werttabelle.h"

#include "app/translateu.h"
#include "rtl/commatext.h"
#include "rtl/datetime.h"
#include "rtl/fileutils.h"
#include "viewer/viewerdoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace viewer {

namespace {

bool KommentarInSicht(const TLogDocument &Doc, const TDispKommentar &k)
{
    return !k.Geloescht() && k.Position >= Doc.VonIdx && k.Position <= Doc.BisIdx;
}

// The visible range as times; false when it holds no sample.
bool SichtZeiten(const TLogDocument &Doc, rtl::TDateTime &Von, rtl::TDateTime &Bis)
{
    // The indexes are checked against the sample count so that the Zeiten lookups never read
    // outside it.
    if (Doc.VonIdx < 0 || Doc.BisIdx < Doc.VonIdx || Doc.BisIdx >= Doc.Zeilen())
        return false;
    Von = Doc.Zeiten[std::size_t(Doc.VonIdx)];
    Bis = Doc.Zeiten[std::size_t(Doc.BisIdx)];
    return true;
}

bool AudioInSicht(const TWaveFile &w, rtl::TDateTime Von, rtl::TDateTime Bis)
{
    // An inclusive overlap test: a file that ends exactly at the first visible time still counts.
    return w.Ende >= Von && w.Anfang <= Bis;
}

// The value of one channel over the samples From..To.
double Wert(const TKanal &k, const tZeitkommentar &z, TWertArt Art)
{
    const auto n = static_cast<std::int32_t>(k.Messwerte.size());
    // A start outside the channel gives 0, and the end is clipped to the last sample. A moment
    // value, or a range of one sample, is the value at From.
    if (z.From < 0 || z.From >= n)
        return 0;
    const std::int32_t to = std::min(z.To, n - 1);
    const auto v = [&](std::int32_t i) { return double(k.Messwerte[std::size_t(i)]); };
    if (Art == wt_moment || to <= z.From)
        return v(z.From);
    double r = 0;
    switch (Art) {
    // Maximum and minimum compare magnitudes but keep the sign: over -5 and 3 the maximum is -5
    // and the minimum is 3. On equal magnitudes the later sample wins.
    case wt_maximum:
        for (std::int32_t i = z.From; i <= to; ++i)
            if (std::fabs(v(i)) >= std::fabs(r))
                r = v(i);
        break;
    case wt_mittelwert:
        for (std::int32_t i = z.From; i <= to; ++i)
            r += v(i);
        r /= double(to - z.From + 1);
        break;
    case wt_minimum:
        r = v(z.From);
        for (std::int32_t i = z.From; i <= to; ++i)
            if (std::fabs(r) >= std::fabs(v(i)))
                r = v(i);
        break;
    case wt_moment: break;
    }
    return r;
}

} // namespace

TZeitpunktArt ZeitpunktBeimZeigen(const TLogDocument &Doc, const TWaveFileList &Audio)
{
    const auto kommentare = std::count_if(Doc.Kommentare.begin(), Doc.Kommentare.end(),
                                          [&](const TDispKommentar &k) { return KommentarInSicht(Doc, k); });
    std::ptrdiff_t audio = 0;
    rtl::TDateTime von, bis;
    if (SichtZeiten(Doc, von, bis))
        audio = std::count_if(Audio.begin(), Audio.end(), [&](const auto &w) { return AudioInSicht(*w, von, bis); });
    // Audio wins only with strictly more files in view than visible comments; a tie or an empty
    // view gives comments.
    return audio > kommentare ? zp_audioanfang : zp_kommentar;
}

TWertTabelle SchreibeWerte(const TLogDocument &Doc, const TWaveFileList &Audio, const TWerttabEinstellungen &E)
{
    TWertTabelle T;
    if (E.Zeitpunkt == zp_keiner)
        return T;
    // A moment value needs only one sample, so the end row equals the start row.
    const double dauer = E.WertArt == wt_moment ? 0 : E.Dauer;
    const std::int32_t letzte = Doc.Zeilen() - 1;

    const auto AddZeit = [&](rtl::TDateTime t, std::string Text) {
        const auto index = [&](double Sekunden) {
            // The delay and duration are in seconds and are converted to days. The max keeps the
            // clamp's upper bound from dropping below 0 when the log is empty.
            const int i = FindeZeit(Doc.Zeiten, t + Sekunden / rtl::SecsPerDay, Doc.VonIdx, Doc.BisIdx);
            return std::clamp<std::int32_t>(i, 0, std::max(letzte, 0));
        };
        T.Zeilen.push_back({index(E.Verzoegerung), index(E.Verzoegerung + dauer), std::move(Text)});
    };
    rtl::TDateTime von, bis;
    if (SichtZeiten(Doc, von, bis)) {
        if (E.Zeitpunkt == zp_kommentar) {
            for (const TDispKommentar &k : Doc.Kommentare)
                if (KommentarInSicht(Doc, k))
                    AddZeit(Doc.Zeiten[std::size_t(k.Position)], KommentarEinzeilig(k.Zeilen));
        } else {
            for (const auto &w : Audio) {
                if (!AudioInSicht(*w, von, bis))
                    continue;
                // Any reference other than the start or the middle takes the file's end.
                const rtl::TDateTime t = E.Zeitpunkt == zp_audioanfang ? w->Anfang
                                         : E.Zeitpunkt == zp_audiomitte ? (w->Anfang + w->Ende) / 2
                                                                         : w->Ende;
                AddZeit(t, rtl::ExtractFileName(w->WavName));
            }
        }
    }

    // Comma, semicolon, or a tab for any other setting.
    const char trenner = E.Trenner == st_komma ? ',' : E.Trenner == st_strichpunkt ? ';' : '\t';
    std::vector<std::string> felder = {"Datum Uhrzeit"};
    // Only visible channels among the first MaxKanaele get a column. T.Kanaele records their
    // indexes so that T.Werte, the header and MehrpunktDaten stay aligned.
    for (std::size_t k = 0; k < Doc.Kanaele.size() && k < MaxKanaele; ++k) {
        if (!Doc.Sichtbar[k])
            continue;
        T.Kanaele.push_back(int(k));
        felder.push_back(Doc.Kanaele[k]->Name());
        std::vector<double> werte;
        werte.reserve(T.Zeilen.size());
        for (const tZeitkommentar &z : T.Zeilen)
            werte.push_back(Wert(*Doc.Kanaele[k], z, E.WertArt));
        T.Werte.push_back(std::move(werte));
    }
    T.Text = rtl::ListToDelimitedText(felder, trenner);
    for (std::size_t r = 0; r < T.Zeilen.size(); ++r) {
        felder.clear();
        // Each row is stamped with the time of its start sample, not the comment's or file's own
        // time, so a delay shows in the stamp.
        felder.push_back(rtl::DateTimeToStr(Doc.Zeiten[std::size_t(T.Zeilen[r].From)]));
        for (const std::vector<double> &werte : T.Werte)
            felder.push_back(FtoStr(werte[r], E.Dezimal));
        felder.push_back(T.Zeilen[r].Text);
        T.Text += '\n';
        T.Text += rtl::ListToDelimitedText(felder, trenner);
    }
    return T;
}

std::string FtoStr(double x, char Dezimal)
{
    // Fewer decimals as the value grows: 3.14159 gives 3.142. Negative values all fall in the
    // first case and get 5.
    const int stellen = x < 0.1 ? 5 : x < 1 ? 4 : x < 10 ? 3 : x < 100 ? 2 : 1;
    // 400 characters hold %f of the largest double, whose integer part alone has 309 digits.
    char puffer[400];
    std::snprintf(puffer, sizeof puffer, "%.*f", stellen, x);
    std::string s(puffer);
    // Both separators are replaced because snprintf follows the C locale's decimal point.
    for (char &c : s)
        if (c == ',' || c == '.')
            c = Dezimal;
    return s;
}

std::string WerteTitel(std::size_t Zeilen)
{
    // The count is shown only from two rows on.
    return Zeilen >= 2 ? std::to_string(Zeilen) + " " + TR(wWerte) : TR(wWerte);
}

bool MehrpunktTauglich(std::size_t Zeilen) { return Zeilen == 4 || Zeilen == 6 || Zeilen == 9; }

std::vector<std::unique_ptr<TMPDataSet>> MehrpunktDaten(const TLogDocument &Doc, const TWertTabelle &T)
{
    std::vector<std::unique_ptr<TMPDataSet>> r;
    for (std::size_t s = 0; s < T.Kanaele.size(); ++s) {
        const TKanal &k = *Doc.Kanaele[std::size_t(T.Kanaele[s])];
        auto d = std::make_unique<TMPDataSet>();
        d->Name = k.Name();
        d->Typ = k.Einheit();
        d->Anzahl = static_cast<std::int32_t>(T.Zeilen.size());
        // Limits 1 to 3 come from the channel's unit through Grenzwert with indexes 0 to 2.
        for (int g = 1; g <= 3; ++g)
            d->SetGrenzwert(g, Grenzwert(d->Typ, g - 1));
        for (std::size_t z = 0; z < T.Zeilen.size(); ++z)
            d->SetPoints(int(z), T.Werte[s][z]);
        r.push_back(std::move(d));
    }
    return r;
}

} // namespace viewer

/*
 * Builds the data model of a report over a row range of a log. It checks the request, then
 * collects the title, cover figures, statistics and limit bands per channel, an hourly or daily
 * profile, comments and audio clips, and can add a before/after comparison and a projected GPS
 * route. MachBericht is the entry point: it runs PruefeBericht first and throws its text, so the
 * later steps index Doc.Zeiten at Von and Bis without checking. MachVorherNachher and MachRoute
 * read a finished TBericht for its chosen channels, range and sorted comments. A sample counts
 * only when its flag is 0 and its value is finite.
 */
#include "report/berichtmodell.h"

#include "gps/gpsu.h"
#include "gps/kmlexport.h"
#include "logdata/einheiten.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {

// The caller keeps i below Zeilenzahl(K), since no bounds are checked here.
bool Gueltig(const TKanal &K, std::int64_t i)
{
    return K.GueltigFlags[std::size_t(i)] == 0 && std::isfinite(K.Messwerte[std::size_t(i)]);
}

// The shorter of the two arrays bounds the rows, so a value without a flag, or a flag without a
// value, is never read.
std::int64_t Zeilenzahl(const TKanal &K) { return std::int64_t(std::min(K.Messwerte.size(), K.GueltigFlags.size())); }

} // namespace

double StatistikIntervall(const TLogDocument &Doc, std::int32_t Von, std::int32_t Bis)
{
    // Mean step in days per row: rows 0..4 spanning 0.001 days give 0.00025. An empty or reversed
    // range gives 0.
    return Bis > Von ? (Doc.Zeiten[std::size_t(Bis)] - Doc.Zeiten[std::size_t(Von)]) / (Bis - Von) : 0;
}

TKanalStatParams StatistikParameter(const TKanal &K, std::int32_t Von, std::int32_t Bis, std::int64_t Spalten)
{
    TKanalStatParams p = K.Params;
    p.Von = Von;
    p.Bis = Bis;
    // The column count is kept between 0 and Bis - Von, and the subtraction runs in 64 bits so
    // that extreme bounds cannot overflow; Von 10, Bis 15, Spalten 100 gives 5.
    p.Spalten = static_cast<std::int32_t>(std::clamp<std::int64_t>(Spalten, 0, std::max<std::int64_t>(0, std::int64_t(Bis) - Von)));
    return p;
}

std::string FehlerText(TBerichtFehler f)
{
    switch (f) {
    case bf_keiner: return "";
    case bf_leererBereich: return "the range holds fewer than two rows of the log";
    case bf_keineWerte: return "no chosen channel has a valid sample in the range";
    case bf_keinKanal: return "no channel is chosen";
    case bf_keinPartner: return "no channel of the report has a partner of the same name and unit";
    case bf_keineUeberlappung: return "no overlap with the report's range";
    }
    return "";
}

TBerichtFehler PruefeBericht(const TLogDocument &Doc, const TBerichtOptionen &Opt)
{
    // The range needs at least two rows inside the log: Von 0, Bis 1 passes, while Bis equal to
    // Von, or Bis at Zeilen(), fails.
    if (Opt.Von < 0 || Opt.Bis <= Opt.Von || Opt.Bis >= Doc.Zeilen())
        return bf_leererBereich;
    bool kanal = false;
    // Channels beyond either list are ignored, so a short choice list leaves the later channels
    // unchosen.
    for (std::size_t k = 0; k < Doc.Kanaele.size() && k < Opt.Kanaele.size(); ++k) {
        if (!Opt.Kanaele[k])
            continue;
        kanal = true;
        const TKanal &K = *Doc.Kanaele[k];
        // A channel shorter than the log is searched only up to its own last row.
        const std::int64_t bis = std::min<std::int64_t>(Opt.Bis, Zeilenzahl(K) - 1);
        for (std::int64_t i = Opt.Von; i <= bis; ++i)
            if (Gueltig(K, i))
                return bf_keiner;
    }
    // The checks come in order: a bad range first, then no valid sample among chosen channels,
    // then no chosen channel at all.
    return kanal ? bf_keineWerte : bf_keinKanal;
}

TBandFigur BandFigur(const TKanal &K, std::int32_t Von, std::int32_t Bis, double Intervall)
{
    TBandFigur f;
    // When the unit has no usable limits, HatGrenzen is false and every other field keeps its
    // default.
    f.HatGrenzen = GrenzwertBaender(K.Messwerte.data(), K.GueltigFlags.data(), Zeilenzahl(K), Von, Bis, K.Einheit(),
                                    f.Baender);
    if (!f.HatGrenzen)
        return f;
    for (int g = 0; g < 3; ++g)
        f.Grenzen[std::size_t(g)] = Grenzwert(K.Einheit(), g);
    for (int b = 0; b < 4; ++b)
        f.Zeit[std::size_t(b)] = double(f.Baender.Anzahl[std::size_t(b)]) * Intervall;
    // the band rule of GrenzwertBaender: band 0 is |value| below limit 1
    const double g1 = f.Grenzen[0];
    std::int64_t lauf = 0, anfang = 0;
    for (std::int64_t i = Von; i <= Bis; ++i) {
        // Finds the longest unbroken run of valid rows whose magnitude reaches limit 1; a flagged
        // or non-finite row ends a run.
        if (Gueltig(K, i) && !(std::fabs(double(K.Messwerte[std::size_t(i)])) < g1)) {
            if (lauf == 0)
                anfang = i;
            ++lauf;
            // The strict comparison keeps the first of equally long runs, so runs of 3, 5 and 5
            // rows report the first run of 5.
            if (lauf > f.StreckeLaenge) {
                f.StreckeLaenge = lauf;
                f.StreckeVon = std::int32_t(anfang);
                f.StreckeBis = std::int32_t(i);
            }
        } else {
            lauf = 0;
        }
    }
    f.StreckeDauer = double(f.StreckeLaenge) * Intervall;
    return f;
}

std::vector<TProfilZeile> Zeitprofil(const TLogDocument &Doc, const std::vector<int> &Kanaele, std::int32_t Von,
                                     std::int32_t Bis, bool &ProTag)
{
    std::vector<TProfilZeile> z;
    ProTag = false;
    // A reversed or one-row range yields no profile.
    if (Bis <= Von)
        return z;
    const double spanne = (Doc.Zeiten[std::size_t(Bis)] - Doc.Zeiten[std::size_t(Von)]) * 24;
    // Written this way so that a NaN span also yields an empty profile; a span up to
    // ProfilMindestStunden hours gets none.
    if (!(spanne > ProfilMindestStunden))
        return z;
    ProTag = spanne > ProfilStundenGrenze;
    // periods by the clock: whole hours or whole days of the time value,
    // found from the millisecond count so that 10:00:00.000 opens an hour
    const auto periode = [&](rtl::TDateTime t) {
        // Example: 0.5 days is 43200000 ms, and dividing by the 3600000 ms of an hour gives period
        // 12.
        const double ms = std::round(t * rtl::MSecsPerDay);
        const double laenge = ProTag ? rtl::MSecsPerDay : rtl::MSecsPerDay / 24;
        return std::int64_t(std::floor(ms / laenge));
    };
    const double laengeTage = ProTag ? 1.0 : 1.0 / 24;
    // No real period equals the smallest int64, so the first row always opens a profile line.
    std::int64_t aktuell = std::numeric_limits<std::int64_t>::min();
    std::vector<double> summe(Kanaele.size());
    for (std::int32_t i = Von; i <= Bis; ++i) {
        const std::int64_t p = periode(Doc.Zeiten[std::size_t(i)]);
        // Only the current period is compared, so a change closes the previous line with its means
        // before the sums are reset; a period that returns later opens a second line.
        if (p != aktuell) {
            if (!z.empty())
                for (std::size_t k = 0; k < Kanaele.size(); ++k)
                    if (z.back().Werte[k].Anzahl > 0)
                        z.back().Werte[k].Mittel = summe[k] / double(z.back().Werte[k].Anzahl);
            aktuell = p;
            TProfilZeile neu;
            // Anfang is the period start in days: hour period 12 gives 0.5.
            neu.Anfang = double(p) * laengeTage;
            neu.Werte.resize(Kanaele.size());
            z.push_back(std::move(neu));
            std::fill(summe.begin(), summe.end(), 0.0);
        }
        for (std::size_t k = 0; k < Kanaele.size(); ++k) {
            const TKanal &K = *Doc.Kanaele[std::size_t(Kanaele[k])];
            // Rows missing from a channel and invalid ones are skipped, so Anzahl counts valid
            // samples only, and a channel without any keeps its Mittel and Max untouched.
            if (i >= Zeilenzahl(K) || !Gueltig(K, i))
                continue;
            const double v = K.Messwerte[std::size_t(i)];
            TProfilZeile::TWerte &w = z.back().Werte[k];
            // The first valid sample sets Max, so negative values need no start value.
            w.Max = w.Anzahl == 0 ? v : std::max(w.Max, v);
            ++w.Anzahl;
            summe[k] += v;
        }
    }
    // The last line is closed after the loop; z is not empty here because Bis > Von makes the loop
    // run at least once.
    for (std::size_t k = 0; k < Kanaele.size(); ++k)
        if (z.back().Werte[k].Anzahl > 0)
            z.back().Werte[k].Mittel = summe[k] / double(z.back().Werte[k].Anzahl);
    return z;
}

TBericht MachBericht(const TLogDocument &Doc, const TWaveFileList *Audio, const TBerichtOptionen &Opt)
{
    // Every later step relies on Von < Bis < Zeilen() and on at least one chosen channel that
    // holds a valid sample.
    if (const TBerichtFehler f = PruefeBericht(Doc, Opt); f != bf_keiner)
        throw rtl::EInOutError(FehlerText(f));
    TBericht B;
    B.Optionen = Opt;
    const std::int32_t von = Opt.Von, bis = Opt.Bis;

    // the title: given, else the log's lines, else its file name
    if (!Opt.Titel.empty()) {
        B.Titel = Opt.Titel;
    } else {
        // Each entry of the comma text in the log's heading becomes one line of the title.
        for (const std::string &z : rtl::CommaTextToList(Doc.Ueberschrift))
            B.Titel += (B.Titel.empty() ? "" : "\n") + z;
        if (B.Titel.empty())
            B.Titel = rtl::ExtractFileName(Doc.DateiName);
    }

    TDeckblatt &d = B.Deckblatt;
    d.Anfang = Doc.Zeiten[std::size_t(von)];
    d.Ende = Doc.Zeiten[std::size_t(bis)];
    d.Dauer = d.Ende - d.Anfang;
    // The check ensures Bis > Von, so the divisor is at least 1; one day over 1440 steps gives
    // 1/1440 day per row.
    d.Intervall = d.Dauer / (bis - von);
    // Rows count inclusively: Von 0, Bis 9 gives 10.
    d.Zeilen = std::int64_t(bis) - von + 1;
    // A row with non-empty line text counts as an error row; rows past the text list count as
    // none.
    for (std::int32_t i = von; i <= bis && std::size_t(i) < Doc.ZeilenTexte.size(); ++i)
        if (!Doc.ZeilenTexte[std::size_t(i)].empty())
            ++d.Fehlerzeilen;

    for (std::size_t k = 0; k < Doc.Kanaele.size() && k < Opt.Kanaele.size(); ++k)
        if (Opt.Kanaele[k])
            B.Kanaele.push_back(int(k));

    // the statistics exactly as the stats command makes them
    const double intervall = StatistikIntervall(Doc, von, bis);
    for (const int k : B.Kanaele) {
        const TKanal &K = *Doc.Kanaele[std::size_t(k)];
        TKanalStatParams p = StatistikParameter(K, von, bis, 0);
        TKanalstats s;
        // The statistics use the mean step from StatistikIntervall and the bands use d.Intervall;
        // both equal (end time - start time) / (Bis - Von).
        MachStatistik(K.Messwerte.data(), K.GueltigFlags.data(), Zeilenzahl(K), intervall, p, s);
        B.Statistik.push_back(std::move(s));
        B.StatParams.push_back(p);
        B.Baender.push_back(BandFigur(K, von, bis, d.Intervall));
    }

    B.Profil = Zeitprofil(Doc, B.Kanaele, von, bis, B.ProfilProTag);

    for (const TDispKommentar &c : Doc.Kommentare) {
        // Deleted comments and those outside the range are left out.
        if (c.Geloescht() || c.Position < von || c.Position > bis)
            continue;
        TKommentarZeile z;
        z.Zeile = c.Position;
        z.Zeit = Doc.Zeiten[std::size_t(c.Position)];
        z.Text = c.Zeilen;
        for (const int k : B.Kanaele) {
            const TKanal &K = *Doc.Kanaele[std::size_t(k)];
            // Each entry is the chosen channel's value at the comment's row, or empty where the
            // row is missing or invalid; the list runs parallel to B.Kanaele.
            if (c.Position < Zeilenzahl(K) && Gueltig(K, c.Position))
                z.Werte.emplace_back(double(K.Messwerte[std::size_t(c.Position)]));
            else
                z.Werte.emplace_back(std::nullopt);
        }
        B.Kommentare.push_back(std::move(z));
    }
    // in time order; comments of one row keep their list order
    std::stable_sort(B.Kommentare.begin(), B.Kommentare.end(),
                     [](const TKommentarZeile &a, const TKommentarZeile &b) { return a.Zeile < b.Zeile; });

    if (Audio)
        for (const auto &w : *Audio)
            if (w && w->Zeile >= von && w->Zeile <= bis)
                B.Audio.push_back({w->Anfang, rtl::ExtractFileName(w->WavName), w->Ende - w->Anfang});
    return B;
}

TVorherNachher MachVorherNachher(const TLogDocument &Doc, const TVergleich &V, const TBericht &B,
                                 TBerichtFehler &Fehler)
{
    TVorherNachher p;
    // On failure Fehler is set and an empty result is returned, so callers check Fehler rather
    // than the fields.
    Fehler = bf_keiner;
    p.Datei = V.Log().DateiName;
    p.Ausrichtung = V.Ausrichtung();
    const auto gewaehlt = [&](int k) { return std::find(B.Kanaele.begin(), B.Kanaele.end(), k) != B.Kanaele.end(); };
    // Chosen channels with no partner in the compared log are listed so that the report can name
    // them.
    for (const int k : B.Kanaele)
        if (V.PartnerVon(k) < 0)
            p.OhnePartner.push_back(k);
    for (const std::int32_t j : V.Zuordnung().OhnePartner)
        p.VerglichenOhnePartner.push_back(V.Kanal(j).Name());
    // When no chosen channel has a partner there is nothing to compare; e.g. 3 chosen and 3
    // without partner fails.
    if (p.OhnePartner.size() == B.Kanaele.size()) {
        Fehler = bf_keinPartner;
        return TVorherNachher{};
    }
    p.Ergebnis = Vergleiche(Doc, B.Optionen.Von, B.Optionen.Bis, V);
    if (!p.Ergebnis.Ueberlappt()) {
        Fehler = bf_keineUeberlappung;
        return TVorherNachher{};
    }
    // Only channels chosen for the report are kept, matched by c.Offen against B.Kanaele.
    std::erase_if(p.Ergebnis.Kanaele, [&](const TKanalVergleich &c) { return !gewaehlt(c.Offen); });
    const TZeilenBereich &r = p.Ergebnis.VerglichenZeilen;
    // The compared rows are turned into times of the other log.
    p.VerglichenVon = V.Log().Zeiten[std::size_t(r.Von)];
    p.VerglichenBis = V.Log().Zeiten[std::size_t(r.Bis)];
    return p;
}

TRoute MachRoute(const TPosDaten &Pos, const TLogDocument &Doc, const TBericht &B, double Verschiebung)
{
    if (Pos.Track.size() < 2)
        throw rtl::EInOutError("the track holds fewer than two fixes");
    TRoute r;
    r.Verschiebung = Verschiebung;
    // The shift is in seconds, and dividing by SecsPerDay gives days (30 s is 30/86400 day); it is
    // subtracted from log times to reach track times.
    const double versatz = Verschiebung / rtl::SecsPerDay;
    const rtl::TDateTime erste = Pos.Track.front().time, letzte = Pos.Track.back().time;
    const std::int32_t von = B.Optionen.Von, bis = B.Optionen.Bis;
    const auto aufSpur = [&](std::int32_t i) {
        const rtl::TDateTime t = Doc.Zeiten[std::size_t(i)] - versatz;
        return t >= erste && t <= letzte;
    };
    std::int64_t gedeckt = 0;
    for (std::int32_t i = von; i <= bis; ++i)
        gedeckt += aufSpur(i);
    if (gedeckt == 0)
        throw rtl::EInOutError("the track does not cover the log's period");
    // Coverage is the share of range rows on the track: 750 of 1000 rows gives 0.75.
    r.Abdeckung = double(gedeckt) / double(std::int64_t(bis) - von + 1);

    const TKanal *erster = B.Kanaele.empty() ? nullptr : Doc.Kanaele[std::size_t(B.Kanaele.front())].get();
    // The band of a magnitude by the first chosen channel's limits: 0 below limit 1, 1 below limit
    // 2, 2 below limit 3, else 3. It is -1 without a channel or when any limit is not positive;
    // limits 1, 2, 4 put 3 in band 2.
    const auto band = [&](double a) {
        if (!erster || !(Grenzwert(erster->Einheit(), 0) > 0 && Grenzwert(erster->Einheit(), 1) > 0 &&
                         Grenzwert(erster->Einheit(), 2) > 0))
            return -1;
        int b = 0;
        while (b < 3 && !(a < Grenzwert(erster->Einheit(), b)))
            ++b;
        return b;
    };
    // positions in degrees first, then the projection about their middle
    struct TGrad {
        double Lat, Lon;
        int Band;
    };
    std::vector<TGrad> grad;
    // The step is the ceiling of gedeckt / MaxRoutenPunkte; if that maximum were 1000, 2500
    // covered rows would keep every 3rd row.
    const std::int64_t schritt = std::max<std::int64_t>(1, (gedeckt + MaxRoutenPunkte - 1) / MaxRoutenPunkte);
    std::int64_t n = 0;
    double groesste = -1;
    for (std::int32_t i = von; i <= bis; ++i) {
        if (!aufSpur(i))
            continue;
        // The largest magnitude is gathered over every covered row since the last kept point, so a
        // peak between kept points still colours the next one.
        if (erster && i < std::int64_t(erster->Messwerte.size()) && erster->GueltigFlags[std::size_t(i)] == 0 &&
            std::isfinite(erster->Messwerte[std::size_t(i)]))
            groesste = std::max(groesste, std::fabs(double(erster->Messwerte[std::size_t(i)])));
        // The first covered row is always kept (n is 0 there), so grad is never empty; the last
        // row, when on the track, is kept as well.
        if (n++ % schritt != 0 && i != bis)
            continue;
        double lat = 0, lon = 0;
        Pos.GetPosByTime(lat, lon, Doc.Zeiten[std::size_t(i)] - versatz);
        // The band is -1 when no valid value fell among the gathered rows.
        grad.push_back({lat, lon, groesste < 0 ? -1 : band(groesste)});
        groesste = -1;
    }
    // The start values are the far ends of the coordinate ranges, so any position narrows them.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (const TGrad &g : grad) {
        minLat = std::min(minLat, g.Lat);
        maxLat = std::max(maxLat, g.Lat);
        minLon = std::min(minLon, g.Lon);
        maxLon = std::max(maxLon, g.Lon);
    }
    r.MitteLat = (minLat + maxLat) / 2;
    r.MitteLon = (minLon + maxLon) / 2;
    constexpr double Erdradius = 6371000;
    constexpr double Grad = 3.14159265358979323846 / 180;
    // Equirectangular projection in metres about the middle, where a degree of longitude shrinks
    // by the cosine of latitude: at 60° it is about 55.6 km, against about 111.2 km per degree of
    // latitude.
    const double breite = std::cos(r.MitteLat * Grad);
    const auto projiziere = [&](double lat, double lon, double &x, double &y) {
        x = (lon - r.MitteLon) * Grad * Erdradius * breite;
        y = (lat - r.MitteLat) * Grad * Erdradius;
    };
    for (const TGrad &g : grad) {
        TRoutenPunkt p;
        projiziere(g.Lat, g.Lon, p.X, p.Y);
        p.Band = g.Band;
        r.Punkte.push_back(p);
    }
    // Pins number the comments by their place in B.Kommentare from 1, so a comment off the track
    // leaves a gap instead of shifting the numbers.
    for (std::size_t c = 0; c < B.Kommentare.size(); ++c) {
        const rtl::TDateTime t = B.Kommentare[c].Zeit - versatz;
        if (t < erste || t > letzte)
            continue;
        double lat = 0, lon = 0;
        Pos.GetPosByTime(lat, lon, t);
        TRoute::TPin pin;
        projiziere(lat, lon, pin.X, pin.Y);
        pin.Nummer = int(c) + 1;
        r.Pins.push_back(pin);
    }
    return r;
}

TRoute RouteAusGpx(const std::string &Gpx, const TLogDocument &Doc, std::span<const rtl::TDateTime> AudioAnfaenge,
                   const TBericht &B, const TKMLAuftrag &A)
{
    // A directory is refused before the reader opens it, with a message naming the path.
    if (rtl::DirectoryExists(Gpx))
        throw rtl::EInOutError(Gpx + ": is a directory");
    TPosDaten pos(rtl::ExtractFileName(Doc.DateiName));
    try {
        // a file that does not open or parse: the reader's message names it
        pos.ReadFromGPX(Gpx);
    } catch (const rtl::EConvertError &e) {
        // a time of the track that does not read: the message quotes it
        throw rtl::EInOutError(Gpx + ": " + e.Message());
    }
    // Fewer than two fixes give no time span on which to place rows.
    if (pos.Track.size() < 2)
        throw rtl::EInOutError(Gpx + ": the track holds fewer than two fixes");
    try {
        // KMLVerschiebung is evaluated inside the try, so an EInOutError from it or from MachRoute
        // gets the GPX path as a prefix.
        return MachRoute(pos, Doc, B, KMLVerschiebung(pos, Doc, AudioAnfaenge, A));
    } catch (const rtl::EInOutError &e) {
        throw rtl::EInOutError(Gpx + ": " + e.Message());
    }
}

} // namespace report

/*
 * Writes a log, or a row range and a channel selection of it, as an XLSX workbook with
 * libxlsxwriter: Data sheets of time, channel values and comments, a Statistics sheet with one row
 * per channel, and a Chart sheet over the first Data sheet. XlsxSchreiben checks the order, makes
 * a private temporary folder, builds the workbook there while the thread formats numbers the C
 * way, then streams the finished file in pieces of up to 1 MiB to a callback. XlsxExportieren
 * sends those pieces into a TAtomicFile and commits it only once all were written. TMappe holds
 * the document and order by reference and owns the workbook until Schreiben closes it.
 */
#include "xlsx/xlsxexport.h"

#include "app/atomicfileu.h"
#include "logdata/hexescape.h"
#include "logdata/kanalu.h"
#include "logdata/logdocument.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/strutils.h"

#include <xlsxwriter.h>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace xlsx {

TXlsxAuftrag GanzesLog(const TLogDocument &d)
{
    TXlsxAuftrag a;
    a.Von = 0;
    // For an empty log Bis is -1, which PruefeAuftrag rejects; every channel is taken, with no
    // MaxKanaele limit.
    a.Bis = d.Zeilen() - 1;
    for (std::size_t k = 0; k < d.Kanaele.size(); ++k)
        a.Kanaele.push_back(k);
    return a;
}

TXlsxAuftrag SichtbarerTeil(const TLogDocument &d)
{
    TXlsxAuftrag a;
    a.Von = d.VonIdx;
    a.Bis = d.BisIdx;
    // Only the first MaxKanaele channels are looked at, and of those only the ones marked visible.
    for (std::size_t k = 0; k < d.Kanaele.size() && k < MaxKanaele; ++k)
        if (d.Sichtbar[k])
            a.Kanaele.push_back(k);
    return a;
}

std::map<std::int32_t, std::string> KommentareJeZeile(const TLogDocument &d)
{
    std::map<std::int32_t, std::string> kommentare;
    for (const TDispKommentar &k : d.Kommentare) {
        // Comments outside the rows or deleted are dropped; several comments on one row are joined
        // with a line feed in list order, e.g. two at row 17 give "first\nsecond".
        if (k.Position < 0 || k.Position >= d.Zeilen() || k.Geloescht())
            continue;
        auto [it, neu] = kommentare.try_emplace(k.Position);
        if (!neu)
            it->second += '\n';
        it->second += KommentarText(k.Zeilen);
    }
    return kommentare;
}

TKanalstats BereichsStatistik(const TLogDocument &d, const TKanal &k, std::int32_t Von, std::int32_t Bis)
{
    // The interval is the mean spacing of the range's time stamps, in Zeiten's units: rows 10..20
    // spanning ten seconds give one second per row; a single-row range gives 0.
    const double intervall =
        Bis > Von ? (d.Zeiten[std::size_t(Bis)] - d.Zeiten[std::size_t(Von)]) / (Bis - Von) : 0;
    TKanalStatParams p = k.Params;
    p.Von = Von;
    p.Bis = Bis;
    p.Spalten = 0;
    TKanalstats s;
    // Only as many samples as both arrays hold are passed, so neither is read past its end.
    const std::size_t n = std::min(k.Messwerte.size(), k.GueltigFlags.size());
    MachStatistik(k.Messwerte.data(), k.GueltigFlags.data(), static_cast<std::int64_t>(n), intervall, p, s);
    return s;
}

namespace {

// ---- small helpers -------------------------------------------------------------------

// The workbook's texts must be UTF-8: a byte that is not part of a valid
// character (a comment in an old single-byte code) becomes U+FFFD. Control
// characters are escaped by the library.
std::string Utf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // Utf8Length gives the byte count of a valid character at i, or 0; each bad byte is
        // replaced on its own, so "\xE4b" becomes U+FFFD followed by "b".
        if (const std::size_t n = rtl::Utf8Length(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// Characters (not bytes) of the longest line of a UTF-8 text.
std::size_t LaengsteZeile(std::string_view s)
{
    std::size_t best = 0, laenge = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            laenge = 0;
            continue;
        }
        // Continuation bytes (10xxxxxx) are not counted, so each character counts once: "Größe" is
        // 5 though it takes 7 bytes.
        if ((c & 0xC0) != 0x80)
            best = std::max(best, ++laenge);
    }
    return best;
}

// The shortest decimal text that reads back as v, and the double it stands
// for: the library writes that double with 16 significant digits, which
// gives the short text again (4.469f is written as 4.469).
struct TKurzWert {
    double Wert;
    std::size_t Laenge;
};

TKurzWert KurzWert(float v)
{
    char b[48];
    // to_chars without a precision writes the shortest text that reads back as the same float;
    // parsing it as a double gives that decimal's double (4.469), not the float widened
    // (4.46899986…). The length serves as the column width.
    const auto r = std::to_chars(b, b + sizeof b, v);
    double d = v;
    std::from_chars(b, r.ptr, d);
    return {d, static_cast<std::size_t>(r.ptr - b)};
}

// Time stamps are kept to the millisecond, as the log stores and the viewer
// shows them.
double AufMillisekunden(double t) { return std::nearbyint(t * 86400000.0) / 86400000.0; }

void Pruefe(lxw_error e, const char *Was)
{
    // Any library error becomes an EInOutError naming the step and the library's message.
    if (e != LXW_NO_ERROR)
        throw rtl::EInOutError(std::string("Spreadsheet export: ") + Was + ": " + lxw_strerror(e));
}

template <typename T> T *Pruefe(T *p, const char *Was)
{
    // A null result from a create call becomes an EInOutError instead of being used.
    if (!p)
        throw rtl::EInOutError(std::string("Spreadsheet export: cannot create the ") + Was);
    return p;
}

// The workbook library formats numbers with the C library, which follows the
// locale's decimal mark (a program started in a German locale would write
// "4,469" into the file). While a workbook is made, this thread uses the C
// locale's numbers.
class TCZahlen {
public:
    TCZahlen()
    {
        // the program's locale with the C locale's numbers
        const locale_t basis = duplocale(LC_GLOBAL_LOCALE);
        // On any failure the thread's locale is left as it is and the export goes on with it.
        if (!basis)
            return;
        // Only the numeric category is replaced; on success newlocale takes over basis, on failure
        // basis must be freed here.
        FC = newlocale(LC_NUMERIC_MASK, "C", basis);
        if (!FC) {
            freelocale(basis);
            return;
        }
        // uselocale changes only the calling thread; the previous setting is kept for the
        // destructor.
        FAlt = uselocale(FC);
    }
    ~TCZahlen()
    {
        // The old setting is restored before FC is freed, since a locale must not be freed while
        // in use.
        if (FC) {
            uselocale(FAlt);
            freelocale(FC);
        }
    }
    TCZahlen(const TCZahlen &) = delete;
    TCZahlen &operator=(const TCZahlen &) = delete;

private:
    // A null FC marks that no switch happened.
    locale_t FC = static_cast<locale_t>(nullptr);
    locale_t FAlt = static_cast<locale_t>(nullptr);
};

// A folder of its own in the system's temporary folder for the workbook and
// the library's row files; removed with everything in it.
class TArbeitsOrdner {
public:
    TArbeitsOrdner()
    {
        std::error_code ec;
        const std::filesystem::path basis = std::filesystem::temp_directory_path(ec);
        if (ec)
            throw rtl::EOSError("Spreadsheet export: no folder for temporary files (TMPDIR): " + ec.message(),
                                ec.value());
        // mkdtemp replaces the six X with a unique suffix and creates the folder accessible only
        // to the user; temp_directory_path follows TMPDIR.
        std::string muster = (basis / "dozevuz-xlsx-XXXXXX").string();
        if (!mkdtemp(muster.data())) {
            // errno is saved before the message is built, since building it may change errno.
            const int fehler = errno;
            throw rtl::EOSError("Spreadsheet export: cannot create a temporary folder in " +
                                    std::filesystem::path(muster).parent_path().string() + ": " +
                                    std::strerror(fehler),
                                fehler);
        }
        FPfad = muster;
    }
    ~TArbeitsOrdner()
    {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing; a failed removal leaves the
        // folder behind.
        std::filesystem::remove_all(FPfad, ec);
    }
    TArbeitsOrdner(const TArbeitsOrdner &) = delete;
    TArbeitsOrdner &operator=(const TArbeitsOrdner &) = delete;
    const std::string &Pfad() const { return FPfad; }

private:
    std::string FPfad;
};

// A workbook that is freed when an error leaves before it is closed.
struct TMappeFrei {
    void operator()(lxw_workbook *w) const { lxw_workbook_free(w); }
};

// i counts from 0: sheets are "Data", "Data 2", "Data 3" and so on.
std::string BlattName(std::size_t i) { return i == 0 ? "Data" : "Data " + std::to_string(i + 1); }

std::string KopfText(const TKanal &k)
{
    // Gives "name [unit]", or the name alone when the unit name is empty.
    std::string kopf = k.Name();
    if (!k.EinheitName().empty())
        kopf += " [" + k.EinheitName() + "]";
    return Utf8(kopf);
}

// Column width in characters for a text of n characters.
double Breite(std::size_t n) { return static_cast<double>(std::min<std::size_t>(n, 80)) + 2; }

// ---- the workbook ----------------------------------------------------------------------

class TMappe {
public:
    TMappe(const TLogDocument &d, const TXlsxAuftrag &A, const std::string &Datei, const std::string &Ordner)
        : D(d), A(A)
    {
        lxw_workbook_options o{};
        // In constant-memory mode the library writes rows out as it goes, into files in tmpdir, so
        // each sheet's rows are written in rising order.
        o.constant_memory = LXW_TRUE;
        FOrdner = Ordner;
        // o.tmpdir points into the member FOrdner, which lives as long as this object.
        o.tmpdir = FOrdner.data();
        // From here FMappe owns the workbook, so an exception in a later step frees it through
        // TMappeFrei.
        FMappe.reset(Pruefe(workbook_new_opt(Datei.c_str(), &o), "workbook"));
        FFett = Pruefe(workbook_add_format(Mappe()), "format");
        format_set_bold(FFett);
        FZeit = Pruefe(workbook_add_format(Mappe()), "format");
        // Times show milliseconds, matching AufMillisekunden.
        format_set_num_format(FZeit, "dd.mm.yyyy hh:mm:ss.000");
        FProzent = Pruefe(workbook_add_format(Mappe()), "format");
        format_set_num_format(FProzent, "0.00%");
    }

    void Schreiben()
    {
        // DatenBlaetter must run first: Diagramm reads FErsteDatenZeilen and refers to the sheet
        // "Data".
        DatenBlaetter();
        Statistik();
        Diagramm();
        // Released before the close because workbook_close frees the workbook itself, even when it
        // fails; keeping it in FMappe would free it twice.
        lxw_workbook *w = FMappe.release();
        Pruefe(workbook_close(w), "writing the workbook"); // frees it, also on failure
    }

private:
    const TLogDocument &D;
    const TXlsxAuftrag &A;
    std::string FOrdner;
    std::unique_ptr<lxw_workbook, TMappeFrei> FMappe;
    lxw_format *FFett = nullptr, *FZeit = nullptr, *FProzent = nullptr;
    std::int64_t FErsteDatenZeilen = 0; // data rows of the first Data sheet

    lxw_workbook *Mappe() const { return FMappe.get(); }

    void Zahl(lxw_worksheet *b, std::int64_t z, std::size_t s, double v, lxw_format *f = nullptr)
    {
        Pruefe(worksheet_write_number(b, lxw_row_t(z), lxw_col_t(s), v, f), "writing a cell");
    }
    void Text(lxw_worksheet *b, std::int64_t z, std::size_t s, const std::string &t, lxw_format *f = nullptr)
    {
        // An empty text writes no cell, so empty units, titles or comments leave blank cells.
        if (!t.empty())
            Pruefe(worksheet_write_string(b, lxw_row_t(z), lxw_col_t(s), t.c_str(), f), "writing a cell");
    }

    void DatenBlaetter()
    {
        const std::int64_t zeilen = std::int64_t(A.Bis) - A.Von + 1;
        // Row 0 of each sheet is the header, so a sheet holds ZeilenJeBlatt - 1 data rows; e.g.
        // 2,500,000 rows at 1,048,576 per sheet give 1,048,575 per sheet and three sheets.
        const std::int64_t jeBlatt = A.ZeilenJeBlatt - 1;
        const std::size_t n = A.Kanaele.size(), kommentarSpalte = n + 1;
        const std::map<std::int32_t, std::string> kommentare = KommentareJeZeile(D);
        // The ordered map is walked alongside the rising row numbers; comments before Von are
        // skipped, and one iterator serves all sheets.
        auto naechster = kommentare.lower_bound(A.Von);
        std::vector<std::string> koepfe;
        for (const std::size_t k : A.Kanaele)
            koepfe.push_back(KopfText(*D.Kanaele[k]));
        const std::size_t blaetter = std::size_t(std::max<std::int64_t>(1, (zeilen + jeBlatt - 1) / jeBlatt));
        // Only the first sheet's data rows feed the chart.
        FErsteDatenZeilen = std::min(zeilen, jeBlatt);

        for (std::size_t bl = 0; bl < blaetter; ++bl) {
            lxw_worksheet *b = Pruefe(workbook_add_worksheet(Mappe(), BlattName(bl).c_str()), "worksheet");
            const std::int64_t von = A.Von + std::int64_t(bl) * jeBlatt;
            // The last sheet ends at A.Bis.
            const std::int64_t bis = std::min<std::int64_t>(A.Bis, von + jeBlatt - 1);
            // widths in characters: time, channels, comment
            std::vector<std::size_t> breiten(n + 2, 0);
            breiten[0] = 23; // "dd.mm.yyyy hh:mm:ss.000"
            Text(b, 0, 0, "time", FFett);
            for (std::size_t s = 0; s < n; ++s) {
                Text(b, 0, s + 1, koepfe[s], FFett);
                breiten[s + 1] = LaengsteZeile(koepfe[s]);
            }
            Text(b, 0, kommentarSpalte, "comment", FFett);
            breiten[kommentarSpalte] = 7;

            for (std::int64_t r = von; r <= bis; ++r) {
                // Sheet row z is 1 for a sheet's first data row, below the header.
                const std::int64_t z = r - von + 1;
                Zahl(b, z, 0, AufMillisekunden(D.Zeiten[std::size_t(r)]), FZeit);
                for (std::size_t s = 0; s < n; ++s) {
                    const TKanal &k = *D.Kanaele[A.Kanaele[s]];
                    const float v = k.Messwerte[std::size_t(r)];
                    // Invalid (flag set) or non-finite samples leave the cell empty.
                    if (k.GueltigFlags[std::size_t(r)] != 0 || !std::isfinite(v))
                        continue;
                    // The cell gets the short decimal form, and the width counts its characters.
                    const TKurzWert w = KurzWert(v);
                    Zahl(b, z, s + 1, w.Wert);
                    breiten[s + 1] = std::max(breiten[s + 1], w.Laenge);
                }
                // Map keys are unique and sorted, so one comparison per row finds the row's
                // comment.
                if (naechster != kommentare.end() && naechster->first == r) {
                    const std::string t = Utf8(naechster->second);
                    Text(b, z, kommentarSpalte, t);
                    breiten[kommentarSpalte] = std::max(breiten[kommentarSpalte], LaengsteZeile(t));
                    ++naechster;
                }
            }
            // Breite caps each width at 80 characters and adds 2.
            for (std::size_t s = 0; s < breiten.size(); ++s)
                Pruefe(worksheet_set_column(b, lxw_col_t(s), lxw_col_t(s), Breite(breiten[s]), nullptr),
                       "setting a column width");
            worksheet_freeze_panes(b, 1, 0);
            // The filter spans the header and all data rows, from the time column to the comment
            // column.
            Pruefe(worksheet_autofilter(b, 0, 0, lxw_row_t(bis - von + 1), lxw_col_t(kommentarSpalte)),
                   "setting the autofilter");
        }
    }

    void Statistik()
    {
        lxw_worksheet *b = Pruefe(workbook_add_worksheet(Mappe(), "Statistics"), "worksheet");
        std::int64_t z = 0;
        // zeile writes the bold label in column 0; the value call after it moves z on.
        const auto zeile = [&](const char *Name) { Text(b, z, 0, Name, FFett); };
        zeile("file");
        Text(b, z++, 1, Utf8(rtl::ExtractFileName(D.DateiName)));
        zeile("title");
        Text(b, z++, 1, Titel());
        zeile("first row");
        Zahl(b, z++, 1, A.Von);
        zeile("last row");
        Zahl(b, z++, 1, A.Bis);
        zeile("from");
        Zahl(b, z++, 1, AufMillisekunden(D.Zeiten[std::size_t(A.Von)]), FZeit);
        zeile("to");
        Zahl(b, z++, 1, AufMillisekunden(D.Zeiten[std::size_t(A.Bis)]), FZeit);
        ++z;

        static constexpr std::array<const char *, 20> Koepfe = {
            "channel", "name", "unit", "count", "min", "max", "mean", "sd", "p95", "edges_per_hour", "peak_mean",
            "criterion", "threshold", "limit 1", "limit 2", "limit 3", "below limit 1", "limit 1 to 2",
            "limit 2 to 3", "from limit 3"};
        std::vector<std::size_t> breiten(Koepfe.size(), 0);
        // Channel index and name columns start wider; every column ends at least 12 wide.
        breiten[0] = 9;
        breiten[1] = 23;
        for (std::size_t s = 0; s < Koepfe.size(); ++s) {
            Text(b, z, s, Koepfe[s], FFett);
            breiten[s] = std::max(breiten[s], std::strlen(Koepfe[s]));
        }
        // The header row is kept so the panes can freeze below it.
        const std::int64_t kopfZeile = z++;
        for (const std::size_t i : A.Kanaele) {
            const TKanal &k = *D.Kanaele[i];
            // Statistics cover only the exported rows.
            const TKanalstats s = BereichsStatistik(D, k, A.Von, A.Bis);
            const std::string name = Utf8(k.Name());
            breiten[1] = std::max(breiten[1], LaengsteZeile(name));
            Zahl(b, z, 0, double(i));
            Text(b, z, 1, name);
            Text(b, z, 2, Utf8(k.EinheitName()));
            Zahl(b, z, 3, s.Anzahl);
            // With no counted samples the min, max, mean, sd and p95 cells stay empty; mean and sd
            // are written as computed, not shortened.
            if (s.Anzahl > 0) {
                // minimum, maximum and percentile are samples: their short form
                Zahl(b, z, 4, KurzWert(float(s.MinWert)).Wert);
                Zahl(b, z, 5, KurzWert(float(s.MaxWert)).Wert);
                Zahl(b, z, 6, s.Mittelwert);
                Zahl(b, z, 7, s.SAbweichung);
                Zahl(b, z, 8, KurzWert(float(s.Perzentil95)).Wert);
            }
            Zahl(b, z, 9, s.FlankenRate);
            // The peak mean is written only when peaks were counted.
            if (s.SpitzenAnzahl > 0)
                Zahl(b, z, 10, s.FlankenHoehe);
            if (HatKriterium(s)) {
                Text(b, z, 11, SchwellenArtName(s.StatParams.SchwellenArt));
                Zahl(b, z, 12, s.StatParams.Schwelle);
            }
            TGrenzwertBaender baender;
            const std::size_t m = std::min(k.Messwerte.size(), k.GueltigFlags.size());
            // Limit columns are filled only when GrenzwertBaender succeeds; the band shares only
            // when it found valid samples, shown with two decimals as percentages.
            if (GrenzwertBaender(k.Messwerte.data(), k.GueltigFlags.data(), std::int64_t(m), A.Von, A.Bis,
                                 k.Einheit(), baender)) {
                for (int g = 0; g < 3; ++g)
                    Zahl(b, z, 13 + std::size_t(g), Grenzwert(k.Einheit(), g));
                if (baender.Gueltige > 0)
                    for (int band = 0; band < 4; ++band)
                        Zahl(b, z, 16 + std::size_t(band), baender.Anteil(band), FProzent);
            }
            ++z;
        }
        for (std::size_t s = 0; s < breiten.size(); ++s)
            Pruefe(worksheet_set_column(b, lxw_col_t(s), lxw_col_t(s), Breite(std::max<std::size_t>(breiten[s], 12)),
                                        nullptr),
                   "setting a column width");
        // Freezes everything down to the table's header: the info rows and the header stay in
        // view.
        worksheet_freeze_panes(b, lxw_row_t(kopfZeile + 1), 0);
    }

    // The log's title (its lines joined by line feeds), the file name when
    // it has none.
    std::string Titel() const
    {
        std::string t;
        // Ueberschrift is comma text; its items are joined by line feeds.
        for (const std::string &z : rtl::CommaTextToList(D.Ueberschrift))
            t += (t.empty() ? "" : "\n") + z;
        return Utf8(t);
    }

    void Diagramm()
    {
        // Without channels there is no chart and no Chart sheet.
        if (A.Kanaele.empty())
            return;
        lxw_chart *c = Pruefe(workbook_add_chart(Mappe(), LXW_CHART_SCATTER_STRAIGHT), "chart");
        std::string titel = Titel();
        // The chart falls back to the file name when the log has no title, and has no title if
        // that is empty too.
        if (titel.empty())
            titel = Utf8(rtl::ExtractFileName(D.DateiName));
        // the library takes a name starting with "=" as a cell reference
        if (!titel.empty() && titel[0] == '=')
            titel.insert(0, " ");
        if (!titel.empty())
            chart_title_set_name(c, titel.c_str());
        const std::string daten = BlattName(0);
        // The series span rows 1..FErsteDatenZeilen of "Data" only, so with several data sheets
        // the chart shows just the first sheet's rows.
        const auto letzte = lxw_row_t(FErsteDatenZeilen);
        for (std::size_t s = 0; s < A.Kanaele.size(); ++s) {
            lxw_chart_series *r = Pruefe(chart_add_series(c, nullptr, nullptr), "chart series");
            // Times from column 0 as x, the channel's column as y, and its header cell as the
            // series name.
            chart_series_set_categories(r, daten.c_str(), 1, 0, letzte, 0);
            chart_series_set_values(r, daten.c_str(), 1, lxw_col_t(s + 1), letzte, lxw_col_t(s + 1));
            chart_series_set_name_range(r, daten.c_str(), 0, lxw_col_t(s + 1));
        }
        chart_axis_set_name(c->x_axis, "time");
        // The axis shows times without milliseconds.
        chart_axis_set_num_format(c->x_axis, "dd.mm.yyyy hh:mm:ss");
        chart_legend_set_position(c, LXW_CHART_LEGEND_BOTTOM);
        lxw_chartsheet *b = Pruefe(workbook_add_chartsheet(Mappe(), "Chart"), "chart sheet");
        Pruefe(chartsheet_set_chart(b, c), "placing the chart");
    }
};

void PruefeAuftrag(const TLogDocument &d, const TXlsxAuftrag &A)
{
    // Needs 0 ≤ Von ≤ Bis < rows, so an empty log is rejected.
    if (A.Von < 0 || A.Bis < A.Von || A.Bis >= d.Zeilen())
        throw rtl::ERangeError("Rows " + std::to_string(A.Von) + ".." + std::to_string(A.Bis) + " outside 0.." +
                               std::to_string(d.Zeilen() - 1));
    for (const std::size_t k : A.Kanaele)
        if (k >= d.Kanaele.size())
            throw rtl::ERangeError("No channel " + std::to_string(k));
    // At least 2 rows per sheet: with 1 there would be no data rows and the sheet count would
    // divide by zero.
    if (A.ZeilenJeBlatt < 2 || A.ZeilenJeBlatt > BlattZeilen)
        throw rtl::ERangeError("Rows per sheet " + std::to_string(A.ZeilenJeBlatt) + " outside 2.." +
                               std::to_string(BlattZeilen));
    // a column for the time, one per channel, one for the comment
    if (A.Kanaele.size() + 2 > LXW_COL_MAX)
        throw rtl::ERangeError("Too many channels for a worksheet");
}

} // namespace

void XlsxSchreiben(const TLogDocument &d, const TXlsxAuftrag &A,
                   const std::function<void(std::string_view)> &Ausgabe)
{
    // Checked before the temporary folder is made, so a bad order creates nothing.
    PruefeAuftrag(d, A);
    // Declared before the file is read, so the folder with the workbook and row files goes on
    // return and on any exception.
    const TArbeitsOrdner ordner;
    const std::string datei = ordner.Pfad() + "/export.xlsx";
    {
        // The scope ends right after the workbook is closed, so the thread's number format returns
        // before Ausgabe runs.
        const TCZahlen cZahlen;
        TMappe(d, A, datei, ordner.Pfad()).Schreiben();
    }
    // The finished file is read back; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int fehler = errno;
        throw rtl::EOSError("Spreadsheet export: cannot read " + datei + ": " + std::strerror(fehler), fehler);
    }
    std::vector<char> puffer(std::size_t(1) << 20);
    try {
        for (;;) {
            const ssize_t n = ::read(fd, puffer.data(), puffer.size());
            // A read interrupted by a signal is retried.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int fehler = errno;
                throw rtl::EOSError("Spreadsheet export: cannot read " + datei + ": " + std::strerror(fehler), fehler);
            }
            if (n == 0)
                break;
            // Ausgabe may throw; the handler closes the descriptor and passes the exception on.
            Ausgabe(std::string_view(puffer.data(), std::size_t(n)));
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void XlsxExportieren(const TLogDocument &d, const TXlsxAuftrag &A, const std::string &Datei)
{
    // Checked before the target file is opened, although XlsxSchreiben checks again.
    PruefeAuftrag(d, A);
    TAtomicFile f(Datei);
    XlsxSchreiben(d, A, [&](std::string_view s) { f.Write(s); });
    // Commit runs only after every piece was written; an exception from XlsxSchreiben skips it.
    f.Commit();
}

} // namespace xlsx

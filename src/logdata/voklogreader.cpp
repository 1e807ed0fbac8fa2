#include "logdata/voklogreader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

#include "app/translateu.h"
#include "rtl/errors.h"
#include "rtl/fieldsplit.h"
#include "rtl/fileutils.h"
#include "rtl/linereader.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"
#include "rtl/strutils.h"

namespace {

inline bool IstBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// ---- numbers and times -------------------------------------------------------

[[noreturn]] void KeineZahl(std::string_view s)
{
    throw rtl::EConvertError("\"" + std::string(s) + "\" is an invalid integer");
}

// The digits at 0-based positions [pos, pos + count) of s.
inline int Ziffern(std::string_view s, std::size_t pos, std::size_t count)
{
    if (s.size() < pos + count)
        KeineZahl(pos < s.size() ? s.substr(pos) : std::string_view());
    int v = 0;
    for (std::size_t k = pos; k < pos + count; ++k) {
        const unsigned d = static_cast<unsigned char>(s[k]) - '0';
        if (d > 9)
            KeineZahl(s.substr(pos, count));
        v = v * 10 + static_cast<int>(d);
    }
    return v;
}

double DatumWert(std::string_view d)
{
    const int day = Ziffern(d, 0, 2), month = Ziffern(d, 3, 2), year = Ziffern(d, 6, 4);
    return rtl::EncodeDate(year, month, day);
}

double ZeitWert(std::string_view z)
{
    const int h = Ziffern(z, 0, 2), m = Ziffern(z, 3, 2), s = Ziffern(z, 6, 2), t = Ziffern(z, 9, 1);
    if (h < 24 && m < 60 && s < 60)
        return (h * 3600000.0 + m * 60000.0 + s * 1000.0 + t * 100.0) / rtl::MSecsPerDay;
    return rtl::EncodeTime(h, m, s, t * 100);
}

double Zusammen(double datum, double zeit)
{
    return datum >= 0 ? datum + zeit : datum - zeit;
}

const double Pow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double QuaroToFloatLangsam(std::string_view t)
{
    char stack[64];
    std::string heap;
    char *buf = stack;
    if (t.size() > sizeof stack) {
        heap.resize(t.size());
        buf = heap.data();
    }
    std::size_t n = 0;
    for (char c : t) {
        if (c == ',')
            c = '.';
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            buf[n++] = c;
    }
    // Grammar of what is left: [-] digits [. digits], at least one digit.
    std::size_t i = 0;
    if (i < n && buf[i] == '-')
        ++i;
    std::size_t digits = 0, points = 0;
    for (std::size_t k = i; k < n; ++k) {
        if (buf[k] == '.')
            ++points;
        else if (buf[k] == '-')
            return 0;
        else
            ++digits;
    }
    if (digits == 0 || points > 1)
        return 0;
    double v = 0;
    const auto r = std::from_chars(buf, buf + n, v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: a number of 1 or more (a digit other
        // than 0 before the point) is too large, and becomes the infinity of
        // its sign (an invalid sample); anything smaller is too small, and
        // reads as the nearest value, zero.
        const bool neg = buf[0] == '-';
        bool gross = false;
        for (std::size_t k = i; k < n && buf[k] != '.'; ++k)
            gross |= buf[k] != '0';
        if (gross)
            return neg ? -HUGE_VAL : HUGE_VAL;
        return neg ? -0.0 : 0.0;
    }
    if (r.ec != std::errc() || r.ptr != buf + n)
        return 0;
    return v;
}

inline double QuaroToFloatSchnell(std::string_view t)
{
    // The common form [-]digits[,|.]digits with at most 15 digits: the
    // mantissa and the power of ten are exact, so one division rounds once.
    const char *p = t.data(), *e = p + t.size();
    bool neg = false;
    if (p < e && *p == '-') {
        neg = true;
        ++p;
    }
    std::uint64_t mant = 0;
    int digits = 0, frac = -1;
    for (; p < e; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d <= 9) {
            mant = mant * 10 + d;
            ++digits;
            if (frac >= 0)
                ++frac;
        } else if ((*p == ',' || *p == '.') && frac < 0) {
            frac = 0;
        } else {
            return QuaroToFloatLangsam(t);
        }
    }
    if (digits == 0 || digits > 15)
        return QuaroToFloatLangsam(t);
    double v = static_cast<double>(mant);
    if (frac > 0)
        v /= Pow10[frac];
    return neg ? -v : v;
}

// ---- memory -----------------------------------------------------------------

// Asks for large pages for the bulk of a freshly reserved array: a log of a
// million rows otherwise costs tens of thousands of page faults.
template <class T>
void GrossSeiten(const std::vector<T> &v)
{
    constexpr std::uintptr_t Seite = 2u << 20;
    const auto a = reinterpret_cast<std::uintptr_t>(v.data());
    const std::uintptr_t e = a + v.capacity() * sizeof(T);
    const std::uintptr_t a2 = (a + Seite - 1) & ~(Seite - 1), e2 = e & ~(Seite - 1);
    if (e2 > a2)
        ::madvise(reinterpret_cast<void *>(a2), e2 - a2, MADV_HUGEPAGE);
}

// ---- errors ----------------------------------------------------------------

// Raises the same kind of error with its message extended by the place in
// the file: the file's name, the line number as an editor counts it (the
// header is line 1) and the line itself, escaped so that a NUL or a control
// character in it neither cuts nor garbles the message.
[[noreturn]] void Erweitert(const rtl::Exception &e, const std::string &datei, std::int64_t zeileNr,
                            std::string_view zeile)
{
    rtl::RaiseExtended(e, "\r\n\"" + datei + "\", line " + std::to_string(zeileNr) + "\r\n" + rtl::EscapeText(zeile));
}

// ---- audio links ---------------------------------------------------------------

// The absolute path of an audio file named in a log row, or "" when the name
// is not a plain file name of an existing file inside the log's folder.
std::string AudioPfad(const std::string &ordner, std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return {};
    const std::string pfad = ordner + "/" + std::string(name);
    if (!rtl::FileExists(pfad))
        return {};
    char *echt = ::realpath(pfad.c_str(), nullptr);
    char *echterOrdner = ::realpath(ordner.c_str(), nullptr);
    bool drin = false;
    if (echt && echterOrdner) {
        const std::string_view e(echt);
        const std::string_view o(echterOrdner);
        const std::size_t slash = e.rfind('/');
        const std::string_view eltern = slash == 0 ? std::string_view("/") : e.substr(0, slash);
        drin = slash != std::string_view::npos && eltern == o;
    }
    std::free(echt);
    std::free(echterOrdner);
    return drin ? pfad : std::string();
}

// ---- the reader ------------------------------------------------------------------

// The next line; false at the end of the file and at a line longer than
// MaxLogZeile, which ends the reading like any other line that is no row (a
// memory card may leave a log padded with zeros).
bool NaechsteZeile(rtl::TLineReader &quelle, std::string_view &line)
{
    try {
        return quelle.ReadLine(line);
    } catch (const rtl::ELineTooLong &) {
        return false;
    }
}

class TLeser {
public:
    TLeser(const std::string &fileName, const TLogDocument *previous, const TFortschritt &fortschritt)
        : FFileName(fileName), FPrevious(previous), FFortschritt(fortschritt)
    {
    }

    std::unique_ptr<TLogDocument> Run();

private:
    void Kopf(std::string_view line);
    void Kapazitaet(std::int64_t c);
    bool Zeile(std::string_view line); // false: the line ends the reading
    void Zeilentext(std::size_t ersterFeld);
    void Anmerkung(std::string_view text);

    const std::string &FFileName;
    const TLogDocument *FPrevious;
    const TFortschritt &FFortschritt;

    std::unique_ptr<TLogDocument> D;
    std::int64_t n = 0;           // channels
    std::int64_t r = 0;           // rows read
    std::int64_t C = 0;           // capacity as the log format counts it
    std::int64_t FSpeicher = 0;   // rows the arrays really hold
    std::vector<std::pair<std::int64_t, std::string>> FFehlerTexte;
    std::vector<std::string_view> F;
    std::string FScratch;
    std::string FText;
    std::string FOrdner;
    char FDatumText[10] = {};
    bool FDatumGueltig = false;
    double FDatum = 0;
};

void TLeser::Kapazitaet(std::int64_t c)
{
    C = c;
    if (C <= FSpeicher)
        return;
    // The format's capacity may creep up row by row; the arrays grow in
    // steps of at least an eighth so that they are not copied every row.
    // Reserved memory that no row reaches is never touched.
    const std::int64_t neu = std::max(C, FSpeicher + FSpeicher / 8);
    if (neu > INT32_MAX)
        throw rtl::ERangeError();
    const auto sz = static_cast<std::size_t>(neu);
    D->Zeiten.reserve(sz);
    GrossSeiten(D->Zeiten);
    for (auto &k : D->Kanaele) {
        k->Messwerte.reserve(sz);
        k->GueltigFlags.reserve(sz);
        GrossSeiten(k->Messwerte);
        GrossSeiten(k->GueltigFlags);
    }
    FSpeicher = neu;
}

void TLeser::Kopf(std::string_view line)
{
    rtl::SplitFields(line, ';', F, FScratch);
    if (F.size() < 2 || !rtl::SameText(F[1], "Date"))
        throw EKeinLog(FFileName);
    D->WertModus = F[0].find('p') != std::string_view::npos ? wm_peak : wm_avg;
    std::int64_t user = -1;
    for (std::size_t i = 0; i < F.size(); ++i)
        if (rtl::SameText(F[i], "User")) {
            user = static_cast<std::int64_t>(i);
            break;
        }
    n = user >= 0 ? user - 2 : static_cast<std::int64_t>(F.size()) - 3;
    // The per-channel tables hold MaxKanaele channels; a negative count is
    // no count at all.
    if (n < 0 || n > static_cast<std::int64_t>(MaxKanaele))
        throw rtl::ERangeError();
    std::string einheiten(F[0]);
    // When the field holds no more letters than there are channels, a last
    // "p" or "r" is the mode letter, not a channel's unit: that channel, like
    // every other one without a letter, gets the fill letter "_".
    if (static_cast<std::int64_t>(einheiten.size()) <= n && !einheiten.empty() &&
        (einheiten.back() == 'p' || einheiten.back() == 'r'))
        einheiten.pop_back();
    // Every letter the header gives a channel is a unit letter, or the
    // program's own "no unit" letter, which the writer writes for a channel
    // whose unit it does not know.
    for (std::size_t i = 0; i < einheiten.size() && static_cast<std::int64_t>(i) < n; ++i)
        if (einheiten[i] != '_' && Einheit_(einheiten[i]).empty())
            throw EKeinLog(FFileName);
    if (static_cast<std::int64_t>(einheiten.size()) < n)
        einheiten.resize(static_cast<std::size_t>(n), '_');
    D->Kanaele.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        auto k = std::make_unique<TKanal>(std::string(F[static_cast<std::size_t>(i) + 2]),
                                          einheiten[static_cast<std::size_t>(i)]);
        k->Farbe = D->Farbtabelle[static_cast<std::size_t>(i)];
        D->Kanaele.push_back(std::move(k));
    }
    for (auto &k : D->Kanaele)
        k->SetAnz(0);
}

void TLeser::Anmerkung(std::string_view text)
{
    if (text.empty())
        return;
    const std::size_t row = static_cast<std::size_t>(r);
    switch (text[0]) {
    case 'E': {
        // Error texts are few: they are collected here and spread over the
        // rows once at the end.
        if (!FFehlerTexte.empty() && FFehlerTexte.back().first == r) {
            FFehlerTexte.back().second += AnhangTrenner;
            FFehlerTexte.back().second += text;
        } else {
            FFehlerTexte.emplace_back(r, std::string(text));
        }
        for (auto &k : D->Kanaele)
            k->GueltigFlags[row] = 1;
        break;
    }
    case 'A': {
        const std::string_view name = text.substr(1);
        std::string pfad = AudioPfad(FOrdner, name);
        if (!pfad.empty())
            D->AudioLinks.push_back(TAudioLink{static_cast<std::int32_t>(r), std::string(name), std::move(pfad)});
        break;
    }
    case '#':
        break;
    default:
        D->NeuerKommentar(std::string(text), static_cast<std::int32_t>(r));
        break;
    }
}

// The row text: every field from ersterFeld on followed by one blank, joined
// and trimmed. A later field that begins with "#+" starts a further
// annotation of the same row (the writer puts each further annotation of a
// row into such a field).
void TLeser::Zeilentext(std::size_t ersterFeld)
{
    const std::size_t nf = F.size();
    if (ersterFeld >= nf || (ersterFeld + 1 == nf && F[ersterFeld].empty()))
        return;
    auto trim = [](std::string_view s) {
        std::size_t a = 0, b = s.size();
        while (a < b && IstBlank(s[a]))
            ++a;
        while (b > a && IstBlank(s[b - 1]))
            --b;
        return s.substr(a, b - a);
    };
    auto trenner = [](std::string_view f) { return f.size() >= 2 && f[0] == '#' && f[1] == '+'; };
    FText.clear();
    bool mehrere = false;
    for (std::size_t i = ersterFeld; i < nf; ++i) {
        FText += F[i];
        FText += ' ';
        mehrere |= i > ersterFeld && trenner(F[i]);
    }
    const std::string_view t = trim(FText);
    // A row text that begins with '#' is ignored as a whole.
    if (t.empty() || t[0] == '#')
        return;
    if (!mehrere) {
        Anmerkung(t);
        return;
    }
    // Several annotations: each "#+" field begins the next one. The text
    // before the first of them is not empty (it does not begin with '#').
    std::string teil;
    for (std::size_t i = ersterFeld; i < nf; ++i) {
        std::string_view f = F[i];
        if (i > ersterFeld && trenner(f)) {
            Anmerkung(trim(teil));
            teil.clear();
            f.remove_prefix(2);
        }
        teil += f;
        teil += ' ';
    }
    Anmerkung(trim(teil));
}

bool TLeser::Zeile(std::string_view line)
{
    if (line.size() >= 2 && line[0] == '#') {
        const std::string_view text = line.substr(2);
        switch (line[1]) {
        case 'C': {
            const std::size_t blank = text.find(' ');
            if (blank == std::string_view::npos)
                throw rtl::EConvertError("\"" + std::string(text) + "\" is an invalid integer");
            const std::int64_t idx = rtl::StrToInt(text.substr(0, blank));
            if (idx >= 0 && idx < n)
                D->Kanaele[static_cast<std::size_t>(idx)]->SetAsString(std::string(text.substr(blank)));
            return true;
        }
        case 'R': {
            // The two numbers, with any blanks around and between them.
            const std::string bereich = rtl::Trim(text);
            const std::size_t blank = bereich.find(' ');
            if (blank == std::string::npos)
                throw rtl::EConvertError("\"" + std::string(text) + "\" is an invalid integer");
            const std::int64_t von = rtl::StrToInt(std::string_view(bereich).substr(0, blank));
            const std::int64_t bis = rtl::StrToInt(rtl::Trim(std::string_view(bereich).substr(blank + 1)));
            if (von >= 0 && von <= C - 1)
                D->VonIdx = static_cast<std::int32_t>(von);
            if (bis >= 0 && bis <= C - 1)
                D->BisIdx = static_cast<std::int32_t>(bis);
            return true;
        }
        case 'T':
            D->Ueberschrift = std::string(text);
            return true;
        default:
            return false;
        }
    }

    // A data line starts with a digit (a blank, a sign, a point, a quote or
    // a NUL ends the reading) and holds a comma.
    if (line.empty() || line[0] < '0' || line[0] > '9' || std::memchr(line.data(), ',', line.size()) == nullptr)
        return false;
    rtl::SplitFields(line, ';', F, FScratch);
    if (static_cast<std::int64_t>(F.size()) < n + 2)
        return false;

    // Time stamp; the date part repeats from row to row.
    const std::string_view datum = F[0];
    if (!FDatumGueltig || datum.size() < 10 || std::memcmp(datum.data(), FDatumText, 10) != 0) {
        FDatum = DatumWert(datum);
        std::memcpy(FDatumText, datum.data(), 10);
        FDatumGueltig = true;
    }
    const double t = Zusammen(FDatum, ZeitWert(F[1]));
    const double t0 = r == 0 ? t : D->Zeiten[0];
    if (t < t0 - 0.01 || t > t0 + 1000)
        return false;
    D->Zeiten.push_back(t);
    for (std::size_t i = 0; i < D->Kanaele.size(); ++i) {
        TKanal &k = *D->Kanaele[i];
        // A value that no float can hold is an invalid sample.
        const float v = static_cast<float>(QuaroToFloatSchnell(F[i + 2]));
        k.Messwerte.push_back(v);
        k.GueltigFlags.push_back(std::isinf(v) ? 1 : 0);
    }
    Zeilentext(static_cast<std::size_t>(n) + 2);
    ++r;
    return true;
}

std::unique_ptr<TLogDocument> TLeser::Run()
{
    if (IstVKLDatei(FFileName))
        throw rtl::EInOutError(VKLImportMeldung);

    rtl::TLineReader quelle(FFileName, MaxLogZeile);
    std::int64_t S = quelle.Size();
    std::string_view line;
    if (!quelle.ReadLine(line))
        return nullptr;
    // A byte order mark in front of the header is no part of it.
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    if (line.find(';') == std::string_view::npos)
        return nullptr;

    D = std::make_unique<TLogDocument>();
    if (FPrevious) {
        D->Farbtabelle = FPrevious->Farbtabelle;
        D->YManuell = FPrevious->YManuell;
        D->ZeigerPos = FPrevious->ZeigerPos;
    }
    D->DateiName = FFileName;
    D->VonIdx = 0;
    D->BisIdx = 0;
    FOrdner = rtl::ExtractFileDir(rtl::ExpandFileName(FFileName));
    if (FOrdner.empty())
        FOrdner = "/";

    std::int64_t B = static_cast<std::int64_t>(line.size());
    try {
        Kopf(line);
        Kapazitaet(std::max<std::int64_t>(S / 128, 1));
    } catch (const EKeinLog &) {
        throw;
    } catch (const rtl::Exception &e) {
        Erweitert(e, FFileName, 1, line);
    }

    std::int64_t zeileNr = 1;
    while (NaechsteZeile(quelle, line)) {
        ++zeileNr;
        // Capacity upkeep, from the bytes read so far.
        const auto len = static_cast<std::int64_t>(line.size());
        B += len + 2;
        if (S < B)
            S = B;
        std::int64_t E;
        if (S < 1 || r < 101 || B < 101)
            E = (len < 41 || (len > 0 && line[0] == '#')) ? 0 : S / (len + 2);
        else
            E = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(r) / static_cast<double>(B) *
                                                          static_cast<double>(S)));
        if (r >= C || C < E) {
            std::int64_t c = C;
            if (r >= c)
                c += c >= 32 ? c / 2 : 16;
            if (c < E)
                c = E;
            Kapazitaet(c);
        }
        if (FFortschritt && r % 5000 == 4999)
            FFortschritt(r, C);

        try {
            if (!Zeile(line))
                break;
        } catch (const rtl::Exception &e) {
            Erweitert(e, FFileName, zeileNr, line);
        }
    }

    D->ZeilenTexte.reserve(static_cast<std::size_t>(r));
    GrossSeiten(D->ZeilenTexte);
    D->ZeilenTexte.resize(static_cast<std::size_t>(r));
    for (auto &[row, text] : FFehlerTexte)
        D->ZeilenTexte[static_cast<std::size_t>(row)] = std::move(text);
    for (auto &k : D->Kanaele)
        k->SetStatsOK(false);
    if (D->VonIdx >= D->BisIdx || D->VonIdx > r - 1 || D->BisIdx > r - 1) {
        D->VonIdx = 0;
        D->BisIdx = static_cast<std::int32_t>(r - 1);
    }

    // The meter's two reserved columns.
    if (D->Kanaele.size() >= 10 && D->Kanaele[8]->Name() == "Res1" && D->Kanaele[9]->Name() == "Res2") {
        D->Kanal_loeschen(9);
        D->Kanal_loeschen(8);
    }

    D->AktKanal = 0;
    const std::size_t vorher = FPrevious ? FPrevious->Kanaele.size() : 0;
    if (D->Kanaele.size() == vorher) {
        for (std::size_t i = 0; i < vorher && i < MaxKanaele; ++i) {
            D->Sichtbar[i] = FPrevious->Sichtbar[i];
            if (D->Sichtbar[i])
                D->AktKanal = static_cast<std::int32_t>(i);
        }
    } else {
        D->Sichtbar[0] = true;
    }
    D->Geaendert = false;
    return std::move(D);
}

} // namespace

bool IstVKLDatei(const std::string &FileName)
{
    return rtl::UpperCase(rtl::ExtractFileExt(FileName)) == ".VKL";
}

EKeinLog::EKeinLog(const std::string &FileName) : rtl::EInOutError("\"" + FileName + "\" " + TR(wkeinlog)) {}

bool IstMehrpunktDatei(const std::string &FileName)
{
    const std::string ext = rtl::UpperCase(rtl::ExtractFileExt(FileName));
    return ext.size() >= 4 && ext[2] == 'P' && ext[3] == 'M';
}

std::unique_ptr<TLogDocument> ReadVOKLog(const std::string &FileName, const TLogDocument *Previous,
                                         const TFortschritt &Fortschritt)
{
    TLeser leser(FileName, Previous, Fortschritt);
    return leser.Run();
}

rtl::TDateTime QuaroDate(std::string_view Datum, std::string_view Zeit)
{
    return Zusammen(DatumWert(Datum), ZeitWert(Zeit));
}

double QuaroToFloat(std::string_view Text)
{
    return QuaroToFloatSchnell(Text);
}

std::string NiceFloat(double x)
{
    const double a = std::fabs(x);
    const char *fmt = a < 1 ? "%0:0.3f" : a < 10 ? "%0:0.2f" : a < 100 ? "%0:0.1f" : "%0:0.0f";
    return rtl::Format(fmt, {x});
}

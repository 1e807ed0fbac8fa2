#include "logdata/voklogreader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <thread>
#include <unistd.h>

#include "app/translateu.h"
#include "logdata/datenzeile.h"
#include "rtl/errors.h"
#include "rtl/fieldsplit.h"
#include "rtl/fileutils.h"
#include "rtl/grossspeicher.h"
#include "rtl/linereader.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"
#include "rtl/parallel.h"
#include "rtl/strutils.h"
#include "rtl/vektorregister.h"

namespace {

inline bool IstBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// ---- numbers and times -------------------------------------------------------

// The digits at 0-based positions [pos, pos + count) of s into v; false when
// s is shorter or one of them is no digit.
inline bool ZiffernDa(std::string_view s, std::size_t pos, std::size_t count, int &v)
{
    if (s.size() < pos + count)
        return false;
    v = 0;
    for (std::size_t k = pos; k < pos + count; ++k) {
        const unsigned d = static_cast<unsigned char>(s[k]) - '0';
        if (d > 9)
            return false;
        v = v * 10 + static_cast<int>(d);
    }
    return true;
}

// "the date "..." is not a valid date" (or the time's), naming the part of
// the field that is read (ten characters: "dd.mm.yyyy", "hh:nn:ss,z").
[[noreturn]] void KeinZeitpunkt(TWord Text, std::string_view feld)
{
    std::string m = TR(Text);
    if (const std::size_t p = m.find("%0"); p != std::string::npos)
        m.replace(p, 2, rtl::EscapeText(feld.substr(0, 10)));
    throw rtl::EConvertError(m);
}

double DatumWert(std::string_view d)
{
    int day = 0, month = 0, year = 0;
    double r = 0;
    if (!ZiffernDa(d, 0, 2, day) || !ZiffernDa(d, 3, 2, month) || !ZiffernDa(d, 6, 4, year) ||
        !rtl::TryEncodeDateTime(year, month, day, 0, 0, 0, 0, r))
        KeinZeitpunkt(wUngueltigesDatum, d);
    return r;
}

double ZeitWert(std::string_view z)
{
    int h = 0, m = 0, s = 0, t = 0;
    if (!ZiffernDa(z, 0, 2, h) || !ZiffernDa(z, 3, 2, m) || !ZiffernDa(z, 6, 2, s) || !ZiffernDa(z, 9, 1, t) ||
        h >= 24 || m >= 60 || s >= 60)
        KeinZeitpunkt(wUngueltigeZeit, z);
    return (h * 3600000.0 + m * 60000.0 + s * 1000.0 + t * 100.0) / rtl::MSecsPerDay;
}

double Zusammen(double datum, double zeit)
{
    return datum >= 0 ? datum + zeit : datum - zeit;
}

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
    // The common form is read at once; everything else by the rule above.
    double v;
    return SchlichteZahl(t, v) ? v : QuaroToFloatLangsam(t);
}

// ---- errors ----------------------------------------------------------------

// Raises the same kind of error with its message extended by the place in
// the file: the file's name, the line number as an editor counts it (the
// header is line 1; "line" in the program's language) and the line itself,
// escaped so that a NUL or a control character in it neither cuts nor
// garbles the message.
[[noreturn]] void Erweitert(const rtl::Exception &e, const std::string &datei, std::int64_t zeileNr,
                            std::string_view zeile)
{
    // A line of megabytes is quoted by its start: the message stays readable
    // and costs no copies of the line.
    constexpr std::size_t Zitat = 4096;
    const std::string text = zeile.size() > Zitat ? rtl::EscapeText(zeile.substr(0, Zitat)) + "..." : rtl::EscapeText(zeile);
    std::string ort = TR(wZeileNr);
    if (const std::size_t p = ort.find("%0"); p != std::string::npos)
        ort.replace(p, 2, std::to_string(zeileNr));
    rtl::RaiseExtended(e, "\r\n\"" + datei + "\", " + ort + "\r\n" + text);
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

// ---- data lines ------------------------------------------------------------------

// The annotations of the rows read, by row number: error texts, comments and
// audio links, each in the order of the file.
struct TAnmerkungen {
    std::vector<std::pair<std::int64_t, std::string>> Fehler;
    std::vector<std::pair<std::int64_t, std::string>> Kommentare;
    std::vector<TAudioLink> Audio;
};

// Reads data lines: the fields, the time stamp, the samples with their codes
// and the row text. Each thread that reads has one, on cache lines of its
// own: what a line writes (the samples, the date) is never on a line another
// reading thread writes too, wherever the heap puts the readers.
class alignas(64) TZeilenLeser {
public:
    TZeilenLeser(std::size_t kanaele, const std::string &ordner) : n(kanaele), FOrdner(ordner) {}

    // Splits a line and reads its time stamp. False when the line is no data
    // row (it ends the reading); a bad date or time raises.
    bool Lies(std::string_view line, double &t);
    // Takes the samples of the line just read into Werte and Codes and
    // records its annotations under the row number row.
    void Nimm(std::int64_t row);

    // the samples of the line read last, the first n of them
    std::array<float, MaxKanaele> Werte{};
    std::array<std::uint8_t, MaxKanaele> Codes{};
    TAnmerkungen A;

private:
    void Zeilentext(std::int64_t row);
    void Anmerkung(std::string_view text, std::int64_t row);

    std::size_t n;
    const std::string &FOrdner;
    // The first n + 2 fields of the line read last (not of a plain one);
    // the cursor stands at the row text's first field.
    std::vector<std::string_view> F;
    std::string FScratch;
    rtl::TFieldCursor FRest{{}, ';', FScratch};
    std::string FText;
    char FDatumText[10] = {};
    bool FDatumGueltig = false;
    double FDatum = 0;
    bool FSchlicht = false; // the line Lies read last has the plain form
};

bool TZeilenLeser::Lies(std::string_view line, double &t)
{
    // A data line starts with a digit (a blank, a sign, a point, a quote or
    // a NUL ends the reading) and holds a comma.
    if (line.empty() || line[0] < '0' || line[0] > '9')
        return false;
    std::string_view datum, zeit;
    // Nearly every row has the plain form, read in one pass with its values.
    FSchlicht = SchlichteZeile(line, n, datum, zeit, Werte.data(), Codes.data());
    if (!FSchlicht) {
        if (std::memchr(line.data(), ',', line.size()) == nullptr)
            return false;
        // Only the fields of the time and the values are kept; the row text
        // is read field by field, so that a line of millions of empty
        // fields takes no more memory than the line.
        F.clear();
        FRest = rtl::TFieldCursor(line, ';', FScratch);
        std::string_view f;
        while (F.size() < n + 2 && FRest.Next(f))
            F.push_back(f);
        if (F.size() < n + 2)
            return false;
        datum = F[0];
        zeit = F[1];
    }
    // Time stamp; the date part repeats from row to row.
    if (!FDatumGueltig || datum.size() < 10 || std::memcmp(datum.data(), FDatumText, 10) != 0) {
        FDatum = DatumWert(datum);
        std::memcpy(FDatumText, datum.data(), 10);
        FDatumGueltig = true;
    }
    t = Zusammen(FDatum, ZeitWert(zeit));
    return true;
}

void TZeilenLeser::Nimm(std::int64_t row)
{
    if (FSchlicht)
        return; // the values are read, and the row has no text
    for (std::size_t i = 0; i < n; ++i) {
        // A value that no float can hold is an invalid sample.
        const float v = static_cast<float>(QuaroToFloatSchnell(F[i + 2]));
        Werte[i] = v;
        Codes[i] = std::isinf(v) ? 1 : 0;
    }
    Zeilentext(row);
}

void TZeilenLeser::Anmerkung(std::string_view text, std::int64_t row)
{
    if (text.empty())
        return;
    switch (text[0]) {
    case 'E':
        // Error texts are few: they are collected here and spread over the
        // rows once at the end.
        if (!A.Fehler.empty() && A.Fehler.back().first == row) {
            A.Fehler.back().second += AnhangTrenner;
            A.Fehler.back().second += text;
        } else {
            A.Fehler.emplace_back(row, std::string(text));
        }
        std::fill_n(Codes.begin(), n, std::uint8_t{1});
        break;
    case 'A': {
        // The link stays part of the log even when its file is missing or
        // is no plain name in the log's folder: it is the user's text and a
        // save writes it back. Only a file found there gets a path.
        const std::string_view name = text.substr(1);
        if (!name.empty())
            A.Audio.push_back(TAudioLink{static_cast<std::int32_t>(row), std::string(name), AudioPfad(FOrdner, name)});
        break;
    }
    case '#':
        break;
    default:
        A.Kommentare.emplace_back(row, std::string(text));
        break;
    }
}

// The row text: every field after the values followed by one blank, joined
// and trimmed. A later field that begins with "#+" starts a further
// annotation of the same row (the writer puts each further annotation of a
// row into such a field). Read in one pass over the fields: blanks before
// the text are never stored, those after it are cut at the end.
void TZeilenLeser::Zeilentext(std::int64_t row)
{
    std::string_view f;
    if (!FRest.Next(f))
        return;
    auto trenner = [](std::string_view x) { return x.size() >= 2 && x[0] == '#' && x[1] == '+'; };
    FText.clear();
    std::size_t ende = 0;  // FText up to its last character that is no blank
    bool begonnen = false; // the text has its first character that is no blank
    // Appends t; false when the text turns out to begin with '#': such a row
    // text is ignored as a whole.
    auto anfuegen = [&](std::string_view t) {
        for (const char c : t) {
            if (IstBlank(c)) {
                if (!FText.empty())
                    FText += c;
                continue;
            }
            if (!begonnen) {
                begonnen = true;
                if (c == '#')
                    return false;
            }
            FText += c;
            ende = FText.size();
        }
        return true;
    };
    auto teilFertig = [&] {
        FText.resize(ende);
        Anmerkung(FText, row);
        FText.clear();
        ende = 0;
    };
    bool erstes = true;
    do {
        if (!erstes && trenner(f)) {
            if (!begonnen)
                return; // the text begins with "#+"
            teilFertig();
            f.remove_prefix(2);
        }
        if (!anfuegen(f) || !anfuegen(" "))
            return;
        erstes = false;
    } while (FRest.Next(f));
    teilFertig();
}

// ---- reading a piece of the file ---------------------------------------------------

// The number of LFs in p..e.
std::int64_t ZeilenEnden(const char *p, const char *e)
{
    std::int64_t z = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (e - p >= 64) {
        // Four compares summed as bytes of -1 each, at most -4 per lane.
        __m128i s = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), lf);
        s = _mm_add_epi8(s, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16)), lf));
        s = _mm_add_epi8(s, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32)), lf));
        s = _mm_add_epi8(s, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48)), lf));
        const __m128i summe = _mm_sad_epu8(_mm_sub_epi8(_mm_setzero_si128(), s), _mm_setzero_si128());
        z += _mm_cvtsi128_si32(summe) + _mm_extract_epi16(summe, 4);
        p += 64;
    }
#endif
    for (; p < e; ++p)
        z += *p == '\n';
    return z;
}

// Lines longer than this (a megabyte; a row of 128 channels takes two
// kilobytes) are read in one piece only.
constexpr std::size_t LangeZeile = std::size_t(1) << 20;

// A read buffer with its size, handed from one reading of a piece to the next.
struct TLesePuffer {
    rtl::TGrossPuffer Daten;
    std::size_t Groesse = 0;
};

// The lines of the bytes von..bis of a file, read in blocks, each without its
// line end (LF or CR LF); a last line without LF keeps a CR. Pieces that end
// where the file ends take that rule; every other piece ends after an LF.
class TStueckZeilen {
public:
    TStueckZeilen(int fd, const std::string &name, std::int64_t von, std::int64_t bis, TLesePuffer puffer = {})
        : FFd(fd), FName(name), FPos(von), FBis(bis), FBuf(std::move(puffer.Daten)), FGroesse(puffer.Groesse)
    {
    }

    // The buffer, for the next reading of the same piece.
    TLesePuffer Puffer() && { return {std::move(FBuf), FGroesse}; }

    bool Naechste(std::string_view &line)
    {
        for (;;) {
            const char *a = FBuf.get() + FStart;
            const std::size_t avail = FEnd - FStart;
            const std::size_t ab = FGeprueft > FStart ? FGeprueft - FStart : 0;
            // (before the first block there is no buffer to search)
            if (const void *nl = avail > ab ? std::memchr(a + ab, '\n', avail - ab) : nullptr) {
                std::size_t len = static_cast<std::size_t>(static_cast<const char *>(nl) - a);
                FStart += len + 1;
                FGeprueft = FStart;
                if (len > 0 && a[len - 1] == '\r')
                    --len;
                line = std::string_view(a, len);
                return true;
            }
            FGeprueft = FEnd;
            if (avail > MaxLogZeile) {
                // Too long for a log line: it ends the reading, and no more
                // of it is held.
                FZuLang = true;
                line = {};
                return true;
            }
            if (FPos >= FBis || FAmEnde) {
                if (avail == 0)
                    return false;
                line = std::string_view(a, avail);
                FStart = FEnd;
                return true;
            }
            Fuellen();
        }
    }

    // Whether the line Naechste gave last was longer than MaxLogZeile.
    bool ZuLang() const { return FZuLang; }

    // The number of LFs, plus one for a last line without LF. Laengste: the
    // length of the longest line, with its line end.
    std::int64_t Zaehlen(std::int64_t &Laengste)
    {
        std::int64_t z = 0;
        char letztes = '\n';
        // Inside a block every line is shorter than the block; a longer one
        // runs from the last LF of a block to the first LF of a later one.
        std::int64_t nachLF = FPos; // where the line after the last LF begins
        Laengste = 0;
        while (FPos < FBis && !FAmEnde) {
            FStart = FEnd = FGeprueft = 0;
            const std::int64_t von = FPos;
            Fuellen();
            const char *p = FBuf.get(), *e = p + FEnd;
            const std::int64_t n = ZeilenEnden(p, e);
            z += n;
            if (n > 0) {
                const auto erstes = static_cast<const char *>(std::memchr(p, '\n', FEnd));
                const char *letztesLF = e - 1;
                while (*letztesLF != '\n')
                    --letztesLF;
                Laengste = std::max(Laengste, von + (erstes - p) + 1 - nachLF);
                nachLF = von + (letztesLF - p) + 1;
            }
            if (FEnd > 0)
                letztes = e[-1];
        }
        Laengste = std::max(Laengste, FPos - nachLF);
        FStart = FEnd = FGeprueft = 0;
        return z + (letztes != '\n' ? 1 : 0);
    }

private:
    void Fuellen()
    {
        constexpr std::size_t Block = 1 << 20;
        if (FStart > 0) {
            std::memmove(FBuf.get(), FBuf.get() + FStart, FEnd - FStart);
            FEnd -= FStart;
            FGeprueft -= FStart;
            FStart = 0;
        }
        if (!FBuf) {
            // A small file (or piece) gets a buffer of its size, not a whole block.
            const std::int64_t rest = std::max<std::int64_t>(FBis - FPos, 0);
            FGroesse = rest < static_cast<std::int64_t>(Block) ? std::max<std::size_t>(static_cast<std::size_t>(rest) + 1, 4096)
                                                              : Block;
            FBuf = rtl::GrossPuffer(FGroesse);
        } else if (FEnd == FGroesse) {
            // Room for the longest line and its line end, not more.
            const std::size_t neu = std::min(FGroesse * 2, std::max(FGroesse + 1, MaxLogZeile + 2));
            auto groesser = rtl::GrossPuffer(neu);
            std::memcpy(groesser.get(), FBuf.get(), FEnd);
            FBuf = std::move(groesser);
            FGroesse = neu;
        }
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(FGroesse - FEnd), FBis - FPos));
        for (;;) {
            const ssize_t got = ::pread(FFd, FBuf.get() + FEnd, want, FPos);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                const int err = errno;
                throw rtl::EInOutError("Cannot read file \"" + FName + "\": " + std::strerror(err), err);
            }
            if (got == 0)
                FAmEnde = true; // the file became shorter
            FEnd += static_cast<std::size_t>(got);
            FPos += got;
            return;
        }
    }

    int FFd;
    const std::string &FName;
    std::int64_t FPos, FBis;
    rtl::TGrossPuffer FBuf;
    std::size_t FGroesse = 0, FStart = 0, FEnd = 0, FGeprueft = 0;
    bool FAmEnde = false;
    bool FZuLang = false;
};

// A piece of the file between two line ends, read by a thread of its own.
// Its data rows go to the slots from Basis on; the lines that are no data
// rows (trailer lines, the line that ends the reading or raises) are kept
// aside with their text, in order.
struct TStueck {
    std::int64_t Von = 0, Bis = 0; // bytes
    std::int64_t Zeilen = 0;       // lines, counted before reading
    std::int64_t Basis = 0;        // slot of its first row
    // The length of every line read; Besonders marks a line kept aside (a
    // data line that long is kept aside with its length).
    rtl::TGrossVektor<std::uint16_t> Laengen;
    static constexpr std::uint16_t Besonders = 0xFFFF;
    // sa_zulang: a line longer than MaxLogZeile, which ends the reading
    // before it is counted, as the reader that goes from the start does.
    enum TArt : std::uint8_t { sa_raute, sa_ende, sa_fehler, sa_lang, sa_zulang };
    struct TBesondere {
        std::int64_t Zeile;          // line in the piece
        TArt Art;
        std::string Text;            // the line (sa_lang: empty)
        std::int64_t Laenge = 0;
        std::exception_ptr Fehler;   // sa_fehler: what the line raised
    };
    std::vector<TBesondere> Besondere;
    TLesePuffer Puffer;            // the counting's buffer, read with again
    std::exception_ptr Lesefehler; // the file could not be read
    std::unique_ptr<TZeilenLeser> Leser;
    // Lines published so far; Fertig set when the piece was read to its end.
    std::atomic<std::int64_t> Stand{0};
    static constexpr std::int64_t Fertig = std::int64_t{1} << 62;
};

// The slots the data rows are written to.
struct TSlots {
    double *zeiten;
    std::vector<float *> w;
    std::vector<std::uint8_t *> g;
};

// Reads the piece's lines into the slots and keeps the rest aside;
// zwischendurch (may be empty) runs after every published batch of lines.
void StueckLesen(int fd, const std::string &name, TStueck &s, const TSlots &slots, const std::atomic<bool> &halt,
                 const std::function<void()> &zwischendurch)
{
    std::int64_t i = 0;
    try {
        TStueckZeilen quelle(fd, name, s.Von, s.Bis, std::move(s.Puffer));
        TZeilenLeser &z = *s.Leser;
        const std::size_t nk = slots.w.size();
        std::int64_t row = 0;
        std::string_view line;
        auto besonders = [&](TStueck::TArt art, std::string_view text) {
            s.Besondere.push_back(TStueck::TBesondere{i, art, std::string(text),
                                                      static_cast<std::int64_t>(text.size()), nullptr});
            s.Laengen[static_cast<std::size_t>(i)] = TStueck::Besonders;
        };
        while (i < s.Zeilen && quelle.Naechste(line)) {
            if ((i & 4095) == 4095) {
                s.Stand.store(i, std::memory_order_release);
                s.Stand.notify_one();
                if (zwischendurch) {
                    zwischendurch();
                    rtl::ObereVektorHaelftenFrei();
                }
                if (halt.load(std::memory_order_relaxed))
                    break;
            }
            if (quelle.ZuLang()) {
                besonders(TStueck::sa_zulang, {});
                ++i;
                break;
            }
            if (line.size() >= 2 && line[0] == '#') {
                const bool weiter = line[1] == 'C' || line[1] == 'R' || line[1] == 'T';
                besonders(weiter ? TStueck::sa_raute : TStueck::sa_ende, line);
                ++i;
                if (!weiter)
                    break;
                continue;
            }
            try {
                double t;
                if (!z.Lies(line, t)) {
                    besonders(TStueck::sa_ende, line);
                    ++i;
                    break;
                }
                z.Nimm(row);
                const std::size_t slot = static_cast<std::size_t>(s.Basis + row);
                slots.zeiten[slot] = t;
                for (std::size_t k = 0; k < nk; ++k) {
                    slots.w[k][slot] = z.Werte[k];
                    slots.g[k][slot] = z.Codes[k];
                }
                ++row;
            } catch (...) {
                besonders(TStueck::sa_fehler, line);
                s.Besondere.back().Fehler = std::current_exception();
                ++i;
                break;
            }
            if (line.size() >= TStueck::Besonders - 1) {
                s.Besondere.push_back(TStueck::TBesondere{i, TStueck::sa_lang, {}, static_cast<std::int64_t>(line.size()), nullptr});
                s.Laengen[static_cast<std::size_t>(i)] = TStueck::Besonders;
            } else {
                s.Laengen[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(line.size());
            }
            ++i;
        }
    } catch (...) {
        s.Lesefehler = std::current_exception();
    }
    s.Stand.store(i | TStueck::Fertig, std::memory_order_release);
    s.Stand.notify_all();
}

// ---- the reader ------------------------------------------------------------------

// The next line; false at the end of the file and at a line longer than
// MaxLogZeile, which ends the reading like any other line that is no row (a
// memory card may leave a log padded with zeros).
bool NaechsteZeile(rtl::TLineReader &quelle, std::string_view &line, bool &zuLang)
{
    try {
        return quelle.ReadLine(line);
    } catch (const rtl::ELineTooLong &) {
        zuLang = true;
        return false;
    }
}

// Why a line that is no data row ends the reading.
TLeseStoppGrund GrundDerZeile(std::string_view line)
{
    if (std::all_of(line.begin(), line.end(), IstBlank))
        return lsg_leerzeile;
    if (line.size() == 1)
        return lsg_einzeichen;
    if (line[0] == '#')
        return lsg_raute;
    if (line[0] < '0' || line[0] > '9')
        return lsg_keineziffer;
    if (line.find(',') == std::string_view::npos)
        return lsg_keinkomma;
    return lsg_zuwenigfelder; // the only rule left: fewer fields than the channels need
}

// What follows the line that ended the reading: whether the file from that
// line on holds anything but blank lines (a character above 32), and how
// many lines come after that line. The file is read once more from its
// start in blocks; stretches that hold no data on the disk (a memory card's
// zeros) are skipped unread.
struct TRest {
    bool Inhalt = false;
    std::int64_t ZeilenDanach = 0;
};

TRest RestNach(const std::string &datei, std::int64_t zeile)
{
    TRest rest;
    const int fd = rtl::OpenForReading(datei);
    struct TSchliessen {
        int fd;
        ~TSchliessen() { ::close(fd); }
    } schliessen{fd};
    struct stat st {};
    const std::int64_t groesse = ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    (void)groesse;
    constexpr std::size_t Block = std::size_t(1) << 20;
    const auto puffer = std::make_unique<char[]>(Block);
    std::int64_t lfs = 0;          // line ends read
    std::int64_t lfsAb = 0;        // line ends from the line that ended the reading on
    bool drin = zeile <= 1;        // at or after the start of that line
    char letztes = '\n';
    std::int64_t pos = 0;
    for (;;) {
#if defined(SEEK_DATA)
        // A hole reads as zeros: blank, and without line ends.
        const off_t daten = ::lseek(fd, pos, SEEK_DATA);
        if (daten < 0 && errno == ENXIO) {
            if (pos < groesse)
                letztes = '\0'; // a last line of zeros
            break;
        }
        if (daten > pos) {
            pos = daten;
            letztes = '\0';
        }
#endif
        const ssize_t got = ::pread(fd, puffer.get(), Block, pos);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            throw rtl::EInOutError("Cannot read file \"" + datei + "\": " + std::strerror(err), err);
        }
        if (got == 0)
            break;
        const char *p = puffer.get();
        const char *const e = p + got;
        pos += got;
        letztes = e[-1];
        while (!drin && p < e) {
            const void *nl = std::memchr(p, '\n', static_cast<std::size_t>(e - p));
            if (!nl) {
                p = e;
                break;
            }
            p = static_cast<const char *>(nl) + 1;
            drin = ++lfs == zeile - 1;
        }
        if (!drin)
            continue;
        while (!rest.Inhalt && p < e) {
            rest.Inhalt = static_cast<unsigned char>(*p) > 32;
            lfsAb += *p++ == '\n';
        }
        lfsAb += ZeilenEnden(p, e);
    }
    if (!drin)
        return rest; // the file became shorter
    // The lines from that line on, less that line itself.
    rest.ZeilenDanach = std::max<std::int64_t>(0, lfsAb + (letztes != '\n' ? 1 : 0) - 1);
    return rest;
}

class TLeser {
public:
    TLeser(const std::string &fileName, const TLogDocument *previous, const TFortschritt &fortschritt)
        : FFileName(fileName), FPrevious(previous), FFortschritt(fortschritt)
    {
    }

    std::unique_ptr<TLogDocument> Run(unsigned stuecke);

private:
    void Kopf(std::string_view line);
    void Kapazitaet(std::int64_t c);
    // The capacity upkeep before a line of len bytes (erstes: its first byte).
    void VorZeile(std::int64_t len, char erstes);
    bool Raute(std::string_view line); // a line "#" + letter; false: it ends the reading
    void Nacheinander(rtl::TLineReader &quelle, std::string_view line);
    // False (before anything is read) for a file with a line longer than
    // LangeZeile, which is then read in one piece.
    bool Nebeneinander(std::int64_t kopfEnde, unsigned stuecke);
    void Annehmen(TAnmerkungen &a, std::int64_t basis, std::int64_t zeilen);
    void Abschluss();
    // The line zeile ended the reading for grund.
    void Stopp(std::int64_t zeile, TLeseStoppGrund grund) { FStopp = {zeile, grund}; }
    // Keeps the stop in the document when the rest of the file holds more
    // than blank lines.
    void StoppPruefen();

    const std::string &FFileName;
    const TLogDocument *FPrevious;
    const TFortschritt &FFortschritt;

    std::unique_ptr<TLogDocument> D;
    std::int64_t n = 0;           // channels
    std::int64_t r = 0;           // rows read
    std::int64_t C = 0;           // capacity as the log format counts it
    std::int64_t FSpeicher = 0;   // rows the capacity has reserved
    std::int64_t S = 0;           // file size, as the capacity rule counts it
    std::int64_t B = 0;           // bytes read, as the capacity rule counts them
    std::int64_t zeileNr = 1;
    bool FReservieren = true;     // the one-piece reading grows the arrays with the capacity
    std::vector<std::pair<std::int64_t, std::string>> FFehlerTexte;
    std::string FOrdner;
    std::optional<std::pair<std::int64_t, TLeseStoppGrund>> FStopp;
};

void TLeser::StoppPruefen()
{
    if (!FStopp)
        return;
    const TRest rest = RestNach(FFileName, FStopp->first);
    if (!rest.Inhalt)
        return; // blank lines at the end stop nothing
    D->LeseStopp = TLeseStopp{FStopp->first, FStopp->second, rest.ZeilenDanach, FFileName};
}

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
        throw rtl::ERangeError("The log has more rows than the program can hold (2147483647)");
    FSpeicher = neu;
    if (!FReservieren)
        return;
    const auto sz = static_cast<std::size_t>(neu);
    D->Zeiten.reserve(sz);
    for (auto &k : D->Kanaele) {
        k->Messwerte.reserve(sz);
        k->GueltigFlags.reserve(sz);
    }
}

void TLeser::Kopf(std::string_view line)
{
    std::vector<std::string_view> F;
    std::string scratch;
    // A header names at most MaxKanaele channels between its two first
    // fields and "User": the fields after those are counted, not kept.
    const std::size_t felder = rtl::SplitFields(line, ';', F, scratch, MaxKanaele + 3);
    if (F.size() < 2 || !rtl::SameText(F[1], "Date"))
        throw EKeinLog(FFileName);
    D->WertModus = F[0].find('p') != std::string_view::npos ? wm_peak : wm_avg;
    std::int64_t user = -1;
    for (std::size_t i = 0; i < F.size(); ++i)
        if (rtl::SameText(F[i], "User")) {
            user = static_cast<std::int64_t>(i);
            break;
        }
    // ("User" beyond the fields kept means more channels than that, as no
    // "User" at all with so many fields does.)
    n = user >= 0 ? user - 2 : static_cast<std::int64_t>(felder) - 3;
    // The per-channel tables hold MaxKanaele channels; a negative count is
    // no count at all.
    if (n > static_cast<std::int64_t>(MaxKanaele))
        throw rtl::ERangeError(KanalGrenzeMeldung);
    if (n < 0)
        throw rtl::ERangeError("The header names no channels: it has fewer than three fields");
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

void TLeser::VorZeile(std::int64_t len, char erstes)
{
    B += len + 2;
    if (S < B)
        S = B;
    std::int64_t E;
    using U = unsigned __int128;
    if (S < 1 || r < 101 || B < 101)
        E = (len < 41 || (len > 0 && erstes == '#')) ? 0 : S / (len + 2);
    else if (r < C && static_cast<U>(r) * static_cast<U>(S) <= static_cast<U>(C) * static_cast<U>(B))
        E = C; // r / B * S is at most C, so it rounds to at most C (C < 2^31): the estimate cannot raise C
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
}

bool TLeser::Raute(std::string_view line)
{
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

// The rows found, taken from their piece: annotations of row i of the piece
// become those of row basis + i; those of rows at or beyond zeilen are
// dropped (their rows were not taken).
void TLeser::Annehmen(TAnmerkungen &a, std::int64_t basis, std::int64_t zeilen)
{
    for (auto &[row, text] : a.Fehler)
        if (row < zeilen)
            FFehlerTexte.emplace_back(basis + row, std::move(text));
    for (auto &[row, text] : a.Kommentare)
        if (row < zeilen)
            D->NeuerKommentar(text, static_cast<std::int32_t>(basis + row));
    for (TAudioLink &l : a.Audio)
        if (l.Zeile < zeilen) {
            l.Zeile = static_cast<std::int32_t>(basis + l.Zeile);
            D->AudioLinks.push_back(std::move(l));
        }
}

// From the start to the end, line after line.
void TLeser::Nacheinander(rtl::TLineReader &quelle, std::string_view line)
{
    TZeilenLeser z(static_cast<std::size_t>(n), FOrdner);
    bool zuLang = false;
    while (NaechsteZeile(quelle, line, zuLang)) {
        ++zeileNr;
        VorZeile(static_cast<std::int64_t>(line.size()), line.empty() ? '\0' : line[0]);
        try {
            if (line.size() >= 2 && line[0] == '#') {
                if (!Raute(line)) {
                    Stopp(zeileNr, lsg_raute);
                    break;
                }
                continue;
            }
            double t;
            if (!z.Lies(line, t)) {
                Stopp(zeileNr, GrundDerZeile(line));
                break;
            }
            const double t0 = r == 0 ? t : D->Zeiten[0];
            if (t < t0 - 0.01 || t > t0 + 1000) {
                Stopp(zeileNr, lsg_zeitfenster);
                break;
            }
            z.Nimm(r);
            D->Zeiten.push_back(t);
            for (std::size_t i = 0; i < D->Kanaele.size(); ++i) {
                D->Kanaele[i]->Messwerte.push_back(z.Werte[i]);
                D->Kanaele[i]->GueltigFlags.push_back(z.Codes[i]);
            }
            ++r;
        } catch (const rtl::Exception &e) {
            Erweitert(e, FFileName, zeileNr, line);
        }
    }
    if (zuLang)
        Stopp(zeileNr + 1, lsg_zulang);
    Annehmen(z.A, 0, r);
}

// The same result from pieces read side by side. The lines are counted
// first, so that every piece knows the slots of its rows; then the pieces
// are read side by side while this thread follows the lines in order and
// applies what depends on the lines before (capacity and progress, the time
// window, trailer lines, the line that ends the reading or raises).
bool TLeser::Nebeneinander(std::int64_t kopfEnde, unsigned stuecke)
{
    const int fd = rtl::OpenForReading(FFileName);
    struct TSchliessen {
        int fd;
        ~TSchliessen() { ::close(fd); }
    } schliessen{fd};
    const std::int64_t ende = std::max(kopfEnde, rtl::FileSize(FFileName));

    // The borders: each after the first LF at or after an even share.
    std::vector<std::unique_ptr<TStueck>> teile;
    std::int64_t von = kopfEnde;
    for (unsigned j = 0; j < stuecke; ++j) {
        std::int64_t bis = ende;
        if (j + 1 < stuecke) {
            const std::int64_t ziel = kopfEnde + (ende - kopfEnde) * (j + 1) / stuecke;
            bis = std::max(von, ziel);
            char buf[4096];
            bool gefunden = false;
            while (!gefunden && bis < ende) {
                const ssize_t got = ::pread(fd, buf, sizeof buf, std::max(bis - 1, von) );
                if (got <= 0)
                    break;
                const std::int64_t start = std::max(bis - 1, von);
                if (const void *nl = std::memchr(buf, '\n', static_cast<std::size_t>(got))) {
                    bis = start + (static_cast<const char *>(nl) - buf) + 1;
                    gefunden = true;
                } else {
                    bis = start + got + 1;
                }
            }
            if (!gefunden)
                bis = ende;
        }
        auto s = std::make_unique<TStueck>();
        s->Von = von;
        s->Bis = bis;
        teile.push_back(std::move(s));
        von = bis;
    }

    std::vector<std::int64_t> laengste(teile.size(), 0);
    rtl::ParallelFuer(teile.size(), [&](std::size_t j) {
        TStueck &s = *teile[j];
        TStueckZeilen zeilen(fd, FFileName, s.Von, s.Bis);
        s.Zeilen = zeilen.Zaehlen(laengste[j]);
        s.Puffer = std::move(zeilen).Puffer();
    });
    // A piece holds its line whole while it reads it: pieces side by side
    // would each hold one of several very long lines at once. Such a file is
    // read in one piece, where memory follows the longest line alone.
    if (*std::max_element(laengste.begin(), laengste.end()) > static_cast<std::int64_t>(LangeZeile))
        return false;
    std::int64_t slots = 0;
    for (auto &s : teile) {
        s->Basis = slots;
        slots += s->Zeilen;
        s->Laengen.resize(static_cast<std::size_t>(s->Zeilen));
        s->Leser = std::make_unique<TZeilenLeser>(static_cast<std::size_t>(n), FOrdner);
    }
    if (slots > INT32_MAX)
        slots = INT32_MAX;
    // Every array gets a slot for every line, made ready (and its memory
    // touched) on the cores side by side.
    const auto sz = static_cast<std::size_t>(slots);
    auto bereit = [sz](auto &v) { v.resize(sz); };
    rtl::ParallelFuer(2 * D->Kanaele.size() + 1, [&](std::size_t a) {
        if (a == 0)
            bereit(D->Zeiten);
        else if (a % 2 == 1)
            bereit(D->Kanaele[a / 2]->Messwerte);
        else
            bereit(D->Kanaele[a / 2 - 1]->GueltigFlags);
    });
    TSlots ziel{D->Zeiten.data(), {}, {}};
    for (auto &k : D->Kanaele) {
        ziel.w.push_back(k->Messwerte.data());
        ziel.g.push_back(k->GueltigFlags.data());
    }
    for (auto &s : teile)
        s->Zeilen = std::min(s->Zeilen, std::max<std::int64_t>(0, slots - s->Basis));

    std::atomic<bool> halt{false};
    std::vector<std::int64_t> genommen(teile.size(), 0);
    {
        // Following the lines in order, as far as the pieces have got
        // (waiting for them only with warten); true once it is through.
        std::size_t j = 0, b = 0;
        std::int64_t i = 0, row = 0, stand = 0;
        double t0 = 0;
        bool aus = false;
        auto folgen = [&](bool warten) -> bool {
            while (j < teile.size() && !aus) {
                TStueck &s = *teile[j];
                auto bereit = [&](std::int64_t bis, bool ganz) {
                    while ((ganz || bis >= (stand & ~TStueck::Fertig)) && !(stand & TStueck::Fertig)) {
                        if (!warten)
                            return false;
                        s.Stand.wait(stand, std::memory_order_acquire);
                        stand = s.Stand.load(std::memory_order_acquire);
                    }
                    return true;
                };
                for (;; ++i) {
                    if (i >= (stand & ~TStueck::Fertig))
                        stand = s.Stand.load(std::memory_order_acquire);
                    if (!bereit(i, false))
                        return false;
                    if (i >= (stand & ~TStueck::Fertig)) {
                        if (s.Lesefehler)
                            std::rethrow_exception(s.Lesefehler);
                        aus = i < s.Zeilen; // the file became shorter
                        break;
                    }
                    const std::uint16_t l = s.Laengen[static_cast<std::size_t>(i)];
                    if (l != TStueck::Besonders) {
                        ++zeileNr;
                        VorZeile(l, '0');
                    } else {
                        // Kept aside: read only when the piece is done with them.
                        if (!bereit(i, true))
                            return false;
                        const TStueck::TBesondere &x = s.Besondere[b++];
                        if (x.Art == TStueck::sa_zulang) {
                            Stopp(zeileNr + 1, lsg_zulang);
                            aus = true;
                            break;
                        }
                        ++zeileNr;
                        VorZeile(x.Laenge, x.Text.empty() ? '\0' : x.Text[0]);
                        if (x.Art == TStueck::sa_ende) {
                            Stopp(zeileNr, GrundDerZeile(x.Text));
                            aus = true;
                            break;
                        }
                        if (x.Art == TStueck::sa_fehler || x.Art == TStueck::sa_raute) {
                            try {
                                if (x.Art == TStueck::sa_fehler)
                                    std::rethrow_exception(x.Fehler);
                                Raute(x.Text);
                            } catch (const rtl::Exception &e) {
                                Erweitert(e, FFileName, zeileNr, x.Text);
                            }
                            continue;
                        }
                    }
                    // A data row: inside the time window of the first row?
                    const double t = D->Zeiten[static_cast<std::size_t>(s.Basis + row)];
                    if (r == 0)
                        t0 = t;
                    if (t < t0 - 0.01 || t > t0 + 1000) {
                        Stopp(zeileNr, lsg_zeitfenster);
                        aus = true;
                        break;
                    }
                    ++row;
                    ++r;
                }
                genommen[j] = row;
                ++j;
                i = row = stand = 0;
                b = 0;
            }
            return true;
        };

        // This thread reads the first piece and follows it as it goes;
        // threads of their own read the others.
        std::vector<std::jthread> threads;
        struct THalt {
            std::atomic<bool> &h;
            ~THalt() { h = true; }
        } haltAmEnde{halt};
        for (std::size_t k = 1; k < teile.size(); ++k)
            threads.emplace_back([&, t = teile[k].get()] { StueckLesen(fd, FFileName, *t, ziel, halt, {}); });
        std::exception_ptr fehler;
        StueckLesen(fd, FFileName, *teile[0], ziel, halt, [&] {
            if (fehler)
                return;
            try {
                folgen(false);
            } catch (...) {
                fehler = std::current_exception();
                halt = true;
            }
        });
        if (fehler)
            std::rethrow_exception(fehler);
        folgen(true);
    }

    // The rows taken move together, piece after piece.
    std::int64_t basis = 0;
    for (std::size_t j = 0; j < teile.size(); ++j) {
        const TStueck &s = *teile[j];
        const std::int64_t m = genommen[j];
        if (m > 0 && s.Basis != basis) {
            auto schieben = [&](auto &v) {
                std::memmove(v.data() + basis, v.data() + s.Basis, static_cast<std::size_t>(m) * sizeof v[0]);
            };
            schieben(D->Zeiten);
            for (auto &k : D->Kanaele) {
                schieben(k->Messwerte);
                schieben(k->GueltigFlags);
            }
        }
        Annehmen(teile[j]->Leser->A, basis, m);
        basis += m;
    }
    D->Zeiten.resize(static_cast<std::size_t>(r));
    for (auto &k : D->Kanaele) {
        k->Messwerte.resize(static_cast<std::size_t>(r));
        k->GueltigFlags.resize(static_cast<std::size_t>(r));
    }
    return true;
}

void TLeser::Abschluss()
{
    D->ZeilenTexte.resize(static_cast<std::size_t>(r));
    for (auto &[row, text] : FFehlerTexte)
        D->ZeilenTexte[static_cast<std::size_t>(row)] = std::move(text);
    for (auto &k : D->Kanaele)
        k->SetStatsOK(false);
    if (D->VonIdx >= D->BisIdx || D->VonIdx > r - 1 || D->BisIdx > r - 1) {
        D->VonIdx = 0;
        D->BisIdx = static_cast<std::int32_t>(r - 1);
    }

    // The meter's two reserved columns. Removing them moves the last two
    // channels into their slots; when those are named as reserved columns
    // too (a header that is no meter's), they go as well: a saved log must
    // read back with the channels it was saved with, and the writer writes
    // the channels in these slots under their names.
    while (D->Kanaele.size() >= 10 && D->Kanaele[8]->Name() == "Res1" && D->Kanaele[9]->Name() == "Res2") {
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
}

std::unique_ptr<TLogDocument> TLeser::Run(unsigned stuecke)
{
    if (IstVKLDatei(FFileName))
        throw rtl::EInOutError(VKLImportMeldung);

    // Read in pieces, only the header is read from here: a small block will do.
    rtl::TLineReader quelle(FFileName, MaxLogZeile, stuecke <= 1 ? std::size_t{1} << 20 : std::size_t{64} << 10);
    S = quelle.Size();
    std::string_view line;
    if (!quelle.ReadLine(line))
        return nullptr;
    // Where the second line begins: after the header and its line end.
    std::int64_t kopfEnde = static_cast<std::int64_t>(line.size());
    if (kopfEnde < S) {
        const char *nach = line.data() + line.size();
        kopfEnde += nach[0] == '\n' ? 1 : 2;
    }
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

    B = static_cast<std::int64_t>(line.size());
    FReservieren = stuecke <= 1;
    try {
        Kopf(line);
        Kapazitaet(std::max<std::int64_t>(S / 128, 1));
    } catch (const EKeinLog &) {
        throw;
    } catch (const rtl::Exception &e) {
        Erweitert(e, FFileName, 1, line);
    }

    if (stuecke <= 1 || !Nebeneinander(kopfEnde, stuecke)) {
        FReservieren = true;
        Nacheinander(quelle, line);
    }
    StoppPruefen();
    Abschluss();
    return std::move(D);
}

} // namespace

bool IstVKLDatei(const std::string &FileName)
{
    return rtl::UpperCase(rtl::ExtractFileExt(FileName)) == ".VKL";
}

EKeinLog::EKeinLog(const std::string &FileName) : rtl::EInOutError("\"" + FileName + "\" " + TR(wkeinlog)) {}

std::string KeinLogText(const std::string &FileName)
{
    // Only the start is looked at: a file with more than line ends in its
    // first kilobyte is not empty.
    bool leer = true;
    if (std::FILE *f = std::fopen(FileName.c_str(), "rb")) {
        char puffer[1024];
        const std::size_t n = std::fread(puffer, 1, sizeof puffer, f);
        std::fclose(f);
        std::string_view s(puffer, n);
        if (s.substr(0, 3) == "\xEF\xBB\xBF")
            s.remove_prefix(3);
        leer = s.find_first_not_of("\r\n") == std::string_view::npos && n < sizeof puffer;
    }
    return "\"" + FileName + "\" " + TR(leer ? wLeereDatei : wkeinlog);
}

bool IstMehrpunktDatei(const std::string &FileName)
{
    const std::string ext = rtl::UpperCase(rtl::ExtractFileExt(FileName));
    return ext.size() >= 4 && ext[2] == 'P' && ext[3] == 'M';
}

std::unique_ptr<TLogDocument> ReadVOKLog(const std::string &FileName, const TLogDocument *Previous,
                                         const TFortschritt &Fortschritt)
{
    // Small files are read in one piece: threads would cost more than they save.
    const std::int64_t groesse = rtl::FileSize(FileName);
    return ReadVOKLog(FileName, Previous, Fortschritt, groesse < (std::int64_t{1} << 20) ? 1 : rtl::Kerne());
}

std::unique_ptr<TLogDocument> ReadVOKLog(const std::string &FileName, const TLogDocument *Previous,
                                         const TFortschritt &Fortschritt, unsigned Stuecke)
{
    TLeser leser(FileName, Previous, Fortschritt);
    return leser.Run(Stuecke);
}

rtl::TDateTime QuaroDate(std::string_view Datum, std::string_view Zeit)
{
    return Zusammen(DatumWert(Datum), ZeitWert(Zeit));
}

double QuaroToFloat(std::string_view Text)
{
    return QuaroToFloatSchnell(Text);
}

std::string LeseStoppGrundText(TLeseStoppGrund Grund)
{
    switch (Grund) {
    case lsg_leerzeile: return TR(wlsLeerzeile);
    case lsg_einzeichen: return TR(wlsEinZeichen);
    case lsg_raute: return TR(wlsRaute);
    case lsg_keineziffer: return TR(wlsKeineZiffer);
    case lsg_keinkomma: return TR(wlsKeinKomma);
    case lsg_zuwenigfelder: return TR(wlsZuWenigFelder);
    case lsg_zeitfenster: return TR(wlsZeitfenster);
    case lsg_zulang: return TR(wlsZuLang);
    }
    return {};
}

std::string LeseStoppText(TWord Text, const TLeseStopp &Stopp)
{
    std::string m = TR(Text);
    auto ersetze = [&m](std::string_view platz, const std::string &text) {
        const std::size_t p = m.find(platz);
        if (p != std::string::npos)
            m.replace(p, platz.size(), text);
    };
    ersetze("%3", std::to_string(Stopp.ZeilenDanach));
    ersetze("%2", LeseStoppGrundText(Stopp.Grund));
    ersetze("%1", std::to_string(Stopp.Zeile));
    ersetze("%0", Stopp.Datei);
    return m;
}

std::string NiceFloat(double x)
{
    const double a = std::fabs(x);
    const char *fmt = a < 1 ? "%0:0.3f" : a < 10 ? "%0:0.2f" : a < 100 ? "%0:0.1f" : "%0:0.0f";
    return rtl::Format(fmt, {x});
}

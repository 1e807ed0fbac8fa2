#include "logdata/voklogwriteru.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "app/atomicfileu.h"
#include "logdata/hexescape.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"
#include "rtl/puffer.h"

namespace {

inline char *Put2(char *p, unsigned v)
{
    p[0] = static_cast<char>('0' + v / 10 % 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

// Unsigned decimal digits, at least one.
inline char *PutUInt(char *p, std::uint64_t v)
{
    if (v < 10) {
        *p = static_cast<char>('0' + v);
        return p + 1;
    }
    if (v < 100)
        return Put2(p, static_cast<unsigned>(v));
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *p++ = tmp[--n];
    return p;
}

// "dd.mm.yyyy hh:nn:ss,zzz" (23 characters for four-digit years).
char *PutZeit(char *p, rtl::TDateTime t)
{
    int y, mo, d, h, mi, s, ms;
    rtl::DecodeDateTime(t, y, mo, d, h, mi, s, ms);
    p = Put2(p, static_cast<unsigned>(d));
    *p++ = '.';
    p = Put2(p, static_cast<unsigned>(mo));
    *p++ = '.';
    const unsigned yy = static_cast<unsigned>(y < 0 ? 0 : y);
    if (yy < 1000)
        *p++ = '0';
    if (yy < 100)
        *p++ = '0';
    if (yy < 10)
        *p++ = '0';
    p = PutUInt(p, yy);
    *p++ = ' ';
    p = Put2(p, static_cast<unsigned>(h));
    *p++ = ':';
    p = Put2(p, static_cast<unsigned>(mi));
    *p++ = ':';
    p = Put2(p, static_cast<unsigned>(s));
    *p++ = ',';
    *p++ = static_cast<char>('0' + ms / 100 % 10);
    return Put2(p, static_cast<unsigned>(ms % 100));
}

// Writes the collected text to the replacement file in large pieces.
class TZeilenPuffer {
public:
    // The buffer is not zero-filled and starts small, growing with the log
    // up to its full size, so that a small log touches only the memory it
    // writes and costs no large allocation.
    explicit TZeilenPuffer(TAtomicFile &f) : F(f), Buf(std::make_unique_for_overwrite<char[]>(Anfang)), BufSize(Anfang)
    {
    }
    // Room for at least n more bytes at Ptr().
    char *Platz(std::size_t n)
    {
        if (Fill + n <= Groesse + Reserve)
            rtl::PufferWachsen(Buf, BufSize, Fill, Fill + n, Anfang, Groesse + Reserve);
        if (Fill + n > BufSize) {
            Flush();
            if (n > BufSize) {
                Buf = std::make_unique_for_overwrite<char[]>(n);
                BufSize = n;
            }
        }
        return Buf.get() + Fill;
    }
    void Weiter(char *end) { Fill = static_cast<std::size_t>(end - Buf.get()); if (Fill >= Groesse) Flush(); }
    void Put(std::string_view s)
    {
        char *p = Platz(s.size());
        std::memcpy(p, s.data(), s.size());
        Weiter(p + s.size());
    }
    void Flush()
    {
        if (Fill > 0)
            F.Write(Buf.get(), Fill);
        Fill = 0;
    }

private:
    static constexpr std::size_t Groesse = 1 << 20, Reserve = 1 << 12, Anfang = 1 << 14;
    TAtomicFile &F;
    std::unique_ptr<char[]> Buf;
    std::size_t BufSize;
    std::size_t Fill = 0;
};

inline bool IstBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Whether an annotation written as it is, as the first annotation of a row
// or after the "#+" of a further one, reads back as exactly this text: the
// reader splits the row text into fields at ";" and blanks, starts a quoted
// field at a double quote, joins the fields with one blank, trims the result
// and begins a further annotation at every later field that starts with "#+".
bool LiestSichZurueck(std::string_view a)
{
    if (a.empty() || IstBlank(a.front()) || IstBlank(a.back()) || a.front() == '"')
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i];
        if (c == ';')
            return false;
        if (!IstBlank(c))
            continue;
        // A single blank between two fields, and the next field is plain.
        if (c != ' ' || IstBlank(a[i + 1]) || a[i + 1] == '"' ||
            (a[i + 1] == '#' && i + 2 < a.size() && a[i + 2] == '+'))
            return false;
    }
    return true;
}

// An error text or an audio link that does not read back as it is: in double
// quotes, inner quotes doubled. A line feed cannot stand inside a line and
// becomes a blank.
std::string InAnfuehrung(std::string_view a)
{
    std::string r = "\"";
    for (char c : a) {
        if (c == '\n')
            c = ' ';
        r += c;
        if (c == '"')
            r += '"';
    }
    r += '"';
    return r;
}

// The file form of a row's error text. The reader joins the error texts of
// one row with AnhangTrenner, and such a text reads back as it is.
std::string FehlertextDateiform(std::string_view t)
{
    const std::string_view trenner(AnhangTrenner);
    bool gleich = true;
    std::size_t a = 0;
    for (;;) {
        const std::size_t e = t.find(trenner, a);
        const std::string_view teil = t.substr(a, e == std::string_view::npos ? std::string_view::npos : e - a);
        gleich &= !teil.empty() && teil[0] == 'E' && LiestSichZurueck(teil);
        if (e == std::string_view::npos || !gleich)
            break;
        a = e + trenner.size();
    }
    return gleich ? std::string(t) : InAnfuehrung(t);
}

} // namespace

std::string KommentarDateiform(const TDispKommentar &K)
{
    if (K.Geloescht())
        return {};
    // A plain text keeps its kind: as it is when it reads back so, else in
    // double quotes (one field that the reader takes as the text). Either
    // needs a text that a log row can hold as a plain text: one line, not
    // empty, without blanks at its ends and not taken for another form by
    // its first character.
    if (K.Klartext && K.Zeilen.size() == 1) {
        const std::string &z = K.Zeilen[0];
        if (!z.empty() && !IstBlank(z.front()) && !IstBlank(z.back()) && z.find('\n') == std::string::npos &&
            std::string_view("EA#cC").find(z.front()) == std::string_view::npos)
            return LiestSichZurueck(z) ? z : InAnfuehrung(z);
    }
    // Every comment, and a plain text that no row could hold as one (only a
    // program makes such a record), in the hex form of its lines.
    return EncodeComment(KommentarText(K.Zeilen));
}

std::string AnmerkungDateiform(std::string_view Text)
{
    return LiestSichZurueck(Text) ? std::string(Text) : InAnfuehrung(Text);
}

void AnhangAnfuegen(std::string &Anhang, std::string_view Dateiform)
{
    if (Dateiform.empty())
        return;
    if (!Anhang.empty()) {
        Anhang += AnhangTrenner;
        // A quoted form after "#+" needs a blank to begin a field of its own.
        if (Dateiform.front() == '"')
            Anhang += ' ';
    }
    Anhang += Dateiform;
}

std::size_t FormatLogWert(float v, char *buf)
{
    static const double scale[4] = {1000, 100, 10, 1};
    const double d = v;
    if (std::isnan(d))
        return FormatLogWert(std::numeric_limits<float>::infinity(), buf);
    int decimals;
    if (d < 10)
        decimals = 3;
    else if (d < 100)
        decimals = 2;
    else if (d < 1000)
        decimals = 1;
    else
        decimals = 0;
    // A float times a power of ten up to 1000 is exact in double, so rounding
    // here is rounding of the decimal value, halves away from zero.
    const double a = std::fabs(d);
    if (std::isfinite(d) && a < 1e9) {
        double scaled = std::round(a * scale[3 - decimals]);
        // A value that rounds up to the next pattern's range (9,9996 to
        // 10,000) is written with that pattern (10,00), as its reading back
        // is written: a second save gives the same bytes. The next pattern
        // rounds it to the same border.
        if (decimals > 0 && !std::signbit(d) && scaled >= 10000) {
            --decimals;
            scaled = std::round(a * scale[3 - decimals]);
        }
        const auto n = static_cast<std::uint64_t>(scaled);
        if (n != 0 || !std::signbit(d)) {
            char *p = buf;
            if (std::signbit(d))
                *p++ = '-';
            // Constant divisors per pattern, so that no division instruction is needed.
            std::uint64_t ganz, frac;
            switch (decimals) {
            case 3: ganz = n / 1000; frac = n % 1000; break;
            case 2: ganz = n / 100; frac = n % 100; break;
            case 1: ganz = n / 10; frac = n % 10; break;
            default: ganz = n; frac = 0; break;
            }
            p = PutUInt(p, ganz);
            if (decimals > 0) {
                *p++ = ',';
                for (int i = decimals - 1; i >= 0; --i) {
                    p[i] = static_cast<char>('0' + frac % 10);
                    frac /= 10;
                }
                p += decimals;
            }
            return static_cast<std::size_t>(p - buf);
        }
    }
    if (std::isinf(d)) {
        // No float holds a value beyond the float range; it is written as
        // the whole number 10^39 of its sign, which reads back as the same
        // infinity: an invalid sample.
        static const char eins39[] = "1000000000000000000000000000000000000000";
        char *p = buf;
        if (d < 0)
            *p++ = '-';
        std::memcpy(p, eins39, sizeof eins39 - 1);
        p += sizeof eins39 - 1;
        if (d < 0) {
            std::memcpy(p, ",000", 4);
            p += 4;
        }
        return static_cast<std::size_t>(p - buf);
    }
    // Huge values and negative values that round to zero: the pattern
    // formatter's own answer.
    static const char *const patterns[4] = {"0000", "000.0", "00.00", "0.000"};
    const std::string s = rtl::FormatFloat(patterns[decimals], d, ',');
    const std::size_t len = s.size() < 63 ? s.size() : 63;
    std::memcpy(buf, s.data(), len);
    return len;
}

std::size_t FormatUngueltigerWert(float v, char *buf)
{
    const float inf = std::numeric_limits<float>::infinity();
    return FormatLogWert(std::signbit(v) && !std::isnan(v) ? -inf : inf, buf);
}

std::string LogWertText(float v)
{
    char buf[64];
    return std::string(buf, FormatLogWert(v, buf));
}

std::string LogZeitText(rtl::TDateTime t)
{
    char buf[40];
    return std::string(buf, static_cast<std::size_t>(PutZeit(buf, t) - buf));
}

void WriteVOKLog(const std::string &FileName, const std::vector<std::unique_ptr<TKanal>> &Kanaele,
                 const rtl::TGrossVektor<rtl::TDateTime> &Zeiten, const std::vector<std::string> &Anhaenge,
                 const TZeilenTexte &ZeilenTexte, bool Spitzenwerte, std::int32_t Von,
                 std::int32_t Bis, const std::string &Titel, const TFortschritt &Fortschritt)
{
    const std::size_t rows = Zeiten.size();
    if (rows == 0)
        throw rtl::EInOutError("No measurement data to save");
    if (Anhaenge.size() != rows || ZeilenTexte.size() != rows)
        throw rtl::EInOutError("Measurement metadata length mismatch");
    for (const auto &k : Kanaele)
        if (k->Messwerte.size() != rows || k->GueltigFlags.size() != rows)
            throw rtl::EInOutError("Channel length mismatch");

    TAtomicFile file(FileName);
    TZeilenPuffer out(file);

    // Header.
    std::string line;
    for (const auto &k : Kanaele)
        line += k->Einheit();
    line += Spitzenwerte ? "p" : "r";
    line += " Date;";
    for (const auto &k : Kanaele) {
        line += '"';
        for (char c : k->RawName()) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += "\";";
    }
    line += "User\r\n";
    out.Put(line);

    const std::size_t nk = Kanaele.size();
    std::vector<const float *> werte(nk);
    std::vector<const std::uint8_t *> flags(nk);
    for (std::size_t c = 0; c < nk; ++c) {
        werte[c] = Kanaele[c]->Messwerte.data();
        flags[c] = Kanaele[c]->GueltigFlags.data();
    }
    const std::int64_t n = static_cast<std::int64_t>(rows);

    for (std::size_t r = 0; r < rows; ++r) {
        // Time stamp and values: at most 24 + 64 per value bytes.
        char *p = out.Platz(32 + 64 * nk);
        p = PutZeit(p, Zeiten[r]);
        *p++ = ';';
        const std::string &zt = ZeilenTexte[r];
        const std::string &anh = Anhaenge[r];
        // An error row is invalid as a whole and keeps its values; in any
        // other row an invalid sample (or one that is no finite number) is
        // written in the form that reads back as exactly that sample invalid.
        const bool fehlerzeile = !zt.empty();
        for (std::size_t c = 0; c < nk; ++c) {
            const float v = werte[c][r];
            if (!fehlerzeile && (flags[c][r] != 0 || !std::isfinite(v)))
                p += FormatUngueltigerWert(v, p);
            else
                p += FormatLogWert(v, p);
            *p++ = ';';
        }
        out.Weiter(p);
        if (!fehlerzeile && anh.empty()) {
            char *q = out.Platz(2);
            q[0] = '\r';
            q[1] = '\n';
            out.Weiter(q + 2);
        } else {
            std::string zeile = fehlerzeile ? FehlertextDateiform(zt) : std::string();
            AnhangAnfuegen(zeile, anh);
            zeile += "\r\n";
            out.Put(zeile);
        }
        if (Fortschritt && r % 5000 == 4999)
            Fortschritt(static_cast<std::int64_t>(r), n);
    }

    for (std::size_t c = 0; c < nk; ++c)
        out.Put("#C" + std::to_string(c) + " " + Kanaele[c]->AsString() + "\r\n");
    out.Put("#R" + std::to_string(Von) + " " + std::to_string(Bis) + "\r\n");
    out.Put("#T" + Titel + "\r\n");
    out.Flush();
    file.Commit();
}

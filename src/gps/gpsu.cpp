#include "gps/gpsu.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/atomicfileu.h"
#include "logdata/kanalu.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"
#include "rtl/strutils.h"

namespace {

// ---- reading --------------------------------------------------------------

// Whether the text declares a document type before its root element. The
// prolog may hold only a byte order mark, blanks, processing instructions
// and comments; any other "<!" there (DOCTYPE, ENTITY, ...) counts. NUL
// bytes are passed over, so that the markup of UTF-16 and UTF-32 texts is
// seen as well. Costs no more than the prolog's length.
bool HatDokumenttyp(std::string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    // The next character that is not NUL, from position i on.
    auto naechstes = [&](std::size_t &j) -> char {
        while (j < n && s[j] == '\0')
            ++j;
        return j < n ? s[j] : '\0';
    };
    // Moves i past the next occurrence of the end mark ("?>" or "-->").
    auto ueberspringe = [&](std::string_view ende) {
        char vorher[2] = {'\0', '\0'}; // the two characters before c
        while (i < n) {
            const char c = s[i++];
            if (c == '\0')
                continue;
            if (c == ende.back() && vorher[1] == ende[ende.size() - 2] && (ende.size() < 3 || vorher[0] == ende[0]))
                return;
            vorher[0] = vorher[1];
            vorher[1] = c;
        }
    };
    while (i < n) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        const char c = naechstes(j);
        if (c == '?') {
            i = j + 1;
            ueberspringe("?>");
        } else if (c == '!') {
            std::size_t k = j + 1;
            if (naechstes(k) != '-')
                return true;
            ++k;
            if (naechstes(k) != '-')
                return true;
            i = k + 1;
            ueberspringe("-->");
        } else {
            return false; // the root element begins
        }
    }
    return false;
}

// The text content of an element: all its character data, nested included.
std::string TextContent(pugi::xml_node e)
{
    std::string r;
    for (pugi::xml_node c = e.first_child(); c;) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            r += c.value();
        if (c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c != e && !c.next_sibling())
            c = c.parent();
        if (c == e)
            break;
        c = c.next_sibling();
    }
    return r;
}

// Reads one wpt or trkpt into the store.
void FixLesen(TPosDaten &P, pugi::xml_node Fix, bool Wegpunkt, const std::string &Herkunft)
{
    const pugi::xml_node zeit = Fix.child("time");
    if (!zeit)
        throw rtl::EInOutError(Herkunft + ": a " + Fix.name() + " without a \"time\" element");
    const pugi::xml_attribute lon = Fix.attribute("lon");
    const pugi::xml_attribute lat = Fix.attribute("lat");
    if (!lat || !lon)
        throw rtl::EInOutError(Herkunft + ": a " + Fix.name() + " without a \"" + (lat ? "lon" : "lat") +
                               "\" attribute");
    const rtl::TDateTime t = XMLDateToDateTime(TextContent(zeit));
    const double x = StoFl(lon.value());
    const double y = StoFl(lat.value());
    if (!Koordinaten(y, x))
        return;
    if (Wegpunkt)
        P.AddPosWPT(y, x, t);
    else
        P.AddPos(y, x, t);
}

void GPXLesen(TPosDaten &P, char *Text, std::size_t Laenge, const std::string &Herkunft)
{
    if (HatDokumenttyp(std::string_view(Text, Laenge)))
        throw rtl::EInOutError(Herkunft +
                               ": the file declares a document type (DTD or entities); such GPX files are not read");
    pugi::xml_document doc;
    // Without parse_doctype: a document type declaration would only be
    // skipped, and no entity is ever expanded.
    const pugi::xml_parse_result r = doc.load_buffer_inplace(Text, Laenge, pugi::parse_default, pugi::encoding_auto);
    if (!r)
        throw rtl::EInOutError(Herkunft + ": " + r.description() + " at byte " + std::to_string(r.offset));
    P.Wegpunkte.clear();
    for (pugi::xml_node k = doc.document_element().first_child(); k; k = k.next_sibling()) {
        if (k.type() != pugi::node_element)
            continue;
        if (std::strcmp(k.name(), "wpt") == 0)
            FixLesen(P, k, true, Herkunft);
        // Only the first segment of each track.
        for (pugi::xml_node p = k.child("trkseg").child("trkpt"); p; p = p.next_sibling("trkpt"))
            FixLesen(P, p, false, Herkunft);
    }
}

// ---- interpolation ------------------------------------------------------------

// The interpolation of K value sets over the same abscissae at once (the
// latitudes and longitudes of a track): the terms of the abscissae are
// computed once, and each value set goes through the same operations as it
// would alone.
template <std::size_t K>
using TWerte = std::array<double, K>;

// The parabola through (0, 0), (x1, y1), (x2, y2) at x.
template <std::size_t K>
TWerte<K> ParabelN(double x1, const TWerte<K> &y1, double x2, const TWerte<K> &y2, double x)
{
    TWerte<K> r;
    const double d = x1 * x2 * x2 - x1 * x1 * x2;
    if (std::fabs(d) < 1e-40) {
        for (std::size_t k = 0; k < K; ++k)
            r[k] = (y1[k] + y2[k]) / 2;
        return r;
    }
    const double a = x * x1 * x1 - x * x * x1;
    const double b = x * x * x2 - x * x2 * x2;
    for (std::size_t k = 0; k < K; ++k)
        r[k] = -(a * y2[k] + b * y1[k]) / d;
    return r;
}

// The parabola through three points at x.
template <std::size_t K>
TWerte<K> Parabel3N(double x1, const TWerte<K> &y1, double x2, const TWerte<K> &y2, double x3, const TWerte<K> &y3,
                    double x)
{
    TWerte<K> d1, d3;
    for (std::size_t k = 0; k < K; ++k) {
        d1[k] = y1[k] - y2[k];
        d3[k] = y3[k] - y2[k];
    }
    TWerte<K> r = ParabelN<K>(x1 - x2, d1, x3 - x2, d3, x - x2);
    for (std::size_t k = 0; k < K; ++k)
        r[k] += y2[k];
    return r;
}

template <std::size_t K>
TWerte<K> Interpolate5N(const std::array<double, 5> &X, const std::array<TWerte<K>, 5> &Y, double x)
{
    const double lo = X[0] - (X[1] - X[0]);
    const double hi = X[4] + (X[4] - X[3]);
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    TWerte<K> r;
    if (x < X[0]) {
        for (std::size_t k = 0; k < K; ++k)
            r[k] = Y[0][k] + (x - X[0]) * (Y[1][k] - Y[0][k]) / (X[1] - X[0]);
        return r;
    }
    if (x > X[4]) {
        for (std::size_t k = 0; k < K; ++k)
            r[k] = Y[4][k] + (x - X[4]) * (Y[4][k] - Y[3][k]) / (X[4] - X[3]);
        return r;
    }
    const TWerte<K> a = Parabel3N<K>(X[0], Y[0], X[1], Y[1], X[2], Y[2], x);
    const TWerte<K> b = Parabel3N<K>(X[1], Y[1], X[2], Y[2], X[3], Y[3], x);
    const TWerte<K> c = Parabel3N<K>(X[2], Y[2], X[3], Y[3], X[4], Y[4], x);
    return Parabel3N<K>(X[1], a, X[2], b, X[3], c, x);
}

// ---- number text ----------------------------------------------------------------

constexpr std::uint64_t Zehnerpotenz[19] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull};

// The 15 significant digits of |v| for 1e-4 <= |v| < 1e15, rounded exactly
// (halves to even, as the general float-to-text form rounds): N with
// 1e14 <= N < 1e15 and |v| ~ N * 10^(e - 14). The value is m * 2^q with an
// integer m below 2^53, so N is the quotient of m * 10^(14 - e) by 2^-q:
// at most 2^113, exact in 128 bits.
bool Ziffern15(double v, std::uint64_t &N, int &e)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF)
        return false;
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int q = biased - 1075; // |v| = m * 2^q
    if (q >= 0 || q < -120)
        return false;
    const unsigned s = static_cast<unsigned>(-q);
    // 2^(q+52) <= |v| < 2^(q+53): the decimal exponent is this or one more.
    e = ((q + 52) * 78913) >> 18; // floor((q + 52) * log10(2))
    for (int versuch = 0; versuch < 2; ++versuch) {
        const int k = 14 - e;
        if (k < 0 || k > 18)
            return false;
        const unsigned __int128 p = static_cast<unsigned __int128>(m) * Zehnerpotenz[k];
        std::uint64_t n = static_cast<std::uint64_t>(p >> s);
        if (n >= Zehnerpotenz[15]) {
            ++e;
            continue;
        }
        if (n < Zehnerpotenz[14])
            return false;
        const unsigned __int128 rest = p & ((static_cast<unsigned __int128>(1) << s) - 1);
        const unsigned __int128 halb = static_cast<unsigned __int128>(1) << (s - 1);
        if (rest > halb || (rest == halb && (n & 1)))
            ++n;
        if (n == Zehnerpotenz[15]) {
            n = Zehnerpotenz[14];
            ++e;
        }
        N = n;
        return true;
    }
    return false;
}

// The digits of n (below 1e16) as 16 characters, leading zeros included.
void Ziffern16(std::uint64_t n, char *z)
{
    static constexpr char paare[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    auto acht = [&](std::uint32_t x, char *d) {
        for (int k = 6; k >= 0; k -= 2) {
            std::memcpy(d + k, paare + 2 * (x % 100), 2);
            x /= 100;
        }
    };
    acht(static_cast<std::uint32_t>(n / 100000000), z);
    acht(static_cast<std::uint32_t>(n % 100000000), z + 8);
}

// DtoS for the magnitudes the general form writes with an exponent: its
// digits, written out.
std::size_t DtoSAusExponent(double Value, char *Out)
{
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    const char *e = std::find(buf, res.ptr, 'e');
    if (e == res.ptr) {
        const auto len = static_cast<std::size_t>(res.ptr - buf);
        std::memcpy(Out, buf, len);
        return len;
    }
    int exp = 0;
    std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exp);
    char ziffern[20];
    int nz = 0;
    const char *p = buf;
    std::size_t len = 0;
    if (*p == '-') {
        Out[len++] = '-';
        ++p;
    }
    for (; p < e; ++p)
        if (*p != '.')
            ziffern[nz++] = *p;
    const int ganz = exp + 1; // digits before the decimal point
    if (ganz <= 0) {
        Out[len++] = '0';
        Out[len++] = '.';
        for (int k = 0; k < -ganz; ++k)
            Out[len++] = '0';
        for (int k = 0; k < nz; ++k)
            Out[len++] = ziffern[k];
    } else {
        for (int k = 0; k < std::max(ganz, nz); ++k) {
            if (k == ganz)
                Out[len++] = '.';
            Out[len++] = k < nz ? ziffern[k] : '0';
        }
    }
    return len;
}

// ---- KML --------------------------------------------------------------------

// Text that XML 1.0 can hold: valid UTF-8 stays, every byte that does not
// begin a valid sequence becomes U+FFFD, control characters other than tab,
// line feed and carriage return are dropped (also U+FFFE and U+FFFF).
std::string XMLText(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                r += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        bool gut = len > 0 && i + len <= n;
        for (std::size_t k = 1; gut && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                gut = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (gut) {
            const unsigned kleinste = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            gut = cp >= kleinste && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!gut) {
            r += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (cp != 0xFFFE && cp != 0xFFFF)
            r.append(s.data() + i, len);
        i += len;
    }
    return r;
}

class TStringWriter : public pugi::xml_writer {
public:
    std::string Text;
    void write(const void *data, std::size_t size) override { Text.append(static_cast<const char *>(data), size); }
};

class TAtomicWriter : public pugi::xml_writer {
public:
    explicit TAtomicWriter(TAtomicFile &F) : FDatei(F) {}
    void write(const void *data, std::size_t size) override { FDatei.Write(data, size); }

private:
    TAtomicFile &FDatei;
};

void Speichern(const pugi::xml_document &Doc, pugi::xml_writer &W)
{
    Doc.save(W, "  ", pugi::format_indent, pugi::encoding_utf8);
}

} // namespace

// ---- TPosDaten ------------------------------------------------------------------

struct TPosDaten::TKML {
    pugi::xml_document Doc;
    pugi::xml_node Document;
};

TPosDaten::TPosDaten(const std::string &Name) : MinZeit(rtl::Now() + 1000), FKML(std::make_unique<TKML>())
{
    pugi::xml_node decl = FKML->Doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node kml = FKML->Doc.append_child("kml");
    kml.append_attribute("xmlns") = "http://www.opengis.net/kml/2.2";
    FKML->Document = kml.append_child("Document");
    FKML->Document.append_child("name").text() = XMLText(Name).c_str();
}

TPosDaten::~TPosDaten() = default;

void TPosDaten::ReadFromGPX(const std::string &FileName)
{
    std::string text = rtl::ReadFileBytes(FileName);
    GPXLesen(*this, text.data(), text.size(), FileName);
}

void TPosDaten::ReadFromGPXText(std::string_view Text, const std::string &Herkunft)
{
    std::string kopie(Text);
    GPXLesen(*this, kopie.data(), kopie.size(), Herkunft);
}

namespace {
void Erweitern(TPosDaten &P, double Lat, double Lon, rtl::TDateTime Time)
{
    P.MinLat = std::min(P.MinLat, Lat);
    P.MaxLat = std::max(P.MaxLat, Lat);
    P.MinLon = std::min(P.MinLon, Lon);
    P.MaxLon = std::max(P.MaxLon, Lon);
    P.MinZeit = std::min(P.MinZeit, Time);
    P.MaxZeit = std::max(P.MaxZeit, Time);
}
} // namespace

void TPosDaten::AddPos(double Lat, double Lon, rtl::TDateTime Time)
{
    Track.push_back({Lat, Lon, Time});
    Erweitern(*this, Lat, Lon, Time);
}

void TPosDaten::AddPosWPT(double Lat, double Lon, rtl::TDateTime Time)
{
    Wegpunkte.push_back({Lat, Lon, Time});
    Erweitern(*this, Lat, Lon, Time);
}

int TPosDaten::GbyDate(int First, int Last, rtl::TDateTime Time) const
{
    int a = First, b = Last;
    while (a < b) {
        const int m = a + (b - a) / 2;
        if (m == a || m == b)
            break;
        if (Time < Track[static_cast<std::size_t>(m)].time)
            b = m;
        else
            a = m;
    }
    return a;
}

void TPosDaten::GetPosByTime(double &Lat, double &Lon, rtl::TDateTime Time) const
{
    const int n = static_cast<int>(Track.size());
    PosBeiIndex(Lat, Lon, Time, n >= 2 ? GbyDate(0, n - 1, Time) : 0);
}

int TPosDaten::IndexAb(int &Hinweis, rtl::TDateTime Time) const
{
    const int last = static_cast<int>(Track.size()) - 1;
    if (last < 1)
        return 0;
    if (Time < Track[0].time)
        return 0;
    if (Time >= Track[static_cast<std::size_t>(last)].time)
        return last - 1;
    // Inside the track: the i with time[i] <= Time < time[i+1], from the
    // previous answer on in a few steps, else by GbyDate.
    int h = Hinweis;
    if (h >= 0 && h < last && Track[static_cast<std::size_t>(h)].time <= Time) {
        for (int schritt = 0; schritt < 8 && h < last; ++schritt, ++h)
            if (Time < Track[static_cast<std::size_t>(h) + 1].time)
                return Hinweis = h;
    }
    return Hinweis = GbyDate(0, last, Time);
}

void TPosDaten::PosBeiIndex(double &Lat, double &Lon, rtl::TDateTime Time, int b) const
{
    const int n = static_cast<int>(Track.size());
    if (n == 0) {
        Lat = Lon = 0;
        return;
    }
    if (n == 1) {
        Lat = Track[0].lat;
        Lon = Track[0].lon;
        return;
    }
    const int last = n - 1;
    if (n < 5) {
        // Linear between the fixes around Time, at most one interval beyond the ends.
        double x = Time;
        const double lo = Track[0].time - (Track[1].time - Track[0].time);
        const double hi = Track[last].time + (Track[last].time - Track[last - 1].time);
        if (x < lo)
            x = lo;
        if (x > hi)
            x = hi;
        const TGeoPos &p = Track[static_cast<std::size_t>(b)];
        const TGeoPos &q = Track[static_cast<std::size_t>(b + 1)];
        const double dx = q.time - p.time;
        if (dx == 0) {
            Lat = (p.lat + q.lat) / 2;
            Lon = (p.lon + q.lon) / 2;
        } else {
            const double f = (x - p.time) / dx;
            Lat = p.lat + f * (q.lat - p.lat);
            Lon = p.lon + f * (q.lon - p.lon);
        }
        return;
    }
    b = std::max(b, 2);
    if (b + 2 >= last)
        b = last - 2;
    std::array<double, 5> x{};
    std::array<TWerte<2>, 5> y{};
    for (std::size_t k = 0; k < 5; ++k) {
        const TGeoPos &g = Track[static_cast<std::size_t>(b - 2) + k];
        x[k] = g.time;
        y[k] = {g.lat, g.lon};
    }
    const TWerte<2> r = Interpolate5N<2>(x, y, Time);
    Lat = r[0];
    Lon = r[1];
}

void TPosDaten::AddKanal(const TKanal &Kanal, std::uint32_t Farbe, std::span<const rtl::TDateTime> Zeiten,
                         std::int64_t LastIndex, TWertAuswahl WertAuswahl, double Zeitverschiebung,
                         double Zeitschritt, double Skalierung)
{
    const std::string hex = rtl::IntToHex(Farbe & 0xFFFFFF, 6);
    const std::string stil = "Stil" + hex;
    pugi::xml_node style = FKML->Document.append_child("Style");
    style.append_attribute("id") = stil.c_str();
    pugi::xml_node line = style.append_child("LineStyle");
    line.append_child("color").text() = ("FF" + hex).c_str();
    line.append_child("width").text() = "1";
    style.append_child("PolyStyle").append_child("color").text() = ("80" + hex).c_str();

    const std::string url = "#" + stil;
    const std::string name = XMLText(Kanal.Name());
    // A new Placemark of the channel; answers its coordinates element.
    auto placemark = [&]() {
        pugi::xml_node pm = FKML->Document.append_child("Placemark");
        pm.append_child("styleUrl").text() = url.c_str();
        pm.append_child("name").text() = name.c_str();
        pugi::xml_node ls = pm.append_child("LineString");
        ls.append_child("extrude").text() = "1";
        ls.append_child("tessellate").text() = "1";
        ls.append_child("altitudeMode").text() = "relativeToGround";
        return ls.append_child("coordinates");
    };
    pugi::xml_node coords = placemark();

    std::int64_t last = std::min<std::int64_t>(LastIndex, Kanal.Anz() - 1);
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(Zeiten.size()) - 1);

    // The points of the current placemark, one per line.
    std::vector<char> text(static_cast<std::size_t>(std::clamp<std::int64_t>(last + 1, 1, KMLPunkteJePlacemark)) * 52);
    std::size_t fuellung = 0;
    std::size_t punkte = 0;
    bool voll = false; // the current placemark holds its 31999 points
    auto schreibe = [&]() {
        if (fuellung > 0)
            coords.text().set(text.data(), fuellung);
        fuellung = 0;
    };
    constexpr std::size_t TupelMax = 3 * DtoSMax + 3;

    // The points' moments mostly grow, so in a track in time order the
    // fixes around a point are found from those of the point before.
    const bool geordnet = std::is_sorted(Track.begin(), Track.end(),
                                         [](const TGeoPos &a, const TGeoPos &b) { return a.time < b.time; });
    const int letzterFix = static_cast<int>(Track.size()) - 1;
    int hinweis = 0;
    if (last >= 0) {
        const double t0 = Zeiten[0];
        // The boundary after k steps is t0 + k * step (not a running sum, so
        // that it does not drift over a million steps).
        double schritte = 0;
        double grenze = t0;
        double maxW = 0, minW = 0, summe = 0;
        std::int64_t anzahl = 0;
        rtl::TDateTime maxT = t0, minT = t0;
        for (std::int64_t i = 0; i <= last; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            if (Kanal.GueltigFlags[ui] != 0)
                continue;
            const double v = Kanal.Messwerte[ui];
            const rtl::TDateTime t = Zeiten[ui];
            // The first valid sample of a step opens its maximum and minimum,
            // so that steps of values at or below 0 keep their own maximum
            // and its time.
            if (anzahl == 0 || v > maxW) {
                maxW = v;
                maxT = t;
            }
            if (anzahl == 0 || v < minW) {
                minW = v;
                minT = t;
            }
            summe += v;
            ++anzahl;
            if (t < grenze)
                continue;
            double wert, zeit;
            switch (WertAuswahl) {
            case wa_min:
                wert = minW;
                zeit = minT;
                break;
            case wa_avg:
                wert = summe / static_cast<double>(anzahl);
                zeit = t - Zeitschritt / 2;
                break;
            default:
                wert = maxW;
                zeit = maxT;
                break;
            }
            double lat, lon;
            const rtl::TDateTime gps = zeit - Zeitverschiebung;
            PosBeiIndex(lat, lon, gps, geordnet ? IndexAb(hinweis, gps) : GbyDate(0, letzterFix, gps));
            if (voll) {
                coords = placemark();
                voll = false;
            }
            if (text.size() - fuellung < TupelMax)
                text.resize(std::max(2 * text.size(), fuellung + TupelMax));
            char *p = text.data() + fuellung;
            std::size_t len = DtoS(lon, p);
            p[len++] = ',';
            len += DtoS(lat, p + len);
            p[len++] = ',';
            // The height is the value's magnitude, as the graph draws it: an
            // axis channel's negative values would put the wall under ground.
            len += DtoS(std::fabs(wert) * Skalierung, p + len);
            p[len++] = '\n';
            fuellung += len;
            if (++punkte == KMLPunkteJePlacemark) {
                schreibe();
                punkte = 0;
                voll = true;
            }
            schritte += 1;
            grenze = t0 + schritte * Zeitschritt;
            summe = 0;
            anzahl = 0;
        }
    }
    schreibe();
}

void TPosDaten::Kommentar(const std::string &Text, rtl::TDateTime Time, double Zeitverschiebung)
{
    double lat, lon;
    GetPosByTime(lat, lon, Time - Zeitverschiebung);
    pugi::xml_node pm = FKML->Document.append_child("Placemark");
    pm.append_child("name").text() = XMLText(Text).c_str();
    const std::string c = DtoS(lon) + "," + DtoS(lat);
    pm.append_child("Point").append_child("coordinates").text() = c.c_str();
}

std::string TPosDaten::KMLText() const
{
    TStringWriter w;
    Speichern(FKML->Doc, w);
    return std::move(w.Text);
}

void TPosDaten::WriteKML(const std::string &FileName) const
{
    TAtomicFile f(FileName);
    TAtomicWriter w(f);
    Speichern(FKML->Doc, w);
    f.Commit();
}

// ---- conversions and interpolation -------------------------------------------------

rtl::TDateTime XMLDateToDateTime(std::string_view Text)
{
    const std::string s = rtl::Trim(Text);
    if (s.empty())
        return 0;
    try {
        int f[6];
        std::size_t pos = 0;
        for (int k = 0; k < 6; ++k) {
            if (k > 0) {
                if (pos >= s.size())
                    throw rtl::EConvertError("fewer than six numbers");
                ++pos; // the separator
            }
            const std::size_t start = pos;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
                ++pos;
            const std::int64_t v = rtl::StrToInt(std::string_view(s).substr(start, pos - start));
            if (v < 0 || v > 65535)
                throw rtl::ERangeError();
            f[k] = static_cast<int>(v);
        }
        return rtl::EncodeDate(f[0], f[1], f[2]) + rtl::EncodeTime(f[3], f[4], f[5], 0);
    } catch (const rtl::Exception &e) {
        throw rtl::EConvertError("XMLDateToDateTime: " + e.Message() + "\r\n" + std::string(Text));
    }
}

double StoFl(std::string_view Text)
{
    // The whole text is the number, as a number reader takes it: sign,
    // digits, one decimal point (or comma), an exponent. Nothing in it is
    // skipped or stands for something else, so "1e20" is never 1.20.
    std::string s = rtl::Trim(Text);
    if (s.find('.') == std::string::npos)
        if (const std::size_t komma = s.find(','); komma != std::string::npos)
            s[komma] = '.';
    double v;
    if (!rtl::TryStrToFloat(s, v, '.'))
        return std::nan("");
    return v;
}

bool Koordinaten(double Lat, double Lon)
{
    return std::fabs(Lat) <= 90 && std::fabs(Lon) <= 180; // false for NaN too
}

double Interpolate(double x1, double y1, double x2, double y2, double x)
{
    return ParabelN<1>(x1, {y1}, x2, {y2}, x)[0];
}

double Interpolate3(double x1, double y1, double x2, double y2, double x3, double y3, double x)
{
    return Parabel3N<1>(x1, {y1}, x2, {y2}, x3, {y3}, x)[0];
}

double Interpolate5(const std::array<double, 5> &X, const std::array<double, 5> &Y, double x)
{
    return Interpolate5N<1>(X, {{{Y[0]}, {Y[1]}, {Y[2]}, {Y[3]}, {Y[4]}}}, x)[0];
}

std::size_t DtoS(double Value, char *Out)
{
    if (!std::isfinite(Value) || Value == 0) {
        Out[0] = '0';
        return 1;
    }
    std::uint64_t n;
    int e10;
    const double betrag = std::fabs(Value);
    if (!(betrag >= 1e-4 && betrag < 1e15 && Ziffern15(Value, n, e10)))
        return DtoSAusExponent(Value, Out);
    char z16[16];
    Ziffern16(n, z16);
    const char *z = z16 + 1; // the 15 digits
    std::size_t nz = 15;
    while (nz > 1 && z[nz - 1] == '0')
        --nz;
    std::size_t len = 0;
    if (Value < 0)
        Out[len++] = '-';
    if (e10 < 0) {
        Out[len++] = '0';
        Out[len++] = '.';
        for (int k = 0; k < -e10 - 1; ++k)
            Out[len++] = '0';
        std::memcpy(Out + len, z, nz);
        return len + nz;
    }
    if (e10 == 15) { // rounded up to 1e15
        std::memcpy(Out + len, "1000000000000000", 16);
        return len + 16;
    }
    const auto ganz = static_cast<std::size_t>(e10 + 1);
    std::memcpy(Out + len, z, ganz);
    len += ganz;
    if (nz > ganz) {
        Out[len++] = '.';
        std::memcpy(Out + len, z + ganz, nz - ganz);
        len += nz - ganz;
    }
    return len;
}

std::string DtoS(double Value)
{
    char buf[DtoSMax];
    return std::string(buf, DtoS(Value, buf));
}

#include "gps/gpsu.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/atomicfileu.h"
#include "logdata/kanalu.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/numfmt.h"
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
    // Moves i past the next occurrence of the (ASCII) end mark.
    auto ueberspringe = [&](std::string_view ende) {
        std::size_t passend = 0;
        while (i < n && passend < ende.size()) {
            const char c = s[i++];
            if (c == '\0')
                continue;
            passend = c == ende[passend] ? passend + 1 : (c == ende[0] ? 1 : 0);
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
    if (std::isnan(x) || std::isnan(y))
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
    int b = GbyDate(0, last, Time);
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
    std::array<double, 5> x{}, lat{}, lon{};
    for (std::size_t k = 0; k < 5; ++k) {
        const TGeoPos &g = Track[static_cast<std::size_t>(b - 2) + k];
        x[k] = g.time;
        lat[k] = g.lat;
        lon[k] = g.lon;
    }
    Lat = Interpolate5(x, lat, Time);
    Lon = Interpolate5(x, lon, Time);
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

    std::string text;
    text.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(last + 1, 0, KMLPunkteJePlacemark)) * 52);
    std::size_t punkte = 0;
    bool voll = false; // the current placemark holds its 31999 points
    auto schreibe = [&]() {
        if (!text.empty())
            coords.text().set(text.data(), text.size());
        text.clear();
    };

    if (last >= 0) {
        const double t0 = Zeiten[0];
        // The boundary after k steps is t0 + k * step (not a running sum, so
        // that it does not drift over a million steps).
        double schritte = 0;
        double grenze = t0;
        double maxW = 0, minW = 0, summe = 0;
        std::int64_t anzahl = 0;
        rtl::TDateTime maxT = t0, minT = t0;
        char buf[3 * DtoSMax + 4];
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
            GetPosByTime(lat, lon, zeit - Zeitverschiebung);
            if (voll) {
                coords = placemark();
                voll = false;
            }
            std::size_t len = DtoS(lon, buf);
            buf[len++] = ',';
            len += DtoS(lat, buf + len);
            buf[len++] = ',';
            len += DtoS(wert * Skalierung, buf + len);
            buf[len++] = '\n';
            text.append(buf, len);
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
    std::string s = rtl::Trim(Text);
    for (char &c : s)
        if (c != '-' && (c < '0' || c > '9'))
            c = '.';
    double v;
    if (!rtl::TryStrToFloat(s, v, '.'))
        return std::nan("");
    return v;
}

double Interpolate(double x1, double y1, double x2, double y2, double x)
{
    const double d = x1 * x2 * x2 - x1 * x1 * x2;
    if (std::fabs(d) < 1e-40)
        return (y1 + y2) / 2;
    return -((x * x1 * x1 - x * x * x1) * y2 + (x * x * x2 - x * x2 * x2) * y1) / d;
}

double Interpolate3(double x1, double y1, double x2, double y2, double x3, double y3, double x)
{
    return Interpolate(x1 - x2, y1 - y2, x3 - x2, y3 - y2, x - x2) + y2;
}

double Interpolate5(const std::array<double, 5> &X, const std::array<double, 5> &Y, double x)
{
    const double lo = X[0] - (X[1] - X[0]);
    const double hi = X[4] + (X[4] - X[3]);
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    if (x < X[0])
        return Y[0] + (x - X[0]) * (Y[1] - Y[0]) / (X[1] - X[0]);
    if (x > X[4])
        return Y[4] + (x - X[4]) * (Y[4] - Y[3]) / (X[4] - X[3]);
    const double a = Interpolate3(X[0], Y[0], X[1], Y[1], X[2], Y[2], x);
    const double b = Interpolate3(X[1], Y[1], X[2], Y[2], X[3], Y[3], x);
    const double c = Interpolate3(X[2], Y[2], X[3], Y[3], X[4], Y[4], x);
    return Interpolate3(X[1], a, X[2], b, X[3], c, x);
}

std::size_t DtoS(double Value, char *Out)
{
    if (!std::isfinite(Value) || Value == 0) {
        Out[0] = '0';
        return 1;
    }
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    const char *e = std::find(buf, res.ptr, 'e');
    if (e == res.ptr) {
        const auto len = static_cast<std::size_t>(res.ptr - buf);
        std::memcpy(Out, buf, len);
        return len;
    }
    // The exponent form d.ddde±x, written out as a plain decimal.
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

std::string DtoS(double Value)
{
    char buf[DtoSMax];
    return std::string(buf, DtoS(Value, buf));
}

// The column reduction of a channel's curve: any number of samples become at
// most a few primitives per pixel column. Every column shows the full range
// (smallest to largest height) of the valid samples falling on it, joined to
// its neighbours; invalid samples break the curve. The painter draws the
// primitives; the reduction itself needs no canvas.
#pragma once

#include <cstdint>
#include <vector>

struct TBetragsBloecke;

namespace viewer {

// Heights count upward from the bottom of the area (0..H); columns from its
// left edge (0..W).
struct TKanalStrich {
    enum TArt : std::uint8_t { ks_spalte, ks_verbindung, ks_punkt };
    TArt Art;
    int X0, Y0; // ks_spalte: column X0 from height Y0 ...
    int X1, Y1; // ... up to height Y1, both included; ks_verbindung: a line from
                // (X0, Y0) to (X1, Y1), the end left out; ks_punkt: a dot at (X0, Y0)
};

struct TKanalBild {
    std::vector<TKanalStrich> Striche;
    std::vector<std::pair<int, int>> PeakPunkte; // the top of the peak band, left to right
    bool GrossePunkte = false; // more than 16 pixels per sample: dots with highlight
};

// Column of sample offset k (0..n) on an area w pixels wide: k / n * w
// rounded, halves to the even neighbour, computed exactly.
int KanalSpalte(std::int64_t k, std::int64_t n, int w);
// Height of a value on an area h pixels high for the value range 0..oben:
// |v| / oben * h rounded, plus 1, limited to 0..h (infinite and NaN at the top).
int KanalHoehe(double v, double faktor /* h / oben */, int h);

// Reduces the samples von..bis (inclusive) of the values and validity codes
// (0 = valid) onto an area w x h for the value range unten..oben. With peak
// the outline of the peak band is collected (at most w + 5 points).
// Bloecke (may be null) are block summaries of these very samples: columns of
// many samples then take their range from them.
void KanalReduzieren(const float *werte, const std::uint8_t *gueltig, std::int64_t anzahl, std::int64_t von,
                     std::int64_t bis, int w, int h, double unten, double oben, bool peak, TKanalBild &bild,
                     const TBetragsBloecke *Bloecke = nullptr);

} // namespace viewer

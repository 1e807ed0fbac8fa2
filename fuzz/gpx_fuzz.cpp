// GPX: any text reads into a track or is refused with a message; the fixes
// read lie in the bounding box, and positions can be asked for.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gps/gpsu.h"
#include "rtl/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    TPosDaten p("fuzz");
    try {
        p.ReadFromGPXText(text, "fuzz.gpx");
    } catch (const rtl::Exception &) {
    }
    for (const TGeoPos &g : p.Track)
        if (!(g.lat >= p.MinLat && g.lat <= p.MaxLat && g.lon >= p.MinLon && g.lon <= p.MaxLon)) {
            std::fprintf(stderr, "gpx: a fix outside the bounding box\n");
            std::abort();
        }
    if (!p.Track.empty()) {
        double lat = 0, lon = 0;
        p.GetPosByTime(lat, lon, p.Track.front().time);
        p.GetPosByTime(lat, lon, p.Track.back().time + 1);
        p.GetPosByTime(lat, lon, (p.Track.front().time + p.Track.back().time) / 2);
    }
    return 0;
}

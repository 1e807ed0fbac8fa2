// The inputs of the KML benchmarks: a generated log of a row every 100 ms
// (loggen.h) and a GPX track of one fix every 10 s over the same time, a
// slow walk with turns. Both files are made in the temporary folder.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "logdata/logdocument.h"
#include "loggen.h"
#include "rtl/datetime.h"

// The GPX text of a track of Fixes fixes, 10 s apart, from 2024-03-01 08:00:00
// (the start of the generated logs).
inline std::string BenchGPX(int Fixes)
{
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                    "<trk><trkseg>\n";
    char z[200];
    const rtl::TDateTime t0 = rtl::EncodeDateTime(2024, 3, 1, 8, 0, 0, 0);
    for (int i = 0; i < Fixes; ++i) {
        const double lat = 48.137 + 0.0005 * std::sin(i / 50.0) + i * 1e-5;
        const double lon = 11.575 + 0.0005 * std::cos(i / 70.0) + i * 1.3e-5;
        const std::string zeit = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", t0 + i * 10 * rtl::OneSecond);
        std::snprintf(z, sizeof z, "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>520.0</ele><time>%sZ</time></trkpt>\n",
                      lat, lon, zeit.c_str());
        t += z;
    }
    t += "</trkseg></trk></gpx>\n";
    return t;
}

inline std::string BenchGPXFile(int Fixes)
{
    const std::string name = "/tmp/dz-kmlbench-" + std::to_string(Fixes) + ".gpx";
    if (!rtl::FileExists(name)) {
        const std::string t = BenchGPX(Fixes);
        std::FILE *f = std::fopen(name.c_str(), "wb");
        std::fwrite(t.data(), 1, t.size(), f);
        std::fclose(f);
    }
    return name;
}

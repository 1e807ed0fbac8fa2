// Realistic logs for the benchmarks: a row every 100 ms, values in the
// writer's patterns, now and then an error row and a comment.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "logdata/logdocument.h"
#include "logdata/voklogwriteru.h"
#include "rtl/datetime.h"
#include "rtl/fileutils.h"

inline std::unique_ptr<TLogDocument> MakeBenchLog(std::int64_t rows, int channels)
{
    auto d = std::make_unique<TLogDocument>();
    // Channel c takes units[c % 10], so the units repeat every ten channels.
    static const char units[] = "EEEBBBUumf";
    // A fixed seed, so the same rows and channels always give the same log.
    std::mt19937 gen(42);
    std::normal_distribution<float> noise(0, 1);
    for (int c = 0; c < channels; ++c) {
        auto k = std::make_unique<TKanal>(c == 3 ? "3D" : "Kanal " + std::to_string(c), units[c % 10]);
        k->Messwerte.resize(static_cast<std::size_t>(rows));
        k->GueltigFlags.assign(static_cast<std::size_t>(rows), 0);
        d->Kanaele.push_back(std::move(k));
    }
    d->Zeiten.resize(static_cast<std::size_t>(rows));
    d->ZeilenTexte.assign(static_cast<std::size_t>(rows), std::string());
    const double t0 = rtl::EncodeDateTime(2024, 3, 1, 8, 0, 0, 0);
    // Each channel's level starts at 5 and takes a random step of 0.3 times a normal sample per
    // row, with a floor of 0.05.
    std::vector<float> level(static_cast<std::size_t>(channels), 5);
    for (std::int64_t r = 0; r < rows; ++r) {
        // 0.1 / 86400 of a day is 100 ms per row.
        d->Zeiten[static_cast<std::size_t>(r)] = t0 + static_cast<double>(r) * 0.1 / 86400;
        for (int c = 0; c < channels; ++c) {
            float &l = level[static_cast<std::size_t>(c)];
            l += noise(gen) * 0.3f;
            if (l < 0.05f)
                l = 0.05f;
            // Once every 7919 rows, at offset 100 + c, so channels jump on different rows.
            if (r % 7919 == 100 + c)
                l *= 40; // a switching device: an edge
            // Jumps that go too high restart the walk, e.g. a level of 80 times 40 is 3200, which
            // resets to 5.
            if (l > 3000)
                l = 5;
            d->Kanaele[static_cast<std::size_t>(c)]->Messwerte[static_cast<std::size_t>(r)] = l;
        }
        // An "E1" row text every 50000 rows and a comment every 20000 rows, each at its own
        // offset.
        if (r % 50000 == 4321)
            d->ZeilenTexte[static_cast<std::size_t>(r)] = "E1";
        if (r % 20000 == 777)
            d->NeuerKommentar(EncodeComment("Kommentar " + std::to_string(r)), static_cast<std::int32_t>(r));
    }
    d->VonIdx = 0;
    // With zero rows this is -1.
    d->BisIdx = static_cast<std::int32_t>(rows - 1);
    d->Ueberschrift = "Benchmark";
    return d;
}

// The file of a generated log, made once and kept in the temporary folder.
inline std::string BenchLogFile(std::int64_t rows, int channels)
{
    // The name depends only on rows and channels; an existing file of that name is returned
    // without checking what it holds.
    const std::string name = "/tmp/dz-logbench-" + std::to_string(rows) + "x" + std::to_string(channels) + ".txt";
    if (!rtl::FileExists(name)) {
        auto d = MakeBenchLog(rows, channels);
        d->DateiName = name;
        LogSpeichern(*d, nullptr);
    }
    return name;
}

// The batch command's work on a generated log and track, with its time and
// the process's peak memory beside the size of the written file:
//   kmlrss [CHANNELS [ROWS [FIXES]]]      (default 4 1000000 10000)
// The log is read from its file first (as the command does); the memory it
// holds is shown apart.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "gps/kmlexport.h"
#include "logdata/voklogreader.h"

#include "kmlbench.h"
#include "speicher.h"

int main(int argc, char **argv)
{
    const int kanaele = argc > 1 ? std::atoi(argv[1]) : 4;
    const std::int64_t zeilen = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int fixes = argc > 3 ? std::atoi(argv[3]) : 10000;
    const std::string log = BenchLogFile(zeilen, kanaele);
    const std::string gpx = BenchGPXFile(fixes);
    const std::string aus =
        (std::filesystem::temp_directory_path() / ("dz-kmlrss-" + std::to_string(getpid()) + ".kml")).string();

    const auto t0 = std::chrono::steady_clock::now();
    auto d = ReadVOKLog(log, nullptr, {});
    const auto t1 = std::chrono::steady_clock::now();
    const double nachLog = PeakMB();
    TKMLAuftrag a;
    a.Optionen.Zeitschritt = KMLZeitschritte[2];
    KMLDateiErzeugen(*d, "bench.txt", {}, gpx, aus, a);
    const auto t2 = std::chrono::steady_clock::now();
    const double spitze = PeakMB();
    const double mb = static_cast<double>(rtl::FileSize(aus)) / (1024.0 * 1024.0);
    std::printf("rows %lld channels %d fixes %d: read log %.3f s, kml %.3f s; output %.1f MB; "
                "peak %.1f MB (%.2f x output), after reading the log %.1f MB, for the kml %.1f MB (%.2f x output)\n",
                static_cast<long long>(zeilen), kanaele, fixes, std::chrono::duration<double>(t1 - t0).count(),
                std::chrono::duration<double>(t2 - t1).count(), mb, spitze, spitze / mb, nachLog, spitze - nachLog,
                (spitze - nachLog) / mb);
    std::remove(aus.c_str());
    return 0;
}

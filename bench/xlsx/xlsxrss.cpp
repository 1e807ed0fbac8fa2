// The batch command's work on a generated log, with its time and the
// process's peak memory, the log's own memory shown apart:
//   xlsxrss [ROWS [CHANNELS]]      (default 1000000 4)
// The log is read from its file first, as `dozevuz-tool xlsx` does. On
// Linux the peak is then reset (/proc/self/clear_refs), so that the
// export's own peak shows beside the memory the log holds.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "logdata/voklogreader.h"
#include "rtl/fileutils.h"
#include "xlsx/xlsxexport.h"

#include "loggen.h"
#include "speicher.h"

int main(int argc, char **argv)
{
    const std::int64_t zeilen = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int kanaele = argc > 2 ? std::atoi(argv[2]) : 4;
    const std::string log = BenchLogFile(zeilen, kanaele);
    const std::string aus =
        (std::filesystem::temp_directory_path() / ("dz-xlsxrss-" + std::to_string(getpid()) + ".xlsx")).string();

    const auto t0 = std::chrono::steady_clock::now();
    auto d = ReadVOKLog(log, nullptr, {});
    const auto t1 = std::chrono::steady_clock::now();
    const double nachLog = PeakMB();
    const bool zurueck = SpitzeZuruecksetzen();
    const double vorher = StatusMB("VmRSS");
    xlsx::XlsxExportieren(*d, xlsx::GanzesLog(*d), aus);
    const auto t2 = std::chrono::steady_clock::now();
    const double spitze = PeakMB(); // since the reset where there was one
    const double mb = static_cast<double>(rtl::FileSize(aus)) / (1024.0 * 1024.0);
    std::printf("rows %lld channels %d: read log %.3f s, xlsx %.3f s; workbook %.1f MB; peak %.1f MB\n",
                static_cast<long long>(zeilen), kanaele, std::chrono::duration<double>(t1 - t0).count(),
                std::chrono::duration<double>(t2 - t1).count(), mb, std::max(spitze, nachLog));
    if (zurueck)
        std::printf("resident with the log before the export %.1f MB, peak during the export %.1f MB "
                    "(the export's own: %.1f MB)\n",
                    vorher, StatusMB("VmHWM"), StatusMB("VmHWM") - vorher);
    std::remove(aus.c_str());
    return 0;
}

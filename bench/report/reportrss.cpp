// The survey report of a generated log as `dozevuz-tool report` makes it,
// with its time, the size of the PDF and the process's peak memory, the log's
// own memory shown apart:
//   reportrss [ROWS [CHANNELS [DETAIL_MINUTES]]]      (default 1000000 4 0)
// The log is read from its file first, as the command does; every channel is
// in the report. On Linux the peak is then reset (/proc/self/clear_refs), so
// that the report's own peak shows beside the memory the log holds.
#include <sys/resource.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "logdata/voklogreader.h"
#include "report/berichtmodell.h"
#include "report/berichtpaint.h"
#include "rtl/fileutils.h"
#include "viewer/viewerdoc.h"

#include "loggen.h"
#include "speicher.h"

int main(int argc, char **argv)
{
    const std::int64_t zeilen = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int kanaele = argc > 2 ? std::atoi(argv[2]) : 4;
    const double details = argc > 3 ? std::atof(argv[3]) : 0;
    static int qargc = 3;
    static char name[] = "reportrss", opt[] = "-platform", plattform[] = "offscreen";
    static char *qargv[] = {name, opt, plattform, nullptr};
    QGuiApplication app(qargc, qargv);
    const std::string log = BenchLogFile(zeilen, kanaele);
    const std::string aus =
        (std::filesystem::temp_directory_path() / ("dz-reportrss-" + std::to_string(getpid()) + ".pdf")).string();

    const auto t0 = std::chrono::steady_clock::now();
    viewer::TViewerDoc doc(ReadVOKLog(log, nullptr, {}));
    const auto t1 = std::chrono::steady_clock::now();
    const double nachLog = PeakMB();
    const bool zurueck = SpitzeZuruecksetzen();
    const double vorher = StatusMB("VmRSS");
    report::TBerichtOptionen o;
    o.Von = doc.Log().VonIdx;
    o.Bis = doc.Log().BisIdx;
    o.Kanaele.assign(std::size_t(doc.KanalZahl()), true);
    o.DetailMinuten = details;
    report::TSeitenOptionen s;
    s.Zeitpunkt = 0;
    const report::TBericht b = report::MachBericht(doc.Log(), &doc.Audio(), o);
    report::ExportiereBericht(doc, b, s, aus);
    const auto t2 = std::chrono::steady_clock::now();
    const double spitze = PeakMB(); // since the reset where there was one
    const double mb = static_cast<double>(rtl::FileSize(aus)) / (1024.0 * 1024.0);
    std::printf("rows %lld channels %d details %g min: read log %.3f s, report %.3f s; PDF %.3f MB, %d pages; "
                "peak %.1f MB\n",
                static_cast<long long>(zeilen), kanaele, details, std::chrono::duration<double>(t1 - t0).count(),
                std::chrono::duration<double>(t2 - t1).count(), mb, report::BerichtSeitenzahl(doc, b, s),
                std::max(spitze, nachLog));
    if (zurueck)
        std::printf("resident with the log before the report %.1f MB, peak during the report %.1f MB "
                    "(the report's own: %.1f MB)\n",
                    vorher, StatusMB("VmHWM"), StatusMB("VmHWM") - vorher);
    std::remove(aus.c_str());
    return 0;
}

// Reads a log, computes the statistics of every channel over all rows as the
// viewer does for its first picture, and prints the reading time and the peak
// resident memory of the process holding it. With a second file, that one is
// then opened over the first (the first is freed only once the second is
// read, as the viewer swaps documents) and the peak is printed again:
//   logrss FILE [SECOND]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "logdata/voklogreader.h"

namespace {

double SpitzeMB()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

std::unique_ptr<TLogDocument> Oeffnen(const char *datei, const TLogDocument *vorher)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto d = ReadVOKLog(datei, vorher, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    if (!d)
        return d;
    for (auto &k : d->Kanaele) {
        k->Params.Von = 0;
        k->Params.Bis = d->Zeilen() - 1;
        k->Params.Spalten = 1432;
        k->MakeStats();
        k->BetragsBloecke();
    }
    std::printf("rows %d channels %zu read %.3f s maxrss %.1f MB\n", d->Zeilen(), d->Kanaele.size(),
                std::chrono::duration<double>(t1 - t0).count(), SpitzeMB());
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: logrss FILE [SECOND]\n");
        return 2;
    }
    auto d = Oeffnen(argv[1], nullptr);
    if (!d) {
        std::fprintf(stderr, "not a log\n");
        return 1;
    }
    if (argc == 3) {
        auto zweites = Oeffnen(argv[2], d.get());
        if (!zweites) {
            std::fprintf(stderr, "not a log\n");
            return 1;
        }
        d = std::move(zweites);
    }
    return 0;
}

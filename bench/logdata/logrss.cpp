// Reads a log and prints the reading time and the peak resident memory of
// the process holding it: logrss FILE
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "logdata/voklogreader.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: logrss FILE\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    auto d = ReadVOKLog(argv[1], nullptr, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    if (!d) {
        std::fprintf(stderr, "not a log\n");
        return 1;
    }
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("rows %d channels %zu read %.3f s maxrss %.1f MB\n", d->Zeilen(), d->Kanaele.size(),
                std::chrono::duration<double>(t1 - t0).count(), static_cast<double>(ru.ru_maxrss) / 1024.0);
    return 0;
}

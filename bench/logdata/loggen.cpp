// Writes a generated log: loggen FILE ROWS CHANNELS
#include <cstdio>
#include <cstdlib>

#include "loggen.h"

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: loggen FILE ROWS CHANNELS\n");
        return 2;
    }
    auto d = MakeBenchLog(std::atoll(argv[2]), std::atoi(argv[3]));
    d->DateiName = argv[1];
    LogSpeichern(*d, nullptr);
    return 0;
}

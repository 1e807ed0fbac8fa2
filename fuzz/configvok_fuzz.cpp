// CONFIG.VOK carry-over: of any old file only its whole 0xA0 records are
// kept, in order, and a save keeps exactly them in front of the new records.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "configurator/configvok.h"
#include "fuzzordner.h"

namespace {

[[noreturn]] void Fehler(const char *was)
{
    std::fprintf(stderr, "CONFIG.VOK: %s\n", was);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto &ordner = dzfuzz::TFuzzOrdner::Get();
    const std::string pfad = ordner.Schreibe("CONFIG.VOK", bytes);

    std::string soll;
    for (std::size_t i = 0; i + 16 <= bytes.size(); i += 16)
        if (static_cast<std::uint8_t>(bytes[i + 11]) == BefehlUebernommen)
            soll.append(bytes.substr(i, 16));
    if (UebernommeneBefehle(pfad) != soll)
        Fehler("other records carried over than the whole 0xA0 records");

    TConfigVOK c;
    c.SaveToFile(pfad);
    if (ordner.Lies(pfad) != soll + c.Befehle())
        Fehler("the saved file is not the carried-over records and the new ones");
    return 0;
}

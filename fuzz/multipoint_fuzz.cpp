// Multipoint files: any bytes under each kind of name (".4PM", ".6PM" and
// another "?PM") read into datasets or are refused with a message; the
// datasets read have their point count and limits in order.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzzordner.h"
#include "multipoint/mpdatasetu.h"
#include "rtl/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the name, the rest is the file.
    static const char *const Namen[] = {"m.4PM", "m.6pm", "m.9PM"};
    const std::string name = Namen[data[0] % 3];
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::string pfad = dzfuzz::TFuzzOrdner::Get().Schreibe(name, bytes);
    TMPDataSets sets;
    try {
        MPLeseDatei(pfad, sets);
    } catch (const rtl::Exception &) {
        return 0;
    }
    for (const auto &d : sets) {
        if (d->Anzahl < 1 || d->Anzahl > TMPDataSet::MaxPunkte) {
            std::fprintf(stderr, "multipoint: a dataset of %d points\n", d->Anzahl);
            std::abort();
        }
        for (int i = 0; i < d->Anzahl; ++i)
            (void)d->GetPoints(i);
        (void)ValueToColour(*d, d->Punkt(0));
    }
    MPMagnetUmrechnen(sets, 1);
    MPHFUmrechnen(sets, 2.5);
    return 0;
}

#include "multipoint/hfeinheitu.h"

#include "rtl/errors.h"

namespace {
// Any out-of-range index, negative ones included, raises rtl::ERangeError instead of reading
// outside the table.
template <typename A>
double eintrag(const A &tabelle, int i)
{
    if (i < 0 || i >= int(tabelle.size()))
        throw rtl::ERangeError();
    return tabelle[std::size_t(i)];
}
} // namespace

double HFFaktor(int sel, int bereich, int spannung)
{
    // The factor is the set-up entry times the range entry, divided by the voltage times 1000.
    return eintrag(HFSELF, sel) * eintrag(HFMBW, bereich) / (eintrag(ASMB, spannung) * 1000.0);
}

/*
 * Tests the text form of the time range dialog and the mapping of a time range to log rows.
 * DTtoMes drops milliseconds without rounding (09,999 stays 09) and pads the year to four digits;
 * MesToDT refuses any text that is not a whole valid date in that form.
 */
#include "viewer/vonbiszeit.h"

#include "rtl/errors.h"

#include <gtest/gtest.h>

using namespace viewer;

namespace {

TEST(IntToStrL, PadsWithZerosToTheWidth)
{
    EXPECT_EQ(IntToStrL(7, 2), "07");
    EXPECT_EQ(IntToStrL(2026, 4), "2026");
    EXPECT_EQ(IntToStrL(12345, 2), "12345");
    EXPECT_EQ(IntToStrL(0, 3), "000");
}

TEST(DTtoMes, WritesTheDialogFormWithoutMilliseconds)
{
    EXPECT_EQ(DTtoMes(rtl::EncodeDateTime(2026, 3, 5, 7, 4, 9, 999)), "2026-03-05 07:04:09");
    EXPECT_EQ(DTtoMes(rtl::EncodeDateTime(987, 12, 31, 23, 59, 59, 0)), "0987-12-31 23:59:59");
}

TEST(MesToDT, ReadsTheDialogFormAndRefusesWhatIsNoDate)
{
    EXPECT_EQ(MesToDT("2026-03-05 07:04:09"), rtl::EncodeDateTime(2026, 3, 5, 7, 4, 9, 0));
    const rtl::TDateTime t = rtl::EncodeDateTime(2024, 2, 29, 23, 0, 1, 0);
    EXPECT_EQ(MesToDT(DTtoMes(t)), t);
    for (const char *falsch : {"2026-03-0_ 07:04:09", // a blank of the mask
                               "2026-02-30 07:04:09", // no such day
                               "2026-03-05 25:04:09", // no such hour
                               "2026-13-05 07:04:09", "2026-03-05 07:60:09", "abcd-03-05 07:04:09",
                               "2026-03-05 07:04", ""})
        EXPECT_THROW(MesToDT(falsch), rtl::EConvertError) << falsch;
}

// With row i at time i, 5000..5001 is widened to 100 rows around it, 4951..5051; at the ends the
// widened range is held to 0 and 9999, a range of exactly 100 rows is kept, and Last is 9999 in
// each case.
TEST(ZeitBereich, NearestRowsSwappedWidenedAndClamped)
{
    // whole numbers as times, so that a time halfway between two rows is an exact tie
    std::vector<rtl::TDateTime> zeiten;
    for (int i = 0; i < 10000; ++i)
        zeiten.push_back(i);
    auto t = [](double i) { return i; };
    const struct {
        const char *name;
        double von, bis;
        int erwartVon, erwartBis;
    } faelle[] = {
        {"two neighbouring samples become about 100", 5000, 5001, 4951, 5051},
        {"the end before the start is swapped", 7000, 2000, 2000, 7000},
        {"times between samples take the nearest, ties the lower row", 99.5, 300.4, 99, 300},
        {"beyond both ends: the whole log", -500, 20000, 0, 9999},
        {"a short range at the start is widened and clamped", 0, 10, 0, 60},
        {"a short range at the end is widened and clamped", 9990, 9999, 9949, 9999},
        {"exactly 100 rows stay as they are", 300, 400, 300, 400},
    };
    for (const auto &f : faelle) {
        const TViewRange r = ZeitBereich(zeiten, t(f.von), t(f.bis));
        EXPECT_EQ(r.Von, f.erwartVon) << f.name;
        EXPECT_EQ(r.Bis, f.erwartBis) << f.name;
        EXPECT_EQ(r.Last, 9999) << f.name;
    }
}

// A log shorter than 100 rows yields all of it, 0..2.
TEST(ZeitBereich, AShortLogGivesAllOfIt)
{
    const std::vector<rtl::TDateTime> zeiten{1.0, 2.0, 3.0};
    const TViewRange r = ZeitBereich(zeiten, 2.0, 2.0);
    EXPECT_EQ(r.Von, 0);
    EXPECT_EQ(r.Bis, 2);
}

} // namespace

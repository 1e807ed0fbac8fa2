#include "appcore/zeitworte.h"

#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/numfmt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ZeitWorte : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEinheiten({"Seconds", "Seconds", "Minutes", "Hours", "Days"},
                     {"one second", "one second", "one minute", "one hour", "one day"});
    }
    void TearDown() override { rtl::DefaultFormatSettings().DecimalSeparator = '.'; }
};

TEST_F(ZeitWorte, DurationsInWords)
{
    const struct {
        double Sekunden;
        const char *Text;
    } faelle[] = {
        {90.4, "one minute 30.4 Seconds"},
        {3700, "one hour 2 Minutes"},
        {7200, "2 Hours"},      // the empty minutes part drops out
        {60, "60.0 Seconds"},   // 60 is not more than 60: seconds only
        {1, "one second"},
        {1.005, "one second"},
        {0.005, ""},
        {0, ""},
        {26 * 3600, "one day 2 Hours"},
        {86400, "24 Hours"},    // exactly a day still reads in hours
        {300, "5 Minutes"},     // 300 s: minutes and tenths of seconds; no seconds left
        {301, "5 Minutes one second"},
        {330, "5 Minutes 30 Seconds"},
        {62.5, "one minute 2.5 Seconds"},
        {3600 + 90, "one hour 2 Minutes"}, // 1.5 minutes round half to even
        {3600 + 150, "one hour 2 Minutes"},
        {3600 + 210, "one hour 4 Minutes"},
        {59.96, "60.0 Seconds"},
        // just below a whole major unit: the minor part never reads 60
        {179.99999999, "3 Minutes"},
        {119.97, "2 Minutes"},
        {3599.7, "60 Minutes"}, // not above 3600: minutes and whole seconds
        {7199.9, "2 Hours"},
        {2 * 86400 - 1, "2 Days"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(TimeToWords(f.Sekunden / rtl::SecsPerDay), f.Text) << f.Sekunden;
}

TEST_F(ZeitWorte, DecimalSeparatorOfTheDefaultNumberFormat)
{
    rtl::DefaultFormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(TimeToWords(90.4 / rtl::SecsPerDay), "one minute 30,4 Seconds");
}

TEST_F(ZeitWorte, WordsOfTheStartLanguageStay)
{
    SetEinheiten({"Sekunden", "Sekunden", "Minuten", "Stunden", "Tage"},
                 {"eine Sekunde", "eine Sekunde", "eine Minute", "eine Stunde", "ein Tag"});
    EXPECT_EQ(TimeToWords(26.0 / 24), "ein Tag 2 Stunden");
    EXPECT_EQ(TimeToWords(3700 / rtl::SecsPerDay), "eine Stunde 2 Minuten");
}

TEST_F(ZeitWorte, UnusableDurationsRaise)
{
    // the progress window shows such an error in its caption and goes on
    EXPECT_THROW(TimeToWords(HUGE_VAL), rtl::ERangeError);
    EXPECT_THROW(TimeToWords(1e300), rtl::ERangeError);
    EXPECT_THROW(ToWord(2, 4), rtl::ERangeError);
}

} // namespace

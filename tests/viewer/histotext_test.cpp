/*
 * Checks the histogram listing of a log: for each shown channel a name line, then one line per bin
 * with its lower and upper edge, count and running total, and the joined text with a newline after
 * every line, empty when no channel is shown.
 */
#include "viewer/histotext.h"

#include "logdata/logdocument.h"

#include <gtest/gtest.h>

namespace {

TEST(HistogrammText, OneLinePerBinWithRunningTotalForEveryShownChannel)
{
    TLogDocument d;
    for (const char *name : {"X", "Y", "Z"}) {
        d.Kanaele.push_back(std::make_unique<TKanal>(name, 'B'));
        TKanal &k = *d.Kanaele.back();
        k.SetAnz(22);
        for (int i = 0; i < 22; ++i)
            k.SetWert(i, i % 11); // 0..10 twice: 10 bins, the 10s fall into the last
        k.Params.Bis = 21;
        k.MakeStats();
    }
    // Z's range now spans 0..30, giving 30 bins of width 1, so its lines differ from X's.
    d.Kanaele[2]->SetWert(0, 30); // another range, so its lines would differ
    d.Kanaele[2]->MakeStats();
    d.Sichtbar[0] = true;
    d.Sichtbar[2] = true;
    const std::vector<std::string> z = HistogrammZeilen(d);
    // X's name plus its 10 bins, then Z's name plus its 30 bins.
    ASSERT_EQ(z.size(), 1 + 10 + 1 + 30u);
    EXPECT_EQ(z[0], "X");
    EXPECT_EQ(z[1], "      0.00       1.00          2          2");
    EXPECT_EQ(z[2], "      1.00       2.00          2          4");
    EXPECT_EQ(z[9], "      8.00       9.00          2         18");
    // The last bin takes both 9s and both 10s: count 4, running total 22, every sample.
    EXPECT_EQ(z[10], "      9.00      10.00          4         22");
    EXPECT_EQ(z[11], "Z"); // Y is hidden
    EXPECT_EQ(z[12], "      0.00       1.00          1          1");
    EXPECT_EQ(z.back(), "     29.00      30.00          1         22");
    const std::string text = HistogrammText(d);
    EXPECT_EQ(text.substr(0, 2 + z[1].size() + 1), "X\n" + z[1] + "\n");
    EXPECT_EQ(text.back(), '\n');

    // no shown channel: no text
    d.Sichtbar = {};
    EXPECT_EQ(HistogrammText(d), "");
}

} // namespace

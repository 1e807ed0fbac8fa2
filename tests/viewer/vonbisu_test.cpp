/*
 * Tests the time range dialog and the reading and writing of times in a locale's short form. The
 * dialog's masked edits show a time as year-month-day with seconds and read it back without
 * milliseconds; a character the mask refuses leaves a blank, and reading then throws
 * EConvertError.
 */
#include "viewer/vonbisu.h"

#include "rtl/errors.h"
#include "viewer/vonbiszeit.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(TvonbisF, MaskedEditsShowAndReadTheDialogForm)
{
    TvonbisF f;
    EXPECT_EQ(f.windowTitle(), "Zeitraum");
    const rtl::TDateTime t = rtl::EncodeDateTime(2026, 3, 5, 7, 4, 9, 600);
    f.SetVon(t);
    f.SetBis(t + 1);
    EXPECT_EQ(f.vonEdit->displayText().toStdString(), "2026-03-05 07:04:09");
    EXPECT_EQ(f.GetVon(), rtl::EncodeDateTime(2026, 3, 5, 7, 4, 9, 0));
    EXPECT_EQ(f.GetBis(), rtl::EncodeDateTime(2026, 3, 6, 7, 4, 9, 0));
    // the mask takes digits only; a removed digit shows the blank and does not read
    f.vonEdit->setText("2026-0x-05 07:04:09");
    EXPECT_EQ(f.vonEdit->displayText().toStdString(), "2026-0_-05 07:04:09");
    EXPECT_THROW(f.GetVon(), rtl::EConvertError);
}

// The German form takes a two-digit year (24 is 2024, 99 is 1999), optional seconds and
// surrounding blanks; an impossible day, a date without a time or another locale's form is
// refused.
TEST(LiesLokaleZeit, ReadsTheLocalesShortDateAndTime)
{
    const QLocale de(QLocale::German, QLocale::Germany), us(QLocale::English, QLocale::UnitedStates);
    const struct {
        const QLocale *locale;
        const char *text;
        bool liest;
        int j, m, d, h, n, s;
    } faelle[] = {
        {&de, "01.02.24 12:31", true, 2024, 2, 1, 12, 31, 0},
        {&de, " 01.02.24 12:31:45 ", true, 2024, 2, 1, 12, 31, 45},
        {&de, "31.12.99 23:59", true, 1999, 12, 31, 23, 59, 0},
        {&de, "30.02.24 12:00", false, 0, 0, 0, 0, 0, 0},
        {&de, "01.02.24", false, 0, 0, 0, 0, 0, 0},
        {&de, "Kitchen", false, 0, 0, 0, 0, 0, 0},
        {&us, "2/1/24 12:31 PM", true, 2024, 2, 1, 12, 31, 0},
        {&us, "01.02.24 12:31", false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto &f : faelle) {
        rtl::TDateTime t = 0;
        ASSERT_EQ(LiesLokaleZeit(*f.locale, f.text, t), f.liest) << f.text;
        if (f.liest) {
            EXPECT_EQ(t, rtl::EncodeDateTime(f.j, f.m, f.d, f.h, f.n, f.s, 0)) << f.text;
        }
    }
    EXPECT_EQ(LokalesZeitFormat(de), "dd.MM.yy HH:mm");
    EXPECT_EQ(LokaleZeit(de, rtl::EncodeDateTime(2024, 2, 1, 12, 31, 5, 0)), "01.02.24 12:31:05");
}

} // namespace

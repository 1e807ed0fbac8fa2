#include "app/meldungu.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A message box is wide enough for its title whatever its text, and a long
// text still widens it as before.
TEST(Meldung, WideEnoughForItsTitle)
{
    const struct {
        const char *Titel, *Text;
    } faelle[] = {
        {"VIReru", "Invalid file"},
        {"DOZevuz", "x"},
        {"A message box with a long title", "OK?"},
        {"DOZevuz", "/home/user/measurements/2024/a rather long folder name/survey-2024-03-15.txt\n\n"
                    "\"3x\" is an invalid integer"},
    };
    for (const auto &f : faelle) {
        const QString titel = QString::fromUtf8(f.Titel), text = QString::fromUtf8(f.Text);
        QMessageBox schlicht(QMessageBox::Information, titel, text, QMessageBox::Ok);
        schlicht.show();
        auto box = NeueMeldung(nullptr, QMessageBox::Information, titel, text);
        box->show();
        QCoreApplication::processEvents();
        EXPECT_GE(box->width(), TitelBreite(titel, box->font())) << f.Titel << " / " << f.Text;
        EXPECT_GE(box->width(), schlicht.width()) << f.Text;
        EXPECT_EQ(box->windowTitle(), titel);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    }
    // a short text alone makes a box narrower than its title needs
    QMessageBox kurz(QMessageBox::Information, QStringLiteral("VIReru"), QStringLiteral("Invalid file"),
                     QMessageBox::Ok);
    kurz.show();
    QCoreApplication::processEvents();
    EXPECT_LT(kurz.width(), TitelBreite(QStringLiteral("VIReru"), kurz.font()));
}

} // namespace

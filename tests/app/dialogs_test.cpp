/*
 * Modal dialogs are driven by a short polling timer that acts on the active modal window while the
 * blocking call (InputDialog, Tsafeform::Ask) waits. What the timer saw is checked only after that
 * call returns. The multi-line input form is tested for its lines, its clear button, captions that
 * follow the global Language, and its editor keys. The progress form gets an injected clock, so
 * elapsed, remaining, total and finish times can be worked out by hand. Every progress test calls
 * InitProgressU first, because the time words are fixed in the language active at that call.
 */
#include "app/inputu.h"
#include "app/multiinputu.h"
#include "app/progressu.h"
#include "app/safeformu.h"
#include "app/translateu.h"
#include "appcore/zeitworte.h"
#include "common/editortasten.h"
#include "rtl/datetime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs Action on the modal window once it is shown (the test's hand on the
// dialog that exec() is waiting for).
void BeiModalemFenster(std::function<void(QWidget *)> Action)
{
    // The timer has to start before the dialog blocks, so it polls every 5 ms until a modal window
    // exists. It then stops and deletes itself so that Action runs once only.
    auto *t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, Action] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            Action(w);
        }
    });
    t->start();
}

TEST(InputDialog, ConfirmTakesTheTextCancelKeepsTheValue)
{
    const struct {
        bool Bestaetigen;
        bool Ergebnis;
        const char *Wert;
    } faelle[] = {{true, true, "neu"}, {false, false, "alt"}};
    for (const auto &f : faelle) {
        std::string wert = "alt";
        std::string markiert, titel, frage;
        // The captured values are compared after InputDialog returns. An ASSERT inside this lambda
        // only leaves the lambda, not the test.
        BeiModalemFenster([&](QWidget *w) {
            auto *form = qobject_cast<TInputForm *>(w);
            ASSERT_NE(form, nullptr);
            markiert = form->Edit1->selectedText().toStdString();
            titel = form->windowTitle().toStdString();
            frage = form->Label1->text().toStdString();
            form->Edit1->setText(QStringLiteral("neu"));
            (f.Bestaetigen ? form->OkButton : form->CancelButton)->click();
        });
        EXPECT_EQ(InputDialog("Kanalname", "Name des Kanals:", wert), f.Ergebnis);
        EXPECT_EQ(wert, f.Wert);
        EXPECT_EQ(markiert, "alt"); // the text is selected on entry
        EXPECT_EQ(titel, "Kanalname");
        EXPECT_EQ(frage, "Name des Kanals:");
    }
}

TEST(InputDialog, EscapeCancels)
{
    std::string wert = "alt";
    BeiModalemFenster([](QWidget *w) {
        static_cast<TInputForm *>(w)->Edit1->setText(QStringLiteral("neu"));
        // Escape is sent straight to the dialog window, as a key press would be.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_FALSE(InputDialog("c", "p", wert));
    EXPECT_EQ(wert, "alt");
}

TEST(MultiinputForm, LinesClearAndCaptions)
{
    Language = l_en;
    TMultiinputForm f;
    f.SetLines({"first line", "", "third"});
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"first line", "", "third"}));
    f.show();
    EXPECT_EQ(f.BitBtn1->text().toStdString(), TR(wAbbrechen));
    EXPECT_EQ(f.BitBtn2->text().toStdString(), TR(wOK));
    EXPECT_EQ(f.BitBtn3->text().toStdString(), TR(wleeren));
    EXPECT_EQ(f.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    f.BitBtn3->click();
    // After clearing, Lines() has no entries at all, not one empty line.
    EXPECT_TRUE(f.Lines().empty());
    f.hide();

    // the captions follow the language each time the window is shown
    Language = l_de;
    f.show();
    EXPECT_EQ(f.BitBtn1->text().toStdString(), TR(wAbbrechen));
    // Resets the global Language so that later tests see English.
    Language = l_en;
}

// The keyboard in the comment and title editor: Return makes a new line,
// Tab goes on to the buttons, Ctrl+Return and Ctrl with the keypad's Enter
// confirm; Escape cancels.
TEST(MultiinputForm, KeysOfTheEditor)
{
    dztest::PruefeEditorTasten<TMultiinputForm>(
        [] {
            auto f = std::make_unique<TMultiinputForm>();
            f->SetLines({"ab"});
            return f;
        },
        [](TMultiinputForm &f) { return f.Memo; });
}

TEST(Safeform, EveryWayOut)
{
    const struct {
        std::function<void(Tsafeform *)> Tat;
        TSafeAnswer Antwort;
    } faelle[] = {
        {[](Tsafeform *f) { f->SpeichernB->click(); }, sf_yes},
        {[](Tsafeform *f) { f->nichtspeichernB->click(); }, sf_no},
        {[](Tsafeform *f) { f->nichtB->click(); }, sf_cancel},
        {[](Tsafeform *f) { f->close(); }, sf_cancel},
        {[](Tsafeform *f) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(f, &esc);
         },
         sf_cancel},
    };
    // Saving gives sf_yes and not saving gives sf_no. The cancel button, closing the window and
    // Escape all give sf_cancel.
    for (const auto &fall : faelle) {
        std::string meldung;
        BeiModalemFenster([&](QWidget *w) {
            auto *f = qobject_cast<Tsafeform *>(w);
            ASSERT_NE(f, nullptr);
            meldung = f->MeldungL->text().toStdString();
            fall.Tat(f);
        });
        EXPECT_EQ(Tsafeform::Ask(nullptr), fall.Antwort);
        EXPECT_EQ(meldung, TR(wspeichernfrage));
    }
}

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        Language = l_en;
        InitProgressU();
        // The form reads the time only through Jetzt, so the test moves Uhr by hand.
        F.Jetzt = [this] { return Uhr; };
    }
    rtl::TDateTime Uhr = rtl::EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);
    TProgressForm F;
};

TEST_F(Progress, UpdateShowsTimesInWords)
{
    F.Update(0);
    EXPECT_EQ(F.ProgressBar1->value(), 0);
    Uhr += 45 * rtl::OneSecond;
    // After 45 s at 0.25 done, the total is 45 / 0.25 = 180 s and 135 s remain. The finish is
    // 10:00:00 + 3 min, and the bar reads 0.25 × 1000 = 250.
    F.Update(0.25);
    EXPECT_EQ(F.Lschon->text().toStdString(), "45.0 Seconds");
    EXPECT_EQ(F.Lnoch->text().toStdString(), "2 Minutes 15.0 Seconds");
    EXPECT_EQ(F.Lges->text().toStdString(), "3 Minutes");
    EXPECT_EQ(F.Lfertig->text().toStdString(), "10:03:00");
    EXPECT_EQ(F.ProgressBar1->value(), 250);
    EXPECT_EQ(F.Cschon->text().toStdString(), TR(wschon));
    EXPECT_EQ(F.Cfertigum->text().toStdString(), TR(wfertigum));

    // LogProgress with no rows changes nothing
    F.LogProgress(5, 0);
    EXPECT_EQ(F.ProgressBar1->value(), 250);
    EXPECT_EQ(F.Lschon->text().toStdString(), "45.0 Seconds");
    // The bar's scale is 1000, so 999 of 1000 rows shows as 999.
    F.LogProgress(999, 1000);
    EXPECT_EQ(F.ProgressBar1->value(), 999);
}

TEST_F(Progress, ErrorGoesToTheCaptionAndTheWorkGoesOn)
{
    F.setWindowTitle(QStringLiteral("Loading"));
    F.Update(0);
    // The clock counts in days, so adding 1 is one day.
    Uhr += 1;                 // a whole day has passed
    // One day divided by 1e-300 is too large to show as a time. The error text goes to the caption
    // instead of stopping the update.
    F.Update(1e-300);         // the total is beyond any clock
    EXPECT_EQ(F.windowTitle().toStdString(), "Range check error");
    Uhr += 1;
    F.Update(0.5);            // and the next update works again
    // By now two days have passed since Update(0).
    EXPECT_EQ(F.Lschon->text().toStdString(), "2 Days");
    EXPECT_EQ(F.ProgressBar1->value(), 500);
}

TEST(ProgressWords, StayInTheStartLanguage)
{
    Language = l_de;
    const std::string stunden = TR(wStunden), minute = TR(wMinute), sekunden = TR(wSekunden);
    InitProgressU();
    // TimeToWords keeps the words captured by InitProgressU, not the current Language.
    Language = l_en; // the language box switched later
    ASSERT_NE(stunden, TR(wStunden));
    EXPECT_EQ(TimeToWords(7200 * rtl::OneSecond), "2 " + stunden);
    EXPECT_EQ(TimeToWords(90 * rtl::OneSecond), minute + " 30.0 " + sekunden);
    // Captures the English words again for the tests that follow.
    InitProgressU();
}

} // namespace

/*
 * Shows the progress of a long read or save in a modeless tool window. The constructor builds four
 * caption and value rows and a bar from 0 to 1000. The caller then calls Update with the fraction
 * done, starting with 0 to record the start time. Each later call extrapolates the total time,
 * fills the rows and runs pending events, so the window repaints while the work goes on.
 */
#include "app/progressu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"
#include "appcore/zeitworte.h"
#include "rtl/numfmt.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

void InitProgressU()
{
    // The first list holds the plural words and the second the singular ones, with the seconds
    // word given twice in each.
    SetEinheiten({TR(wSekunden), TR(wSekunden), TR(wMinuten), TR(wStunden), TR(wTage)},
                 {TR(wSekunde), TR(wSekunde), TR(wMinute), TR(wStunde), TR(wTag)});
}

TProgressForm::TProgressForm(QWidget *Owner) : QDialog(Owner, Qt::Tool)
{
    setModal(false);
    setSizeGripEnabled(true);
    GroupBox1 = new QGroupBox(this);
    auto *g = new QGridLayout(GroupBox1);
    // Each row puts a translated caption in column 0 and an empty value label in column 1, and
    // that column takes the stretch.
    const auto zeile = [&](int r, TWord w, QLabel *&c, QLabel *&l) {
        c = new QLabel(QString::fromStdString(TR(w)), GroupBox1);
        l = new QLabel(GroupBox1);
        l->setMinimumWidth(220);
        g->addWidget(c, r, 0);
        g->addWidget(l, r, 1);
    };
    zeile(0, wschon, Cschon, Lschon);
    zeile(1, wnoch, Cnoch, Lnoch);
    zeile(2, wgesamt, CGesamt, Lges);
    zeile(3, wfertigum, Cfertigum, Lfertig);
    g->setColumnStretch(1, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    auto *l = new QVBoxLayout(this);
    l->addWidget(GroupBox1, 1);
    l->addWidget(ProgressBar1);
    PasseInBildschirm(this);
}

void TProgressForm::showEvent(QShowEvent *e)
{
    QWidget *owner = parentWidget();
    // Without a visible owner the window is centred on its own screen; with one, it is centred on
    // the owner's frame.
    if (!owner || !owner->isVisible()) {
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    } else {
        move(owner->frameGeometry().center() - rect().center());
    }
    QDialog::showEvent(e);
}

void TProgressForm::Update(double p)
{
    try {
        // A call with 0 only records the start and shows no times, which also keeps the division
        // below from dividing by zero.
        if (p == 0) {
            FStart = Jetzt();
        } else {
            const rtl::TDateTime elapsed = Jetzt() - FStart;
            // The total is extrapolated linearly: 30 seconds elapsed at p = 0.25 give 120 seconds
            // in all and 90 still to go.
            const double total = elapsed / p;
            Lnoch->setText(QString::fromStdString(TimeToWords(total * (1 - p))));
            Lschon->setText(QString::fromStdString(TimeToWords(elapsed)));
            Lges->setText(QString::fromStdString(TimeToWords(total)));
            Lfertig->setText(QString::fromStdString(rtl::TimeToStr(FStart + total)));
        }
        // The fraction is scaled to the bar's maximum and truncated, so p = 0.4567 gives 456.
        ProgressBar1->setValue(static_cast<int>(rtl::Trunc(p * ProgressBar1->maximum())));
        // Pending events are processed so the labels and the bar repaint during a loop that does
        // not return to the event loop.
        QApplication::processEvents();
    } catch (const std::exception &e) {
        // A progress display must never stop the reading or saving it shows.
        setWindowTitle(QString::fromUtf8(e.what()));
    }
}

void TProgressForm::LogProgress(std::int64_t i, std::int64_t n)
{
    // Calls with n of 0 or less are ignored, so the fraction is always defined.
    if (n > 0)
        Update(static_cast<double>(i) / static_cast<double>(n));
}

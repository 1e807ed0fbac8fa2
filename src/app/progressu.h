// The progress window shown while a log is read or saved: elapsed, remaining
// and total time in words, the clock time of completion and a bar.
#pragma once

#include "rtl/datetime.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;

// Takes the unit words of the progress texts from the current language; the
// program entry calls it once at start, after the language was chosen.
void InitProgressU();

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    // Modeless; centred on Owner, or on the screen when Owner is missing or
    // not visible.
    explicit TProgressForm(QWidget *Owner = nullptr);

    // p is the fraction done (0 to 1); p = 0 starts the clock. Lets pending
    // window messages run. Errors end up in the window caption.
    void Update(double p);
    // The log writer's callback: Update(i / n) when n > 0.
    void LogProgress(std::int64_t i, std::int64_t n);

    QGroupBox *GroupBox1; // its title is set by the caller
    QLabel *Cschon, *Lschon;
    QLabel *Cnoch, *Lnoch;
    QLabel *CGesamt, *Lges;
    QLabel *Cfertigum, *Lfertig;
    QProgressBar *ProgressBar1;

    // The clock (replaceable for tests).
    std::function<rtl::TDateTime()> Jetzt = [] { return rtl::Now(); };

protected:
    void showEvent(QShowEvent *e) override;

private:
    rtl::TDateTime FStart = 0;
};

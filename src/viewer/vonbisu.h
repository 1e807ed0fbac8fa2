// The viewer's time dialogs: TvonbisF, the time range dialog with its two
// masked edits, and the reading and writing of a date and time in the
// user's locale for the clock correction.
#pragma once

#include "rtl/datetime.h"

#include <QDialog>

#include <string>

class QGroupBox;
class QLineEdit;
class QLocale;
class QPushButton;

class TvonbisF : public QDialog {
    Q_OBJECT
public:
    explicit TvonbisF(QWidget *Owner = nullptr);

    QGroupBox *vonGroup;
    QGroupBox *bisGroup;
    QLineEdit *vonEdit; // mask "0000-00-00 00:00:00", blank "_"
    QLineEdit *bisEdit;
    QPushButton *OkButton;
    QPushButton *CancelButton;

    // The edits show DTtoMes(Time).
    void SetVon(rtl::TDateTime Time);
    void SetBis(rtl::TDateTime Time);
    // MesToDT of the edit's displayed text (blanks shown as "_"); a text
    // that is no date and time raises rtl::EConvertError.
    rtl::TDateTime GetVon() const;
    rtl::TDateTime GetBis() const;
};

// Reads Text as a date and time in the locale's short date format, a blank
// and its short time format (with or without seconds). A two-digit year
// lies within 50 years of today. False when the text does not read.
bool LiesLokaleZeit(const QLocale &Locale, const std::string &Text, rtl::TDateTime &T);
// The locale's short date format, a blank and its short time format, as
// the message of a clock correction without a readable comment names it.
std::string LokalesZeitFormat(const QLocale &Locale);
// T as the locale's short date and time with seconds.
std::string LokaleZeit(const QLocale &Locale, rtl::TDateTime T);

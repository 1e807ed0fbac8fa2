/*
 * Builds the time range dialog, which has two masked date-time edits in titled group boxes above
 * OK and Cancel, with their texts going through DTtoMes and MesToDT. It also reads and writes
 * dates in the locale's short formats. LiesLokaleZeit accepts the locale's time with or without
 * seconds, while LokaleZeit always writes seconds.
 */
#include "viewer/vonbisu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"
#include "viewer/vonbiszeit.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

QLineEdit *MaskenEdit(QGroupBox *box)
{
    auto *e = new QLineEdit(box);
    // Each 9 demands a digit, so unfilled positions stay as the blank _ and MesToDT rejects the
    // text; the width fits the sample text plus a fixed margin.
    e->setInputMask("9999-99-99 99:99:99;_");
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance("0000-00-00 00:00:00") + 48);
    auto *l = new QVBoxLayout(box);
    l->addWidget(e);
    return e;
}

} // namespace

TvonbisF::TvonbisF(QWidget *Owner) : QDialog(Owner)
{
    setObjectName("vonbisF");
    setWindowTitle("Zeitraum");
    vonGroup = new QGroupBox(S2Q(TR(wVon)), this);
    bisGroup = new QGroupBox(S2Q(TR(wBis)), this);
    vonEdit = MaskenEdit(vonGroup);
    bisEdit = MaskenEdit(bisGroup);
    OkButton = new QPushButton(S2Q(TR(wOK)), this);
    CancelButton = new QPushButton(S2Q(TR(wAbbrechen)), this);
    // OK is the default button, so Enter confirms the dialog.
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *l = new QVBoxLayout(this);
    l->addWidget(vonGroup);
    l->addWidget(bisGroup);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(OkButton);
    knoepfe->addWidget(CancelButton);
    l->addLayout(knoepfe);
    l->setSizeConstraint(QLayout::SetFixedSize); // sized to its contents
    PasseInBildschirm(this);
}

void TvonbisF::SetVon(rtl::TDateTime Time) { vonEdit->setText(S2Q(viewer::DTtoMes(Time))); }
void TvonbisF::SetBis(rtl::TDateTime Time) { bisEdit->setText(S2Q(viewer::DTtoMes(Time))); }
rtl::TDateTime TvonbisF::GetVon() const { return viewer::MesToDT(vonEdit->displayText().toStdString()); }
rtl::TDateTime TvonbisF::GetBis() const { return viewer::MesToDT(bisEdit->displayText().toStdString()); }

// ---- the locale's date and time ---------------------------------------------------

namespace {

QString MitSekunden(QString f)
{
    // Seconds are added after the first minutes field unless the format already has them: HH:mm
    // becomes HH:mm:ss and h:mm AP becomes h:mm:ss AP.
    if (f.contains("ss"))
        return f;
    const qsizetype m = f.indexOf("mm");
    if (m >= 0)
        f.insert(m + 2, ":ss");
    return f;
}

} // namespace

bool LiesLokaleZeit(const QLocale &Locale, const std::string &Text, rtl::TDateTime &T)
{
    const QString text = S2Q(Text).trimmed();
    const QString datum = Locale.dateFormat(QLocale::ShortFormat);
    const QString zeit = Locale.timeFormat(QLocale::ShortFormat);
    // The format without added seconds is tried first. The first format that parses decides the
    // result, even if TryEncodeDateTime then refuses the date it yields.
    for (const QString &f : {datum + " " + zeit, datum + " " + MitSekunden(zeit)}) {
        const QDateTime dt = Locale.toDateTime(text, f);
        if (!dt.isValid())
            continue;
        int jahr = dt.date().year();
        // a two-digit year reads as 19xx; it means the one within 50 years of today
        if (!f.contains("yyyy")) {
            const int heute = QDate::currentDate().year();
            // A year more than 50 years before the current one moves forward a century at a time
            // until it is inside that window.
            while (jahr < heute - 50)
                jahr += 100;
        }
        const QTime t = dt.time();
        return rtl::TryEncodeDateTime(jahr, dt.date().month(), dt.date().day(), t.hour(), t.minute(), t.second(),
                                      t.msec(), T);
    }
    return false;
}

std::string LokalesZeitFormat(const QLocale &Locale)
{
    return (Locale.dateFormat(QLocale::ShortFormat) + " " + Locale.timeFormat(QLocale::ShortFormat)).toStdString();
}

std::string LokaleZeit(const QLocale &Locale, rtl::TDateTime T)
{
    int j, m, d, h, n, s, z;
    // The value is decoded into fields and rebuilt as a Qt date and time, so that the locale's
    // short format, with seconds added, can write it.
    rtl::DecodeDateTime(T, j, m, d, h, n, s, z);
    const QString f =
        Locale.dateFormat(QLocale::ShortFormat) + " " + MitSekunden(Locale.timeFormat(QLocale::ShortFormat));
    return Locale.toString(QDateTime(QDate(j, m, d), QTime(h, n, s, z)), f).toStdString();
}

// The viewer's report dialog (File -> "Report…"): the title, the client and
// site lines, the paper and its orientation, the sections and the detail
// graphs of the survey report, then Save as PDF or Print.
#pragma once

#include "report/berichtmodell.h"
#include "report/berichtpaint.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TBerichtF : public QDialog {
    Q_OBJECT
public:
    // Titel: the proposed title (the log's); MitVergleich: a log is compared,
    // so the before/after page can be chosen.
    TBerichtF(QWidget *Owner, const std::string &Titel, bool MitVergleich = false);

    QLineEdit *TitelEdit;
    QPlainTextEdit *OrtMemo;
    QComboBox *PapierBox;             // A4, Letter
    QRadioButton *HochRadio, *QuerRadio;
    std::array<QCheckBox *, report::AbschnittZahl> AbschnittBoxen{};
    QDoubleSpinBox *DetailEdit;       // minutes either side, 0 = none
    QPushButton *PdfButton, *DruckButton, *CancelButton;

    // What the dialog ended with: the PDF file or the printer.
    bool Drucken() const { return FDrucken; }
    // The choices into the report's and the pages' options (range and
    // channels stay as the caller set them).
    void Uebernimm(report::TBerichtOptionen &O, report::TSeitenOptionen &S) const;

private:
    bool FDrucken = false;
};

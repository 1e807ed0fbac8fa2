// The viewer's report dialog (File -> "Report…"): the title, the client and
// site lines, the paper and its orientation, the sections, the detail graphs
// and the GPX track of the route with its time shift, then Save as PDF or
// Print.
#pragma once

#include "report/berichtmodell.h"
#include "report/berichtpaint.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct TKMLAuftrag;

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
    QLineEdit *GpxEdit;               // the GPX track of the route, "" = none
    QPushButton *GpxButton;           // chooses it through GpxWaehlen
    QCheckBox *VorschlagBox;          // the shift proposed as the KML export proposes it
    QDoubleSpinBox *VerschiebungEdit; // else this shift in seconds
    QPushButton *PdfButton, *DruckButton, *CancelButton;

    // Asks for a GPX file (the window's file question); true with a file.
    std::function<bool(std::string &)> GpxWaehlen;

    // What the dialog ended with: the PDF file or the printer.
    bool Drucken() const { return FDrucken; }
    // The choices into the report's and the pages' options (range and
    // channels stay as the caller set them).
    void Uebernimm(report::TBerichtOptionen &O, report::TSeitenOptionen &S) const;
    // The GPX track for the route ("" for none: the route is not chosen or
    // there is no file) and the time shift it is drawn with.
    std::string GpxDatei() const;
    void Verschiebung(TKMLAuftrag &A) const;

private:
    bool FDrucken = false;
    bool FSpur = false; // a GPX track is entered
    void GpxZustand();
};

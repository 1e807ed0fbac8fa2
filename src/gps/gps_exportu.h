// TGPS_ExportF: the dialog of the viewer's KML export. It offers the output
// file, the height scaling, all or the shown channels, the time step, the
// value per step and the time shift between the meter's clock and the GPS
// clock (proposed when it is shown), with a preview of the track that shows
// where the log covers it. The document itself is built by kmlexport.h.
#pragma once

#include "gps/kmlexport.h"

#include <QDialog>

#include <functional>

#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the export command hands to the dialog.
struct TKMLExportDaten {
    const TPosDaten *Pos = nullptr;              // the track and waypoints read
    std::vector<rtl::TDateTime> AudioAnfaenge;   // start times of the log's audio comments, in list order
    std::string Dateiname;                       // the proposed output file
    rtl::TDateTime ErsteZeit = 0, LetzteZeit = 0; // the log's first and last sample (0 without samples)
};

// The preview's paint box: it draws through TGPS_ExportF::PaintBox1Paint.
class TGPSVorschauBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPaintDevice *)> OnPaint;

protected:
    void paintEvent(QPaintEvent *) override;
};

class TGPS_ExportF : public QDialog {
    Q_OBJECT
public:
    explicit TGPS_ExportF(QWidget *Parent = nullptr);

    // The command's data; the proposed file name goes into the file field.
    void Setze(const TKMLExportDaten &Daten);

    // -- the choices --
    std::string GetDateiName() const;
    double GetSkalierung() const;    // metres per unit; 1 without a selection
    bool GetAlleKanaele() const;     // the first item
    double GetZeitschritt() const;   // days; 0.1 s without a selection
    TWertAuswahl GetWertAuswahl() const; // wa_max without a selection
    double GetZeitverschiebung() const;  // days
    TKMLOptionen Optionen() const;

    // -- handlers --
    void FormCreate();
    void FormShow();
    void PaintBox1Paint(QPaintDevice *Ziel);
    void ZeitverschiebungeditChange();
    void FileNameButtonClick();

    // -- components --
    QLineEdit *FileNameEdit;
    QToolButton *FileNameButton;
    QComboBox *SkalierungBox;
    QComboBox *allekanCombo;
    QComboBox *ZeitschrittCombo;
    QComboBox *MinMaxCombo;
    QDoubleSpinBox *Zeitverschiebungedit;
    TGPSVorschauBox *PaintBox1;
    QPushButton *OKButton;
    QPushButton *SchliessenButton;

protected:
    void showEvent(QShowEvent *e) override;

private:
    TKMLExportDaten FDaten;
};

// THFEinheitF: the dialog that asks for the HF analyser's set-up, measuring
// range and output voltage; Faktor() is the resulting conversion factor in
// uW/m^2 per mV (HFFaktor of hfeinheitu.h).
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class THFEinheitF : public QDialog {
    Q_OBJECT
public:
    explicit THFEinheitF(QWidget *parent = nullptr);

    double Faktor() const;

    QLabel *HFSLabel;
    QComboBox *HFSCombo;
    QLabel *HFLabel;
    QComboBox *HFCombo;
    QLabel *ASLabel;
    QComboBox *ASCombo;
    QPushButton *OKButton;
    QPushButton *CancelButton;
};

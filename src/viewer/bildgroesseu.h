// The size dialog of the graph export: width and height in pixels, each
// within the export's limits (graphexport.h).
#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

class TBildGroesseF : public QDialog {
    Q_OBJECT
public:
    explicit TBildGroesseF(QWidget *Owner = nullptr);

    QSpinBox *BreiteEdit;
    QSpinBox *HoeheEdit;
    QPushButton *OkButton;
    QPushButton *CancelButton;

    // Shows W x H, each brought into the limits.
    void Setze(int W, int H);
    int Breite() const;
    int Hoehe() const;
};

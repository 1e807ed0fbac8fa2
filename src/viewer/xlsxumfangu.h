// The question of the spreadsheet export: the visible range with the shown
// channels, or the whole log with every channel.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

class TXlsxUmfangF : public QDialog {
    Q_OBJECT
public:
    explicit TXlsxUmfangF(QWidget *Owner = nullptr);

    QRadioButton *SichtbarRadio; // chosen at first
    QRadioButton *GanzRadio;
    QPushButton *OkButton;
    QPushButton *CancelButton;

    // Whether the whole log is chosen.
    bool Ganz() const;
};

// TWerttabF: the value table window of the viewer. It shows the readings of
// the shown channels at the comments or audio comments in view as text to
// copy (viewer/werttabelle.h computes it), and hands a table of 4, 6 or 9
// rows to a new multipoint window. The viewer creates it once and keeps it;
// it recomputes on every change of its settings and every time the viewer's
// command asks, never by itself.
#pragma once

#include "viewer/werttabelle.h"

#include <QDialog>
#include <QGroupBox>
#include <QPointer>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TKIVOForm;
class TKivoMPForm;

// A group box of radio buttons, one chosen (or none): ItemIndex is the
// position of the chosen one, -1 for none. OnClick runs when the user
// chooses an item.
class TRadioGruppe : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGruppe(QWidget *Parent = nullptr);
    void SetItems(const QStringList &Items); // keeps the chosen position where it still exists
    int Anzahl() const;
    int ItemIndex() const;
    void SetItemIndex(int i); // any other position than 0..Anzahl-1 chooses none
    // Chooses item i as a click does (OnClick runs).
    void Klick(int i);
    std::function<void()> OnClick;

private:
    QButtonGroup *Gruppe;
};

class TWerttabF : public QDialog {
    Q_OBJECT
public:
    explicit TWerttabF(QWidget *Parent = nullptr);

    // The viewer whose log the table shows; set by the viewer's command.
    TKIVOForm *Viewer = nullptr;

    // The last table (rows, values, text).
    viewer::TWertTabelle Tabelle;
    // The settings as the controls hold them.
    viewer::TWerttabEinstellungen Einstellungen() const;

    // -- handlers --
    void FormShow();
    void WertArtRGClick();
    void EinstellungenGBClick();
    void OffsetEditChange();
    void SchreibeWerte();
    void MPMButtonClick();

    // The multipoint window the last MPMButtonClick opened (while it is open).
    QPointer<TKivoMPForm> MehrpunktFenster;

    // -- components --
    QGroupBox *EinstellungenGB;
    QScrollArea *EinstellungenBox; // the settings, scrolled when the screen is low
    TRadioGruppe *WertArtRG;
    TRadioGruppe *Zeitpunkt;
    QDoubleSpinBox *OffsetEdit;
    QWidget *DauerBox;
    QDoubleSpinBox *DauerE;
    TRadioGruppe *TrennerGB;
    TRadioGruppe *DecSeparator;
    QGroupBox *WerteGB;
    QPlainTextEdit *WerteMemo;
    QPushButton *MPMButton;
    QPushButton *SchliessenButton;

protected:
    void showEvent(QShowEvent *e) override;
};

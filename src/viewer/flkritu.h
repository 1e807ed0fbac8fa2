// TFlKritForm: the edge criterion dialog. The user picks the criterion kind
// and its value for one channel (or for all channels); every change is
// reported at once through the change notification, so the graph can show
// the criterion while the dialog is open. The rules are TFlKritWerte's.
#pragma once

#include "viewer/flkritwerte.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TFlKritForm : public QDialog {
    Q_OBJECT
public:
    explicit TFlKritForm(QWidget *Owner = nullptr);

    void SetAvg(double v) { W.SetAvg(v); }
    void SetStDev(double v) { W.SetStDev(v); }
    void SetKanalnummer(int n) { FKanal = n; }
    int GetKanalnummer() const { return FKanal; }
    // The window caption.
    void SetKanalName(const std::string &Name);
    void SetUnit(const std::string &Unit);
    void SetFlankenSchwellenArt(int Art);
    // The selected kind, 0..3, or -1 when none is selected.
    int GetFlankenSchwellenArt() const { return W.Art(); }
    void SetFlankenSchwelle(double v);
    double GetFlankenSchwelle() const { return W.Wert(); }
    // Called after every change of kind, value or "apply to all channels".
    void SetOnChange(std::function<void(TFlKritForm &)> f) { FOnChange = std::move(f); }
    bool ReadAlle() const;

    // The events (also run by tests).
    void KritClick();
    void VorgabeClick();

    QGroupBox *Krit;
    std::array<QRadioButton *, 4> KritKnoepfe;
    QDoubleSpinBox *Wert;
    QLabel *ELabel;
    QCheckBox *AlleBox;
    QPushButton *Vorgabe, *OKButton, *CancelButton;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void zeigen();      // the widgets from the state
    void benachrichtigen();

    TFlKritWerte W;
    int FKanal = -1;
    std::function<void(TFlKritForm &)> FOnChange;
    QButtonGroup *knopfGruppe_;
    bool zeigt_ = false; // the widgets are being set: their signals are not the user's
};

// TEinheitenform: the general unit conversion dialog. A formula
// display = a x^2 + b x + c + d sqrt(|x|) given by its four coefficients or,
// while d is 0, by three example points through which the parabola is
// fitted; the unit name of the result; a plot of the formula over the
// examples.
#pragma once

#include "viewer/einheitenrechnung.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;

class TEinheitenform : public QDialog {
    Q_OBJECT
public:
    explicit TEinheitenform(QWidget *Owner = nullptr);

    // What the caller hands in before showing.
    void SetBeispielX(int i, double x); // i = 0..2
    void SetFormel(const TFormel &F);
    void SetEinheit(const std::string &Einheit);

    const TFormel &GetFormel() const { return F; }
    const std::string &GetEinheit() const { return Einheit; }
    double BeispielX(int i) const { return X[std::size_t(i)]; }
    double BeispielY(int i) const { return Y[std::size_t(i)]; }

    // The events (also run by tests).
    // Any coefficient edit changed: the formula from the four edits, the
    // example outputs from it, the outputs enabled only while d = 0.
    void QuadratEditChange();
    // The example edit with this tag (10..12 inputs, 20..22 outputs) shows v.
    void Bspw0xChange(int Tag, double v);
    void EinheitenComboChange();

    std::array<QDoubleSpinBox *, 3> BspwX; // Bspw0x, bspw1x, bspw2x (tags 10..12)
    std::array<QDoubleSpinBox *, 3> BspwY; // bspw0y, bspw1y, bspw2y (tags 20..22)
    QDoubleSpinBox *QuadratEdit, *LinearEdit, *OffsetEdit, *sqrtEdit;
    QComboBox *EinheitenCombo;
    QWidget *PaintBox1;
    QGroupBox *BeispielGruppe, *FormelGruppe;
    QPushButton *OKButton, *CancelButton;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void beispieleZeigen();
    void formelZeigen();

    TFormel F;
    std::array<double, 3> X{0, 5, 10};
    std::array<double, 3> Y{0, 5, 10};
    std::string Einheit;
    bool zeigt_ = false; // edits being set: their signals are not the user's
};

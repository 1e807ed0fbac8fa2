/*
 * Builds the edge criterion dialog and keeps its widgets in step with a TFlKritWerte. Every setter
 * and every user event changes W first, then zeigen copies W into the widgets. User events also
 * run the change callback. The zeigt_ flag marks this copying, so the spin box's own signals
 * during zeigen are not taken as input. Showing the dialog reruns the kind step (KritClick), so
 * the remembered or default value and its rounding apply to whatever was set before.
 */
#include "viewer/flkritu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString S2Q(const std::string &s) { return QString::fromStdString(s); }
} // namespace

TFlKritForm::TFlKritForm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName("FlKritForm");
    setWindowFlag(Qt::Tool, true);
    Krit = new QGroupBox(S2Q(TR(wflankenkriterium)), this);
    auto *kl = new QVBoxLayout(Krit);
    knopfGruppe_ = new QButtonGroup(this);
    // The button ids 0..3, in this order, are the kind numbers that WaehleArt and zeigen use.
    const TWord texte[4] = {wAbsoluterAnstieg, wRelativerAnstieg, wFlankensteigung, wabsoluterSchwellenwert};
    for (int i = 0; i < 4; ++i) {
        KritKnoepfe[std::size_t(i)] = new QRadioButton(S2Q(TR(texte[i])), Krit);
        knopfGruppe_->addButton(KritKnoepfe[std::size_t(i)], i);
        kl->addWidget(KritKnoepfe[std::size_t(i)]);
    }
    Wert = new QDoubleSpinBox(this);
    Wert->setRange(TFlKritWerte::WertMin, TFlKritWerte::WertMax);
    Wert->setMaximumWidth(180); // the range's upper end would make the box a hundred digits wide
    Wert->setMinimumWidth(120);
    ELabel = new QLabel(this);
    ELabel->setMinimumWidth(50);
    AlleBox = new QCheckBox(S2Q(TR(wfuerAlleKanaeleUebernehmen)), this);
    Vorgabe = new QPushButton(S2Q(TR(wVorgabewert)), this);
    auto *knoepfe = new QDialogButtonBox(this);
    OKButton = knoepfe->addButton(S2Q(TR(wOK)), QDialogButtonBox::AcceptRole);
    CancelButton = knoepfe->addButton(S2Q(TR(wAbbrechen)), QDialogButtonBox::RejectRole);

    auto *wl = new QHBoxLayout;
    wl->addWidget(Wert);
    wl->addWidget(ELabel);
    wl->addStretch();
    wl->addWidget(Vorgabe);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    lay->addWidget(Krit);
    lay->addLayout(wl);
    lay->addWidget(AlleBox);
    lay->addWidget(knoepfe);

    // setChecked in zeigen emits no idClicked, so this runs only for clicks.
    connect(knopfGruppe_, &QButtonGroup::idClicked, this, [this](int id) {
        W.WaehleArt(id);
        zeigen();
        benachrichtigen();
    });
    connect(Wert, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // zeigen's setDecimals and setValue also emit valueChanged; without this check they would
        // overwrite the remembered value and notify.
        if (zeigt_)
            return;
        W.SetzeWert(v);
        benachrichtigen();
    });
    connect(Vorgabe, &QPushButton::clicked, this, [this] { VorgabeClick(); });
    // The box only notifies; its state is read through ReadAlle.
    connect(AlleBox, &QCheckBox::toggled, this, [this] { benachrichtigen(); });
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    zeigen();
    PasseInBildschirm(this);
}

void TFlKritForm::SetKanalName(const std::string &Name) { setWindowTitle(S2Q(Name)); }

void TFlKritForm::SetUnit(const std::string &Unit)
{
    W.SetUnit(Unit);
    zeigen();
}

void TFlKritForm::SetFlankenSchwellenArt(int Art)
{
    W.SetFlankenSchwellenArt(Art);
    zeigen();
}

void TFlKritForm::SetFlankenSchwelle(double v)
{
    W.SetFlankenSchwelle(v);
    zeigen();
}

bool TFlKritForm::ReadAlle() const { return AlleBox->isChecked(); }

void TFlKritForm::KritClick()
{
    W.Krit();
    zeigen();
    benachrichtigen();
}

void TFlKritForm::VorgabeClick()
{
    W.Vorgabe();
    zeigen();
    benachrichtigen();
}

void TFlKritForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Showing reapplies the selected kind and also fires the callback.
    KritClick();
}

void TFlKritForm::benachrichtigen()
{
    if (FOnChange)
        FOnChange(*this);
}

void TFlKritForm::zeigen()
{
    zeigt_ = true;
    const int art = W.Art();
    // An exclusive group keeps one button checked. Lifting it lets kind -1 uncheck all four.
    knopfGruppe_->setExclusive(false);
    for (int i = 0; i < 4; ++i)
        KritKnoepfe[std::size_t(i)]->setChecked(i == art);
    knopfGruppe_->setExclusive(true);
    ELabel->setText(S2Q(W.Label()));
    // The decimals are set before the value so setValue rounds to them. The step is one unit of
    // the last decimal: 0.1 for 1 decimal, 1 for 0.
    Wert->setDecimals(W.Dezimalen());
    Wert->setSingleStep(std::pow(10.0, -W.Dezimalen()));
    Wert->setValue(W.Wert());
    zeigt_ = false;
}

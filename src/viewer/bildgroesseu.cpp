/*
 * Builds the graph export's size dialog: two pixel spin boxes bounded by the export's limits, and
 * an OK and Cancel pair, all in a form of fixed size. A caller sets the starting size with Setze,
 * runs the dialog, and reads the chosen size back through Breite and Hoehe.
 */
#include "viewer/bildgroesseu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"
#include "viewer/graphexport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

// Each edit runs from viewer::MinBildSeite up to Max; acceleration lets a held arrow key step
// faster through the large range.
QSpinBox *GroessenEdit(QWidget *Owner, int Max)
{
    auto *e = new QSpinBox(Owner);
    e->setRange(viewer::MinBildSeite, Max);
    e->setSuffix(QStringLiteral(" px"));
    e->setAccelerated(true);
    return e;
}

} // namespace

TBildGroesseF::TBildGroesseF(QWidget *Owner) : QDialog(Owner)
{
    setObjectName("BildGroesseF");
    setWindowTitle(S2Q(TR(wBildgroesse)));
    BreiteEdit = GroessenEdit(this, viewer::MaxBildBreite);
    HoeheEdit = GroessenEdit(this, viewer::MaxBildHoehe);
    // the buttons in the platform's order
    auto *knoepfe = new QDialogButtonBox(this);
    OkButton = knoepfe->addButton(S2Q(TR(wOK)), QDialogButtonBox::AcceptRole);
    CancelButton = knoepfe->addButton(S2Q(TR(wAbbrechen)), QDialogButtonBox::RejectRole);
    // As the default button, OK is what Enter in either edit triggers.
    OkButton->setDefault(true);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *felder = new QFormLayout(this);
    felder->addRow(S2Q(TR(wBreite)), BreiteEdit);
    felder->addRow(S2Q(TR(wHoehe)), HoeheEdit);
    felder->addRow(knoepfe);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    felder->setSizeConstraint(QLayout::SetFixedSize);
    PasseInBildschirm(this);
}

// For example, a width of 0 shows as viewer::MinBildSeite, and Breite() then returns that clamped
// value rather than 0.
void TBildGroesseF::Setze(int W, int H)
{
    BreiteEdit->setValue(W); // QSpinBox keeps the value within its range
    HoeheEdit->setValue(H);
}

int TBildGroesseF::Breite() const { return BreiteEdit->value(); }
int TBildGroesseF::Hoehe() const { return HoeheEdit->value(); }

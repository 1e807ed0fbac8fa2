#include "viewer/bildgroesseu.h"

#include "app/translateu.h"
#include "viewer/graphexport.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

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
    OkButton = new QPushButton(S2Q(TR(wOK)), this);
    CancelButton = new QPushButton(S2Q(TR(wAbbrechen)), this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *l = new QVBoxLayout(this);
    auto *felder = new QFormLayout;
    felder->addRow(S2Q(TR(wBreite)), BreiteEdit);
    felder->addRow(S2Q(TR(wHoehe)), HoeheEdit);
    l->addLayout(felder);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(OkButton);
    knoepfe->addWidget(CancelButton);
    l->addLayout(knoepfe);
    l->setSizeConstraint(QLayout::SetFixedSize);
}

void TBildGroesseF::Setze(int W, int H)
{
    BreiteEdit->setValue(W); // QSpinBox keeps the value within its range
    HoeheEdit->setValue(H);
}

int TBildGroesseF::Breite() const { return BreiteEdit->value(); }
int TBildGroesseF::Hoehe() const { return HoeheEdit->value(); }

/*
 * A dialog whose state is the formula F, three example inputs X and three outputs Y. Its edits
 * only show that state. formelZeigen and beispieleZeigen write the state into the edits with
 * zeigt_ set, so the valueChanged handlers ignore those writes. A user edit of a coefficient goes
 * through QuadratEditChange, which rebuilds F and then Y. An edit of an example goes through
 * Bspw0xChange: while d is not 0 it recomputes Y from F, and otherwise it fits the parabola
 * through the three points. The preview widget paints from the dialog's getters and is repainted
 * after each change.
 */
#include "viewer/einheiten.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"
#include "gfx/tcanvas.h"
#include "viewer/einheitenpaint.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

// The range of ±1e99 leaves the value in effect unbounded. Values show with four decimals, and the
// step of 0.0001 matches the last one.
QDoubleSpinBox *ZahlFeld(QWidget *Eltern, int Tag)
{
    auto *e = new QDoubleSpinBox(Eltern);
    e->setRange(-1e99, 1e99);
    e->setDecimals(4);
    e->setSingleStep(0.0001);
    e->setMinimumWidth(110);
    e->setMaximumWidth(140); // the range's ends would make the box a hundred digits wide
    // The tag tells Bspw0xChange which example a signal comes from: tens digit 1 is an input, 2 is
    // an output, and the units digit is the index.
    e->setProperty("tag", Tag);
    return e;
}

// The preview plot: paints the dialog's formula and examples.
class TVorschau : public QWidget {
public:
    TVorschau(const TEinheitenform &Form, QWidget *Eltern) : QWidget(Eltern), form_(Form)
    {
        setMinimumSize(420, 300);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QImage bild = gfx::NewBitmap(width(), height(), devicePixelRatioF(), gfx::clWhite);
        {
            gfx::TCanvas c(bild);
            viewer::PaintFormelVorschau(c, width(), height(), form_.GetFormel(),
                                {form_.BeispielX(0), form_.BeispielX(1), form_.BeispielX(2)},
                                {form_.BeispielY(0), form_.BeispielY(1), form_.BeispielY(2)});
        }
        QPainter(this).drawImage(0, 0, bild);
    }

private:
    // The preview holds a reference to the dialog, which is its parent and so outlives it.
    const TEinheitenform &form_;
};

} // namespace

TEinheitenform::TEinheitenform(QWidget *Owner) : QDialog(Owner)
{
    setObjectName("Einheitenform");
    setWindowTitle(S2Q(TR(wEinheitenUmrechnen)));

    BeispielGruppe = new QGroupBox(S2Q(TR(wBeispielwerte)), this);
    auto *bl = new QGridLayout(BeispielGruppe);
    bl->addWidget(new QLabel(S2Q(TR(wEingang)), BeispielGruppe), 0, 1);
    bl->addWidget(new QLabel(S2Q(TR(wAusgang)), BeispielGruppe), 0, 2);
    for (int i = 0; i < 3; ++i) {
        // The example edits get tags 10 to 12 for inputs and 20 to 22 for outputs; the coefficient
        // edits get 0 to 3, which Bspw0xChange never sees.
        BspwX[std::size_t(i)] = ZahlFeld(BeispielGruppe, 10 + i);
        BspwY[std::size_t(i)] = ZahlFeld(BeispielGruppe, 20 + i);
        bl->addWidget(BspwX[std::size_t(i)], i + 1, 1);
        bl->addWidget(BspwY[std::size_t(i)], i + 1, 2);
    }
    BspwX[0]->setObjectName("Bspw0x");
    BspwX[1]->setObjectName("bspw1x");
    BspwX[2]->setObjectName("bspw2x");
    BspwY[0]->setObjectName("bspw0y");
    BspwY[1]->setObjectName("bspw1y");
    BspwY[2]->setObjectName("bspw2y");

    FormelGruppe = new QGroupBox(S2Q(TR(wFormel)), this);
    auto *fl = new QHBoxLayout(FormelGruppe);
    QuadratEdit = ZahlFeld(FormelGruppe, 0);
    LinearEdit = ZahlFeld(FormelGruppe, 1);
    OffsetEdit = ZahlFeld(FormelGruppe, 2);
    sqrtEdit = ZahlFeld(FormelGruppe, 3);
    fl->addWidget(new QLabel(S2Q(TR(wAnzeige)) + "=", FormelGruppe));
    fl->addWidget(QuadratEdit);
    fl->addWidget(new QLabel("x^2 +", FormelGruppe));
    fl->addWidget(LinearEdit);
    fl->addWidget(new QLabel("x +", FormelGruppe));
    fl->addWidget(OffsetEdit);
    fl->addWidget(new QLabel("+", FormelGruppe));
    fl->addWidget(sqrtEdit);
    fl->addWidget(new QLabel("sqrt(x)", FormelGruppe));

    EinheitenCombo = new QComboBox(this);
    EinheitenCombo->setEditable(true);
    EinheitenCombo->addItems({"V/m", "uW/m^2", "mW/m^2", "kA/m"});
    auto *el = new QHBoxLayout;
    el->addWidget(new QLabel(S2Q(TR(wEinheit)), this));
    el->addWidget(EinheitenCombo, 1);

    PaintBox1 = new TVorschau(*this, this);

    auto *knoepfe = new QDialogButtonBox(this);
    OKButton = knoepfe->addButton(S2Q(TR(wOK)), QDialogButtonBox::AcceptRole);
    CancelButton = knoepfe->addButton(S2Q(TR(wAbbrechen)), QDialogButtonBox::RejectRole);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *links = new QVBoxLayout;
    links->addWidget(BeispielGruppe);
    links->addLayout(el);
    links->addStretch();
    auto *oben = new QHBoxLayout;
    oben->addLayout(links);
    oben->addWidget(PaintBox1, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(FormelGruppe);
    lay->addLayout(oben, 1);
    lay->addWidget(knoepfe);

    for (QDoubleSpinBox *e : {QuadratEdit, LinearEdit, OffsetEdit, sqrtEdit})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!zeigt_)
                QuadratEditChange();
        });
    for (QDoubleSpinBox *e : BspwX)
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, e](double v) {
            if (!zeigt_)
                Bspw0xChange(e->property("tag").toInt(), v);
        });
    for (QDoubleSpinBox *e : BspwY)
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, e](double v) {
            if (!zeigt_)
                Bspw0xChange(e->property("tag").toInt(), v);
        });
    connect(EinheitenCombo, &QComboBox::currentTextChanged, this, [this] { EinheitenComboChange(); });

    // At construction the edits show the default F and the examples {0, 5, 10}.
    // EinheitenComboChange takes the combo's first entry, "V/m", as the unit.
    formelZeigen();
    beispieleZeigen();
    EinheitenComboChange();
    PasseInBildschirm(this);
}

void TEinheitenform::SetBeispielX(int i, double x)
{
    // An index outside 0..2 is ignored. The new input is only shown here; its output is recomputed
    // when the dialog is shown.
    if (i < 0 || i > 2)
        return;
    X[std::size_t(i)] = x;
    beispieleZeigen();
}

void TEinheitenform::SetFormel(const TFormel &Formel)
{
    F = Formel;
    formelZeigen();
}

void TEinheitenform::SetEinheit(const std::string &e)
{
    EinheitenCombo->setEditText(S2Q(e));
    // Called directly, so Einheit is set whether or not setEditText emits currentTextChanged.
    EinheitenComboChange();
}

void TEinheitenform::EinheitenComboChange() { Einheit = EinheitenCombo->currentText().toStdString(); }

void TEinheitenform::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The formula passes through the edits and is read back, so F ends up rounded to their four
    // decimals, and Y follows it.
    formelZeigen();
    QuadratEditChange();
}

void TEinheitenform::QuadratEditChange()
{
    F = TFormel{QuadratEdit->value(), LinearEdit->value(), OffsetEdit->value(), sqrtEdit->value()};
    for (std::size_t i = 0; i < 3; ++i)
        Y[i] = F(X[i]);
    beispieleZeigen();
    PaintBox1->update();
}

void TEinheitenform::Bspw0xChange(int Tag, double v)
{
    // For example, tag 21 gives i = 1 with tens digit 2, so the value is output 1.
    const int i = Tag % 10;
    if (i < 0 || i > 2)
        return;
    if (Tag / 10 == 1)
        X[std::size_t(i)] = v;
    // With a root term, only the inputs count: the outputs are recomputed from F and any typed
    // output is overwritten.
    if (F.d != 0) {
        // outputs follow the formula while the root term is in use
        for (std::size_t j = 0; j < 3; ++j)
            Y[j] = F(X[j]);
        beispieleZeigen();
        PaintBox1->update();
        return;
    }
    if (Tag / 10 == 2)
        Y[std::size_t(i)] = v;
    // The coefficient edits are refreshed only when ParabelDurch reports success.
    if (ParabelDurch(X, Y, F))
        formelZeigen();
    PaintBox1->update();
}

void TEinheitenform::formelZeigen()
{
    zeigt_ = true;
    QuadratEdit->setValue(F.a);
    LinearEdit->setValue(F.b);
    OffsetEdit->setValue(F.c);
    sqrtEdit->setValue(F.d);
    zeigt_ = false;
}

void TEinheitenform::beispieleZeigen()
{
    zeigt_ = true;
    for (std::size_t i = 0; i < 3; ++i) {
        BspwX[i]->setValue(X[i]);
        BspwY[i]->setValue(Y[i]);
        // Outputs can be typed only while d is 0, since otherwise they follow the formula.
        BspwY[i]->setEnabled(F.d == 0);
    }
    zeigt_ = false;
}

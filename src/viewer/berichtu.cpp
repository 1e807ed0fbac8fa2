#include "viewer/berichtu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

} // namespace

TBerichtF::TBerichtF(QWidget *Owner, const std::string &Titel) : QDialog(Owner)
{
    setObjectName("BerichtF");
    setWindowTitle(S2Q(TR(wBerichtDialog)));
    TitelEdit = new QLineEdit(S2Q(Titel), this);
    OrtMemo = new QPlainTextEdit(this);
    OrtMemo->setTabChangesFocus(true);
    OrtMemo->setFixedHeight(OrtMemo->fontMetrics().lineSpacing() * 4 + 12);
    PapierBox = new QComboBox(this);
    PapierBox->addItems({QStringLiteral("A4"), QStringLiteral("Letter")});
    HochRadio = new QRadioButton(S2Q(TR(wBerichtHochformat)), this);
    QuerRadio = new QRadioButton(S2Q(TR(wBerichtQuerformat)), this);
    HochRadio->setChecked(true);
    auto *lage = new QHBoxLayout;
    lage->addWidget(PapierBox);
    lage->addWidget(HochRadio);
    lage->addWidget(QuerRadio);
    lage->addStretch();

    // the sections; the route needs a GPX track, which the batch tool takes
    auto *abschnitte = new QGroupBox(S2Q(TR(wBerichtAbschnitte)), this);
    auto *spalteA = new QVBoxLayout(abschnitte);
    const TWord namen[report::AbschnittZahl] = {wBerichtDeckblatt, wBerichtUebersicht, wBerichtStatistik, wBerichtBaender,
                                                wBerichtProfil,    wBerichtKommentare, wBerichtRoute};
    for (int a = 0; a < report::AbschnittZahl; ++a) {
        AbschnittBoxen[std::size_t(a)] = new QCheckBox(S2Q(TR(namen[a])), abschnitte);
        AbschnittBoxen[std::size_t(a)]->setChecked(a != report::ab_route);
        spalteA->addWidget(AbschnittBoxen[std::size_t(a)]);
    }
    AbschnittBoxen[report::ab_route]->setEnabled(false);
    DetailEdit = new QDoubleSpinBox(this);
    DetailEdit->setRange(0, 24 * 60);
    DetailEdit->setDecimals(1);
    DetailEdit->setValue(0);

    auto *form = new QFormLayout;
    form->addRow(S2Q(TR(wBerichtTitel)), TitelEdit);
    form->addRow(S2Q(TR(wBerichtOrt)), OrtMemo);
    form->addRow(S2Q(TR(wBerichtPapier)), lage);
    form->addRow(S2Q(TR(wBerichtDetailMinuten)), DetailEdit);

    auto *knoepfe = new QDialogButtonBox(this);
    PdfButton = knoepfe->addButton(S2Q(TR(wBerichtAlsPdf)), QDialogButtonBox::AcceptRole);
    DruckButton = knoepfe->addButton(S2Q(TR(wDrucken)), QDialogButtonBox::AcceptRole);
    CancelButton = knoepfe->addButton(S2Q(TR(wAbbrechen)), QDialogButtonBox::RejectRole);
    PdfButton->setDefault(true);
    connect(PdfButton, &QPushButton::clicked, this, [this] {
        FDrucken = false;
        accept();
    });
    connect(DruckButton, &QPushButton::clicked, this, [this] {
        FDrucken = true;
        accept();
    });
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Return makes a new line in the client and site lines, Tab goes on to
    // the next field; Ctrl+Return (or the keypad's Enter) saves the PDF, as
    // the default button does
    auto *bestaetigen = new QAction(this);
    bestaetigen->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    addAction(bestaetigen);
    connect(bestaetigen, &QAction::triggered, PdfButton, &QPushButton::click);

    auto *spalte = new QVBoxLayout(this);
    spalte->addLayout(form);
    spalte->addWidget(abschnitte);
    spalte->addWidget(knoepfe);
    PasseInBildschirm(this);
}

void TBerichtF::Uebernimm(report::TBerichtOptionen &O, report::TSeitenOptionen &S) const
{
    O.Titel = TitelEdit->text().toStdString();
    O.Ort.clear();
    for (const QString &z : OrtMemo->toPlainText().split('\n'))
        if (!z.trimmed().isEmpty())
            O.Ort.push_back(z.toStdString());
    for (int a = 0; a < report::AbschnittZahl; ++a)
        O.Abschnitte[std::size_t(a)] = AbschnittBoxen[std::size_t(a)]->isChecked();
    O.DetailMinuten = DetailEdit->value();
    S.Papier = PapierBox->currentIndex() == 1 ? report::pa_letter : report::pa_a4;
    S.Quer = QuerRadio->isChecked();
}

/*
 * Builds the report dialog and reads its choices back. The constructor lays out the fields, one
 * checkbox per report section and the GPX row, and wires the buttons. PDF and Print both accept
 * the dialog and differ only in FDrucken, which Drucken() reports afterwards. GpxZustand keeps the
 * route box and the shift fields in step with the GPX field and the proposal box. Once the dialog
 * is accepted, the caller reads the results through Uebernimm, GpxDatei and Verschiebung.
 */
#include "viewer/berichtu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"
#include "gps/kmlexport.h"
#include "rtl/datetime.h"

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

TBerichtF::TBerichtF(QWidget *Owner, const std::string &Titel, bool MitVergleich) : QDialog(Owner)
{
    setObjectName("BerichtF");
    setWindowTitle(S2Q(TR(wBerichtDialog)));
    TitelEdit = new QLineEdit(S2Q(Titel), this);
    OrtMemo = new QPlainTextEdit(this);
    OrtMemo->setTabChangesFocus(true);
    // Four text lines plus a 12-pixel margin fix the height of the client and site field.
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

    // the sections; the route needs a GPX track, the before/after page a
    // compared log
    auto *abschnitte = new QGroupBox(S2Q(TR(wBerichtAbschnitte)), this);
    auto *spalteA = new QVBoxLayout(abschnitte);
    // The names must follow the order of the section indices, since a indexes namen and
    // AbschnittBoxen and is compared with the ab_ constants.
    const TWord namen[report::AbschnittZahl] = {wBerichtDeckblatt,  wBerichtUebersicht, wBerichtStatistik,
                                                wBerichtVorherNachher, wBerichtBaender, wBerichtProfil,
                                                wBerichtKommentare, wBerichtRoute};
    for (int a = 0; a < report::AbschnittZahl; ++a) {
        AbschnittBoxen[std::size_t(a)] = new QCheckBox(S2Q(TR(namen[a])), abschnitte);
        // Every section starts checked except two: the route, which GpxZustand checks once a track
        // is entered, and the before/after page, which is checked only when a log is compared.
        AbschnittBoxen[std::size_t(a)]->setChecked(a != report::ab_route &&
                                                   (a != report::ab_vorherNachher || MitVergleich));
        spalteA->addWidget(AbschnittBoxen[std::size_t(a)]);
    }
    // Without a compared log the before/after box stays unchecked and cannot be changed.
    AbschnittBoxen[report::ab_vorherNachher]->setEnabled(MitVergleich);
    DetailEdit = new QDoubleSpinBox(this);
    // From 0 to 24*60 = 1440 minutes, with one decimal place.
    DetailEdit->setRange(0, 24 * 60);
    DetailEdit->setDecimals(1);
    DetailEdit->setValue(0);

    // the GPX track of the route and the time shift, as the KML export takes them
    GpxEdit = new QLineEdit(this);
    GpxButton = new QPushButton(QStringLiteral("…"), this);
    auto *gpx = new QHBoxLayout;
    gpx->addWidget(GpxEdit, 1);
    gpx->addWidget(GpxButton);
    VorschlagBox = new QCheckBox(S2Q(TR(wBerichtGpxVorschlag)), this);
    VorschlagBox->setChecked(true);
    VerschiebungEdit = new QDoubleSpinBox(this);
    // The shift is bounded by KMLMaxVerschiebung in either direction and is shown in seconds;
    // Verschiebung converts it to days.
    VerschiebungEdit->setRange(-KMLMaxVerschiebung, KMLMaxVerschiebung);
    VerschiebungEdit->setDecimals(1);
    VerschiebungEdit->setSuffix(QStringLiteral(" s"));
    auto *verschiebung = new QHBoxLayout;
    verschiebung->addWidget(VerschiebungEdit);
    verschiebung->addWidget(VorschlagBox);
    verschiebung->addStretch();
    // The chooser starts from the typed name. The field is replaced only when GpxWaehlen is set
    // and answers true, so an unset GpxWaehlen leaves the button without effect.
    connect(GpxButton, &QPushButton::clicked, this, [this] {
        std::string datei = GpxEdit->text().toStdString();
        if (GpxWaehlen && GpxWaehlen(datei))
            GpxEdit->setText(S2Q(datei));
    });
    // Typing a track and toggling the proposal both re-run GpxZustand, so the route box and the
    // shift field follow every change.
    connect(GpxEdit, &QLineEdit::textChanged, this, [this] { GpxZustand(); });
    connect(VorschlagBox, &QCheckBox::toggled, this, [this] { GpxZustand(); });

    auto *form = new QFormLayout;
    form->addRow(S2Q(TR(wBerichtTitel)), TitelEdit);
    form->addRow(S2Q(TR(wBerichtOrt)), OrtMemo);
    form->addRow(S2Q(TR(wBerichtPapier)), lage);
    form->addRow(S2Q(TR(wBerichtDetailMinuten)), DetailEdit);
    form->addRow(S2Q(TR(wBerichtGpx)), gpx);
    form->addRow(S2Q(TR(wBerichtGpxVerschiebung)), verschiebung);

    auto *knoepfe = new QDialogButtonBox(this);
    PdfButton = knoepfe->addButton(S2Q(TR(wBerichtAlsPdf)), QDialogButtonBox::AcceptRole);
    DruckButton = knoepfe->addButton(S2Q(TR(wDrucken)), QDialogButtonBox::AcceptRole);
    CancelButton = knoepfe->addButton(S2Q(TR(wAbbrechen)), QDialogButtonBox::RejectRole);
    PdfButton->setDefault(true);
    // Both accept buttons set FDrucken before accept(), so Drucken() tells the caller which one
    // closed the dialog.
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
    // Ctrl with either Return key clicks the PDF button, taking the same path as pressing it.
    bestaetigen->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    addAction(bestaetigen);
    connect(bestaetigen, &QAction::triggered, PdfButton, &QPushButton::click);

    auto *spalte = new QVBoxLayout(this);
    spalte->addLayout(form);
    spalte->addWidget(abschnitte);
    spalte->addWidget(knoepfe);
    // Run once after building, so the route box and the shift fields start disabled while the GPX
    // field is empty.
    GpxZustand();
    PasseInBildschirm(this);
}

// The route can be chosen with a track, and is when a track is entered; the
// shift is typed when it is not proposed.
void TBerichtF::GpxZustand()
{
    // FSpur holds the previous state, so the route box is checked or unchecked only when a track
    // appears or vanishes. While a track stays entered, the user's own choice is kept: typing a
    // name checks the route, and unchecking it and then editing the name leaves it unchecked.
    const bool spur = !GpxEdit->text().trimmed().isEmpty();
    AbschnittBoxen[report::ab_route]->setEnabled(spur);
    if (spur != FSpur)
        AbschnittBoxen[report::ab_route]->setChecked(spur);
    FSpur = spur;
    VorschlagBox->setEnabled(spur);
    VerschiebungEdit->setEnabled(spur && !VorschlagBox->isChecked());
}

std::string TBerichtF::GpxDatei() const
{
    // When the route box is unchecked the answer is empty even with a file entered, so the caller
    // draws no route.
    return AbschnittBoxen[report::ab_route]->isChecked() ? GpxEdit->text().trimmed().toStdString() : std::string();
}

void TBerichtF::Verschiebung(TKMLAuftrag &A) const
{
    A.AutoVerschiebung = VorschlagBox->isChecked();
    // The seconds are divided by rtl::SecsPerDay because the date-time unit is days. The typed
    // shift is handed over even when the proposal is chosen.
    A.Optionen.Zeitverschiebung = VerschiebungEdit->value() / rtl::SecsPerDay;
}

void TBerichtF::Uebernimm(report::TBerichtOptionen &O, report::TSeitenOptionen &S) const
{
    O.Titel = TitelEdit->text().toStdString();
    O.Ort.clear();
    // Each line of the field becomes one Ort entry. Blank and whitespace-only lines are dropped,
    // but the lines that are kept are not trimmed.
    for (const QString &z : OrtMemo->toPlainText().split('\n'))
        if (!z.trimmed().isEmpty())
            O.Ort.push_back(z.toStdString());
    for (int a = 0; a < report::AbschnittZahl; ++a)
        O.Abschnitte[std::size_t(a)] = AbschnittBoxen[std::size_t(a)]->isChecked();
    O.DetailMinuten = DetailEdit->value();
    // Index 1 is Letter, the second item added in the constructor; any other index gives A4.
    S.Papier = PapierBox->currentIndex() == 1 ? report::pa_letter : report::pa_a4;
    // Portrait is simply QuerRadio unchecked; HochRadio itself is never read.
    S.Quer = QuerRadio->isChecked();
}

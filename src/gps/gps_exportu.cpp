/*
 * Builds the KML export dialog in code: a form of output file, scaling, channel, time step and
 * value choices plus a time-shift spin box, with OK/Close buttons and a preview box beside it.
 * Setze stores the command's data before the dialog is shown; a program-initiated show then
 * proposes a shift from that data, and each shift change repaints the preview. The getters turn
 * combo indexes into entries of the export's tables, and Optionen bundles them.
 */
#include "gps/gps_exportu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"
#include "gfx/tcanvas.h"
#include "gps/gpsvorschau.h"
#include "rtl/fileutils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }
QString T(TWord w) { return S2Q(TR(w)); }

} // namespace

// Draws only through OnPaint, which the dialog's constructor sets; with no function assigned the
// box stays blank.
void TGPSVorschauBox::paintEvent(QPaintEvent *)
{
    if (OnPaint)
        OnPaint(this);
}

TGPS_ExportF::TGPS_ExportF(QWidget *Parent) : QDialog(Parent)
{
    PasseInBildschirm(this, 760, 560);
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QVBoxLayout;
    auto *form = new QFormLayout;

    auto *dateiZeile = new QHBoxLayout;
    FileNameEdit = new QLineEdit(this);
    FileNameButton = new QToolButton(this);
    FileNameButton->setText("...");
    dateiZeile->addWidget(FileNameEdit, 1);
    dateiZeile->addWidget(FileNameButton);
    form->addRow(T(wAusgabedatei), dateiZeile);

    SkalierungBox = new QComboBox(this);
    form->addRow(T(wskalierung), SkalierungBox);
    allekanCombo = new QComboBox(this);
    form->addRow(T(wKanaele), allekanCombo);
    ZeitschrittCombo = new QComboBox(this);
    form->addRow(T(wMinimalerZeitschritt), ZeitschrittCombo);
    MinMaxCombo = new QComboBox(this);
    form->addRow(T(wWertauswahl), MinMaxCombo);

    auto *schiebZeile = new QHBoxLayout;
    Zeitverschiebungedit = new QDoubleSpinBox(this);
    // The shift is edited in seconds, symmetric around zero; GetZeitverschiebung converts it to
    // days.
    Zeitverschiebungedit->setRange(-KMLMaxVerschiebung, KMLMaxVerschiebung);
    Zeitverschiebungedit->setSingleStep(1);
    Zeitverschiebungedit->setDecimals(1);
    schiebZeile->addWidget(Zeitverschiebungedit, 1);
    schiebZeile->addWidget(new QLabel("s", this));
    form->addRow(T(wZeitverschiebung), schiebZeile);
    links->addLayout(form);
    links->addStretch(1);

    // OK answers 1 (QDialog::Accepted); the toolkit's own Close button cancels
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
    OKButton = knoepfe->button(QDialogButtonBox::Ok);
    SchliessenButton = knoepfe->button(QDialogButtonBox::Close);
    links->addWidget(knoepfe);
    haupt->addLayout(links);

    PaintBox1 = new TGPSVorschauBox(this);
    PaintBox1->setMinimumSize(300, 300);
    haupt->addWidget(PaintBox1, 1);

    connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(SchliessenButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(FileNameButton, &QToolButton::clicked, this, [this] { FileNameButtonClick(); });
    connect(Zeitverschiebungedit, &QDoubleSpinBox::valueChanged, this, [this] { ZeitverschiebungeditChange(); });
    // The preview box holds no drawing code of its own; it calls back into the dialog.
    PaintBox1->OnPaint = [this](QPaintDevice *d) { PaintBox1Paint(d); };
    // Runs after every widget exists, because it fills the combos created above.
    FormCreate();
}

void TGPS_ExportF::FormCreate()
{
    setWindowTitle(T(wKMLerzeugen));
    SkalierungBox->clear();
    // GetSkalierung reads KMLSkalierungen at the same index, so these nine labels must stay in
    // step with that table; index 4 ("1m") is the default.
    SkalierungBox->addItems(
        {"0.0001m", "0.001m", "0.01m", "0.1m", "1m", "10m", "100m", "1000m", "10000m"});
    SkalierungBox->setCurrentIndex(4);
    allekanCombo->clear();
    allekanCombo->addItems({T(wAlles), T(wAusgewaehlte)});
    allekanCombo->setCurrentIndex(0);
    ZeitschrittCombo->clear();
    // The index picks an entry of KMLZeitschritte, and index 2 is also the getter's fallback.
    ZeitschrittCombo->addItems({"10s", "1s", "0,1s"});
    ZeitschrittCombo->setCurrentIndex(2);
    MinMaxCombo->clear();
    // The index is cast straight to TWertAuswahl, so this order must follow that enum.
    MinMaxCombo->addItems({T(wminimum), T(wmaximum), T(wDurchschnitt)});
    MinMaxCombo->setCurrentIndex(1);
}

void TGPS_ExportF::Setze(const TKMLExportDaten &Daten)
{
    // Only the pointer to the track is copied, so the track must outlive the dialog's use of
    // FDaten.
    FDaten = Daten;
    FileNameEdit->setText(S2Q(Daten.Dateiname));
}

void TGPS_ExportF::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as restoring a minimised window, skip the proposal so that a shift
    // the user typed survives.
    if (!e->spontaneous())
        FormShow();
}

void TGPS_ExportF::FormShow()
{
    // Without a track nothing is proposed and the field keeps its value.
    if (FDaten.Pos)
        Zeitverschiebungedit->setValue(
            VerschiebungImFeld(VorgeschlageneVerschiebung(*FDaten.Pos, FDaten.AudioAnfaenge, FDaten.ErsteZeit)));
}

void TGPS_ExportF::ZeitverschiebungeditChange() { PaintBox1->update(); }

void TGPS_ExportF::PaintBox1Paint(QPaintDevice *Ziel)
{
    if (!FDaten.Pos)
        return;
    gfx::TCanvas c(Ziel);
    // The box's full client area is handed over, with the shift already in days.
    ZeichneGPSVorschau(c, {0, 0, PaintBox1->width(), PaintBox1->height()}, *FDaten.Pos, FDaten.ErsteZeit,
                       FDaten.LetzteZeit, GetZeitverschiebung());
}

void TGPS_ExportF::FileNameButtonClick()
{
    const std::string jetzt = FileNameEdit->text().toStdString();
    const QString f = QFileDialog::getSaveFileName(this, T(wAusgabedatei), S2Q(jetzt), "KML (*.kml)");
    // A cancelled file dialog returns an empty string, and the current name is kept.
    if (!f.isEmpty())
        FileNameEdit->setText(f);
}

std::string TGPS_ExportF::GetDateiName() const { return FileNameEdit->text().toStdString(); }

double TGPS_ExportF::GetSkalierung() const
{
    const int i = SkalierungBox->currentIndex();
    // With no selection the index is -1, which gives a scale of 1.
    return i >= 0 && std::size_t(i) < KMLSkalierungen.size() ? KMLSkalierungen[std::size_t(i)] : 1;
}

bool TGPS_ExportF::GetAlleKanaele() const { return allekanCombo->currentIndex() == 0; }

double TGPS_ExportF::GetZeitschritt() const
{
    const int i = ZeitschrittCombo->currentIndex();
    return i >= 0 && std::size_t(i) < KMLZeitschritte.size() ? KMLZeitschritte[std::size_t(i)] : KMLZeitschritte[2];
}

TWertAuswahl TGPS_ExportF::GetWertAuswahl() const
{
    const int i = MinMaxCombo->currentIndex();
    // Any index outside 0 to wa_avg, such as -1, falls back to wa_max.
    return i >= 0 && i <= int(wa_avg) ? TWertAuswahl(i) : wa_max;
}

// Dividing by the seconds per day makes the shift a day fraction that can be subtracted from
// TDateTime values directly.
double TGPS_ExportF::GetZeitverschiebung() const { return Zeitverschiebungedit->value() / rtl::SecsPerDay; }

TKMLOptionen TGPS_ExportF::Optionen() const
{
    TKMLOptionen o;
    o.Zeitverschiebung = GetZeitverschiebung();
    o.Zeitschritt = GetZeitschritt();
    o.WertAuswahl = GetWertAuswahl();
    o.Skalierung = GetSkalierung();
    o.AlleKanaele = GetAlleKanaele();
    return o;
}

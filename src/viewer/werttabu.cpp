/*
 * Builds and drives the value table window: a scrolled column of settings (value kind, row source,
 * delay, duration, field and decimal separators) beside a read-only text of the table, plus a
 * multipoint button and a Close button. Every change of a setting ends in SchreibeWerte, which
 * reads the controls through Einstellungen, computes the table from the viewer's log and audio
 * list, and shows its text, its caption and, for a suitable row count, the multipoint button.
 * FormShow runs on each show started by the program; it relabels everything in the current
 * language, resets the choices and recomputes. While Viewer is null nothing is computed.
 * TRadioGruppe gives each button its position as id, so ItemIndex maps straight onto the setting
 * enums.
 */
#include "viewer/werttabu.h"

#include "app/bildschirmu.h"
#include "app/translateu.h"
#include "multipoint/kivo_mpu.h"
#include "rtl/numfmt.h"
#include "viewer/kivoform.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace viewer;

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }
QString T(TWord w) { return S2Q(TR(w)); }

// A scroll area as wide as what it holds: it scrolls up and down only, and
// its width follows its content (items in another language, a hidden row).
class TSenkrechtRollen : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The width is the inner widget's preferred width plus the vertical scrollbar and both frame
    // edges, so the content never needs a horizontal scrollbar; only the height comes from
    // QScrollArea.
    QSize minimumSizeHint() const override { return {Breite(), QScrollArea::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {Breite(), QScrollArea::sizeHint().height()}; }

protected:
    // A LayoutRequest on the inner widget means its size hint may have changed (new item texts,
    // DauerBox hidden or shown); updateGeometry makes the surrounding layout ask for the new
    // width.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }

private:
    int Breite() const
    {
        // With no widget yet, only the scrollbar and the frame count.
        const int innen = widget() ? widget()->sizeHint().width() : 0;
        return innen + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    }
};

} // namespace

// ---- TRadioGruppe ------------------------------------------------------------------------

TRadioGruppe::TRadioGruppe(QWidget *Parent) : QGroupBox(Parent), Gruppe(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    // idClicked fires for user clicks and click(), not for setChecked, so SetItems and
    // SetItemIndex never run OnClick.
    connect(Gruppe, &QButtonGroup::idClicked, this, [this](int) {
        if (OnClick)
            OnClick();
    });
}

void TRadioGruppe::SetItems(const QStringList &Items)
{
    // The chosen position is read before the buttons go, so relabelling in another language keeps
    // the choice; if the new list is shorter, SetItemIndex finds no button and none is chosen.
    const int gewaehlt = ItemIndex();
    for (QAbstractButton *b : Gruppe->buttons()) {
        Gruppe->removeButton(b);
        delete b;
    }
    for (int i = 0; i < Items.size(); ++i) {
        auto *b = new QRadioButton(Items[i], this);
        // The id is the position, so checkedId and button(i) work directly with positions starting
        // at 0.
        Gruppe->addButton(b, i);
        layout()->addWidget(b);
    }
    SetItemIndex(gewaehlt);
}

int TRadioGruppe::Anzahl() const { return int(Gruppe->buttons().size()); }

// checkedId gives -1 when no button is checked.
int TRadioGruppe::ItemIndex() const { return Gruppe->checkedId(); }

void TRadioGruppe::SetItemIndex(int i)
{
    if (QAbstractButton *b = Gruppe->button(i)) {
        b->setChecked(true);
    } else if (QAbstractButton *c = Gruppe->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // switched off for the moment; this is how -1 (zp_keiner) clears the choice.
        Gruppe->setExclusive(false);
        c->setChecked(false);
        Gruppe->setExclusive(true);
    }
}

void TRadioGruppe::Klick(int i)
{
    // click() emits idClicked, so OnClick runs just as for the user.
    if (QAbstractButton *b = Gruppe->button(i))
        b->click();
}

// ---- TWerttabF ---------------------------------------------------------------------------

TWerttabF::TWerttabF(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(T(wWertetabelleerstellen));
    // Non-modal, so the viewer stays usable while the table is open.
    setModal(false);

    auto *haupt = new QHBoxLayout(this);
    EinstellungenGB = new QGroupBox(T(wEinstellungen), this);
    auto *gl = new QVBoxLayout(EinstellungenGB);
    // the settings scroll on a low screen; the buttons below them stay in view
    EinstellungenBox = new TSenkrechtRollen(EinstellungenGB);
    // The inner widget takes the area's height, so the stretch at its end fills the remaining
    // space.
    EinstellungenBox->setWidgetResizable(true);
    EinstellungenBox->setFrameShape(QFrame::NoFrame);
    EinstellungenBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *innen = new QWidget(EinstellungenBox);
    auto *el = new QVBoxLayout(innen);
    el->setContentsMargins(0, 0, 0, 0);
    WertArtRG = new TRadioGruppe(innen);
    Zeitpunkt = new TRadioGruppe(innen);
    el->addWidget(WertArtRG);
    el->addWidget(Zeitpunkt);

    const auto sekundenFeld = [](QWidget *p, double von, double bis) {
        auto *e = new QDoubleSpinBox(p);
        e->setRange(von, bis);
        e->setSingleStep(0.1);
        e->setDecimals(1);
        return e;
    };
    auto *offsetZeile = new QWidget(innen);
    auto *ol = new QHBoxLayout(offsetZeile);
    ol->setContentsMargins(0, 0, 0, 0);
    // The delay may be negative, so a row can start before the marked moment; the defaults -3.0
    // and 2.9 match TWerttabEinstellungen.
    OffsetEdit = sekundenFeld(offsetZeile, -100, 100);
    OffsetEdit->setValue(-3.0);
    ol->addWidget(new QLabel(T(wverzoegerung), offsetZeile));
    ol->addWidget(OffsetEdit);
    ol->addWidget(new QLabel("s", offsetZeile));
    el->addWidget(offsetZeile);

    // Label, field and unit share one widget so WertArtRGClick can hide the duration as a whole
    // for the momentary value.
    DauerBox = new QWidget(innen);
    auto *dl = new QHBoxLayout(DauerBox);
    dl->setContentsMargins(0, 0, 0, 0);
    DauerE = sekundenFeld(DauerBox, 0, 100);
    DauerE->setValue(2.9);
    dl->addWidget(new QLabel(T(wDauer), DauerBox));
    dl->addWidget(DauerE);
    dl->addWidget(new QLabel("s", DauerBox));
    el->addWidget(DauerBox);

    TrennerGB = new TRadioGruppe(innen);
    DecSeparator = new TRadioGruppe(innen);
    el->addWidget(TrennerGB);
    el->addWidget(DecSeparator);
    el->addStretch(1);
    EinstellungenBox->setWidget(innen);
    gl->addWidget(EinstellungenBox, 1);
    // Hidden until SchreibeWerte computes a table whose row count suits a multipoint window.
    MPMButton = new QPushButton(EinstellungenGB);
    MPMButton->setVisible(false);
    gl->addWidget(MPMButton);
    // the toolkit's own Close button, in the desktop's language
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, EinstellungenGB);
    SchliessenButton = knoepfe->button(QDialogButtonBox::Close);
    gl->addWidget(knoepfe);
    haupt->addWidget(EinstellungenGB);

    WerteGB = new QGroupBox(this);
    auto *wl = new QVBoxLayout(WerteGB);
    WerteMemo = new QPlainTextEdit(WerteGB);
    WerteMemo->setReadOnly(true);
    // Tab moves the focus on instead of typing into the read-only text.
    WerteMemo->setTabChangesFocus(true);
    // Without wrapping each row stays one line, so the columns line up when copied.
    WerteMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    WerteMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WerteMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wl->addWidget(WerteMemo);
    haupt->addWidget(WerteGB, 1);

    // Value kind and decimal separator go through WertArtRGClick, which also shows or hides the
    // duration; row source and field separator only recompute.
    WertArtRG->OnClick = [this] { WertArtRGClick(); };
    DecSeparator->OnClick = [this] { WertArtRGClick(); };
    Zeitpunkt->OnClick = [this] { EinstellungenGBClick(); };
    TrennerGB->OnClick = [this] { EinstellungenGBClick(); };
    // valueChanged fires on every step and keystroke, so the table follows the spin boxes as they
    // change.
    connect(OffsetEdit, &QDoubleSpinBox::valueChanged, this, [this] { OffsetEditChange(); });
    connect(DauerE, &QDoubleSpinBox::valueChanged, this, [this] { OffsetEditChange(); });
    connect(MPMButton, &QPushButton::clicked, this, [this] { MPMButtonClick(); });
    connect(SchliessenButton, &QPushButton::clicked, this, [this] { close(); });
    PasseInBildschirm(this, 900, 560);
}

void TWerttabF::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system (such as restoring a minimised window); they
    // keep the user's settings instead of resetting them.
    if (!e->spontaneous())
        FormShow();
}

void TWerttabF::FormShow()
{
    setWindowTitle(T(wWertetabelleerstellen));
    EinstellungenGB->setTitle(T(wEinstellungen));
    WertArtRG->setTitle(T(wWertauswahl));
    WertArtRG->SetItems({T(wMomentanwert), T(wmaximum), T(wmittelwert), T(wminimum)});
    // SetItems would keep the old position, but this resets the value kind to maximum on every
    // show.
    WertArtRG->SetItemIndex(wt_maximum);
    Zeitpunkt->setTitle(T(wZeitpunkte));
    Zeitpunkt->SetItems({T(wKommentar), T(waudiokommentaranfang), T(waudiokommentarmitte), T(waudiokomentarende)});
    TrennerGB->setTitle(T(wspaltentrenner));
    TrennerGB->SetItems({T(wkomma_echt), T(wstrichpunkt), T(wtab)});
    TrennerGB->SetItemIndex(st_tab);
    DecSeparator->setTitle(T(wDezimaltrennzeichen));
    // The decimal separator starts as rtl's default: position 0 for ',', 1 for anything else.
    DecSeparator->SetItems({",", "."});
    DecSeparator->SetItemIndex(rtl::DefaultFormatSettings().DecimalSeparator == ',' ? 0 : 1);
    MPMButton->setText(T(wMehrpunktauswertung));
    if (Viewer)
        Zeitpunkt->SetItemIndex(ZeitpunktBeimZeigen(Viewer->Doc.Log(), Viewer->Doc.Audio()));
    // WertArtRGClick rather than SchreibeWerte, so the duration's visibility matches the reset
    // value kind; since the setters run no OnClick, this is the only recompute of a show.
    WertArtRGClick();
}

void TWerttabF::WertArtRGClick()
{
    // wt_moment is position 0 and uses no duration.
    DauerBox->setVisible(WertArtRG->ItemIndex() != wt_moment);
    SchreibeWerte();
}

void TWerttabF::EinstellungenGBClick() { SchreibeWerte(); }

void TWerttabF::OffsetEditChange() { SchreibeWerte(); }

TWerttabEinstellungen TWerttabF::Einstellungen() const
{
    TWerttabEinstellungen e;
    const int art = WertArtRG->ItemIndex();
    // With no choice (-1) the value kind falls back to maximum and the separator to tab; Dezimal
    // is ',' only for position 0, so no choice gives '.'.
    e.WertArt = art >= 0 ? TWertArt(art) : wt_maximum;
    const int zp = Zeitpunkt->ItemIndex();
    // zp_keiner is -1, the same value ItemIndex gives for no choice, so "no table" passes straight
    // through.
    e.Zeitpunkt = zp >= 0 ? TZeitpunktArt(zp) : zp_keiner;
    e.Verzoegerung = OffsetEdit->value();
    e.Dauer = DauerE->value();
    const int tr = TrennerGB->ItemIndex();
    e.Trenner = tr >= 0 ? TSpaltenTrenner(tr) : st_tab;
    e.Dezimal = DecSeparator->ItemIndex() == 0 ? ',' : '.';
    return e;
}

void TWerttabF::SchreibeWerte()
{
    if (!Viewer)
        return;
    // The table is kept, so MPMButtonClick uses exactly the rows and values on screen, even if the
    // viewer has since moved.
    Tabelle = viewer::SchreibeWerte(Viewer->Doc.Log(), Viewer->Doc.Audio(), Einstellungen());
    WerteMemo->setPlainText(S2Q(Tabelle.Text));
    WerteGB->setTitle(S2Q(WerteTitel(Tabelle.Zeilen.size())));
    // MehrpunktTauglich accepts 4, 6 or 9 rows.
    MPMButton->setVisible(MehrpunktTauglich(Tabelle.Zeilen.size()));
}

void TWerttabF::MPMButtonClick()
{
    // Also guards a click while no viewer is set.
    if (!Viewer || !MehrpunktTauglich(Tabelle.Zeilen.size()))
        return;
    auto *mp = new TKivoMPForm(); // closing it frees it
    // Each shown channel's dataset is moved into the new window, then KanaeleGeaendert is called
    // once for all of them.
    for (auto &d : MehrpunktDaten(Viewer->Doc.Log(), Tabelle))
        mp->AddKanal(std::move(d));
    mp->KanaeleGeaendert();
    mp->show();
    // The QPointer becomes null when that window is freed, so it never dangles; each click opens a
    // new window and replaces it.
    MehrpunktFenster = mp;
}

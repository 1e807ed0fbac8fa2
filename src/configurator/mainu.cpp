/*
 * Builds the Qt configurator window on top of a TKonfiguration that owns all state. The window has
 * a timer tab plus one tab per shown settings page, and each setting gets a spin box, a radio
 * group (fewer than 14 choices) or a combo box. A user edit flows from the widget's signal into
 * EinstellungGeaendert or UhrEingabe; these write to the configuration and then redisplay from it,
 * while the FZeigt flag makes them ignore the signals that redisplaying fires. Timer2 ticks the
 * clock about once a second, and Timer1 writes the file once after showing when a settime path is
 * set. Free functions keep a single window alive until the application quits.
 */
#include "configurator/mainu.h"

#include "configurator/configvok.h"

#include "app/bildschirmu.h"
#include "app/faces.h"
#include "app/inputu.h"
#include "app/translateu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

QString Q(const std::string &s) { return QString::fromStdString(s); }
QString T(TWord w) { return QString::fromStdString(TR(w)); }

// Answers the configurator's questions with Qt dialogs owned by the given window.
class TQtFragen : public TConfiguratorFragen {
public:
    explicit TQtFragen(QWidget *owner) : FOwner(owner) {}
    bool Eingabe(const std::string &Caption, const std::string &Prompt, std::string &Value) override
    {
        return InputDialog(Caption, Prompt, Value);
    }
    bool SpeicherDatei(std::string &FileName) override
    {
        QFileDialog d(FOwner);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilter("VOK (*.VOK)");
        d.setDefaultSuffix("VOK");
        d.selectFile(Q(FileName));
        // A cancelled dialog, or one with no file, returns false and leaves FileName unchanged.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return false;
        FileName = d.selectedFiles().first().toStdString();
        return true;
    }
    void Fehler(const std::string &Text) override { QMessageBox::critical(FOwner, "VUVire", Q(Text)); }

private:
    QWidget *FOwner;
};


QSpinBox *ZahlFeld(int lo, int hi)
{
    auto *sp = new QSpinBox;
    sp->setRange(lo, hi);
    return sp;
}

// Hours, minutes and seconds read as a clock does: always two digits.
class TUhrSpinBox : public QSpinBox {
protected:
    // The value 7 is shown as "07".
    QString textFromValue(int v) const override { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
};

// A clock field wide enough for two digits.
QSpinBox *UhrFeld(int hi)
{
    QSpinBox *sp = new TUhrSpinBox;
    sp->setRange(0, hi);
    sp->setMinimumWidth(sp->fontMetrics().horizontalAdvance("000") + 36);
    return sp;
}

void ZeitFelderEin(bool an, QDateEdit *d, QSpinBox *h, QSpinBox *m, QSpinBox *s)
{
    for (QWidget *w : std::initializer_list<QWidget *>{d, h, m, s})
        w->setEnabled(an);
}

// Shows t in a date field and three clock fields, unless they show it
// already: a field being typed in keeps its text.
void ZeigeZeit(TDateTimeValue t, QDateEdit *d, QSpinBox *h, QSpinBox *m, QSpinBox *s)
{
    // The fields hold whole seconds, so they are compared with the rounded t; a t that rounds to
    // the value already shown does not rewrite them.
    if (TVUVIreF::GetZeit(d, h, m, s) != GanzeSekunden(t))
        TVUVIreF::SetZeit(t, d, h, m, s);
}

void ZeigeWert(QSpinBox *sp, int v)
{
    if (sp->value() != v)
        sp->setValue(v);
}

QDateEdit *DatumFeld()
{
    auto *d = new QDateEdit;
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance("00.00.00000") + 40);
    d->setCalendarPopup(true);
    // The date order follows the interface language.
    d->setDisplayFormat(Language == l_de ? "dd.MM.yyyy" : "yyyy-MM-dd");
    d->setDate(QDate::currentDate());
    return d;
}

} // namespace

// Radio buttons in a framed group; ItemIndex -1 when none is selected. Every
// change of the selection, by the user or by SetItemIndex, is reported.
class TRadioGroup : public QGroupBox {
public:
    explicit TRadioGroup(QWidget *parent = nullptr) : QGroupBox(parent), FGroup(new QButtonGroup(this))
    {
        FLayout = new QVBoxLayout(this);
        FLayout->setContentsMargins(8, 4, 8, 4);
        FLayout->setSpacing(2);
        // idToggled fires for the button being unchecked as well as the one being checked;
        // reporting only the checked one makes each switch report once.
        QObject::connect(FGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
            if (checked && OnChange)
                OnChange();
        });
    }
    void AddItem(const QString &text)
    {
        auto *b = new QRadioButton(text, this);
        // Each button's id is the count before it was added, so ids equal positions 0, 1, 2 and so
        // on.
        FGroup->addButton(b, static_cast<int>(FGroup->buttons().size()));
        FLayout->addWidget(b);
    }
    int Count() const { return static_cast<int>(FGroup->buttons().size()); }
    int ItemIndex() const { return FGroup->checkedId(); }
    void SetItemIndex(int i)
    {
        if (i >= Count())
            return;
        // When both i and the selection are -1 this returns here, so a checked button exists in
        // the branch below.
        if (i == ItemIndex())
            return;
        if (i < 0) {
            // An exclusive group will not uncheck its last checked button, so exclusivity is
            // lifted for the moment of unchecking.
            FGroup->setExclusive(false);
            FGroup->checkedButton()->setChecked(false);
            FGroup->setExclusive(true);
            // Unchecking emits no checked toggle, so the change is reported by hand.
            if (OnChange)
                OnChange();
            return;
        }
        FGroup->button(i)->setChecked(true);
    }
    QRadioButton *Button(int i) const { return static_cast<QRadioButton *>(FGroup->button(i)); }
    std::function<void()> OnChange;

private:
    QButtonGroup *FGroup;
    QVBoxLayout *FLayout;
};

std::unique_ptr<TConfiguratorFragen> QtConfiguratorFragen(QWidget *Owner)
{
    return std::make_unique<TQtFragen>(Owner);
}

// Aims the next tick at the next full second, within 900..1100 ms: at 30 ms it gives 970, and at
// 250 ms it gives 750, raised to 900.
int UhrIntervall(int Millisekunde) { return std::clamp(1000 - Millisekunde, 900, 1100); }

TVUVIreF::TVUVIreF(TVoreinstSpeicher &Speicher, bool Intern, QWidget *Parent)
    : QDialog(Parent), FKonfiguration(Speicher, Intern, JetztLokal())
{
    FFragen = QtConfiguratorFragen(this);
    FormCreate();
}

TVUVIreF::~TVUVIreF() = default;

void TVUVIreF::SetFragen(std::unique_ptr<TConfiguratorFragen> f) { FFragen = std::move(f); }

TDateTimeValue TVUVIreF::GetZeit(QDateEdit *Datum, QSpinBox *Std, QSpinBox *Min, QSpinBox *Sek)
{
    const QDate d = Datum->date();
    // The four fields are combined into one date-time value with DatumZeitWert.
    return DatumZeitWert(d.year(), d.month(), d.day(), Std->value(), Min->value(), Sek->value());
}

void TVUVIreF::SetZeit(TDateTimeValue t, QDateEdit *Datum, QSpinBox *Std, QSpinBox *Min, QSpinBox *Sek)
{
    // Whole seconds; the time of day of a value before 1899-12-30 is its absolute fraction.
    double tage = std::trunc(t);
    // Rounds the same way as GanzeSekunden, so the fields match what the configuration holds;
    // 45296 s shows as 12:34:56.
    long long sek = std::llround(std::fabs(t - tage) * 86400.0);
    if (sek >= 86400) {
        sek -= 86400;
        tage += t < 0 ? -1 : 1;
    }
    // Day 0 of the value is 1899-12-30.
    Datum->setDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(tage)));
    Std->setValue(static_cast<int>(sek / 3600));
    Min->setValue(static_cast<int>(sek / 60 % 60));
    Sek->setValue(static_cast<int>(sek % 60));
}

void TVUVIreF::FormCreate()
{
    setWindowTitle("VUVire");
    FaceFensterMelden(this);
    PasseInBildschirm(this, 835, 680);
    ZentriereImBildschirm(this);

    auto *haupt = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    haupt->addWidget(PageControl, 1);

    TastenPanel = new QWidget(this);
    auto *tasten = new QHBoxLayout(TastenPanel);
    tasten->setContentsMargins(0, 0, 0, 0);
    tasten->addStretch(1);
    BitBtn3 = new QPushButton(TastenPanel);
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn2 = new QPushButton(TastenPanel);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(TastenPanel);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    tasten->addWidget(BitBtn3);
    tasten->addWidget(BitBtn2);
    tasten->addWidget(BitBtn1);
    haupt->addWidget(TastenPanel);

    // The timer tab is added first, so index 1 below is the device settings page.
    BaueTimerSheet();
    for (const TEinstSeite p : {esGereinstellungen, esIntern})
        if (FKonfiguration.SeiteGezeigt(p))
            BaueSeite(p);

    PageControl->setCurrentIndex(1);
    BitBtn1->setText(T(wAbbrechen));
    BitBtn2->setText(T(walsconfigvokspeichern));
    BitBtn3->setText(T(walsvoreinstellunginvoksoftinispeichern));
    Einschalt_Zeit->setEnabled(true);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // Saving a preset applies to a settings page, so the button is disabled on the timer tab.
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this](int i) { BitBtn3->setEnabled(PageControl->widget(i) != TimerSheet); });
    BitBtn3->setEnabled(PageControl->currentWidget() != TimerSheet);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Single-shot: started by showEvent or SetSettimePfad, it fires once.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    // Timer2 repeats, and Timer2Timer adjusts its interval on every tick.
    Timer2->start();
    // The clock shows the time from the start, not only after the first tick.
    ZeigeEinstellungen();
    ZeigeUhr();
}

void TVUVIreF::BaueTimerSheet()
{
    TimerSheet = new QWidget;
    PageControl->addTab(TimerSheet, T(wZeitsteuerung));
    auto *lay = new QVBoxLayout(TimerSheet);

    // Creates the date field and three clock fields through the reference parameters and places
    // them in column 1 of the given row.
    auto zeitZeile = [](QGridLayout *g, int row, QDateEdit *&d, QSpinBox *&h, QSpinBox *&m, QSpinBox *&s) {
        d = DatumFeld();
        h = UhrFeld(23);
        m = UhrFeld(59);
        s = UhrFeld(59);
        auto *zeile = new QHBoxLayout;
        zeile->addWidget(d);
        zeile->addSpacing(12);
        zeile->addWidget(h);
        zeile->addWidget(new QLabel(":"));
        zeile->addWidget(m);
        zeile->addWidget(new QLabel(":"));
        zeile->addWidget(s);
        zeile->addStretch(1);
        g->addLayout(zeile, row, 1);
    };

    ZeitBox = new QGroupBox(T(wDatum));
    auto *zg = new QGridLayout(ZeitBox);
    vomPCButton = new QRadioButton(T(wvomPCuebernehmen));
    manuellbutton = new QRadioButton(T(wmanuelleingeben));
    vomPCButton->setChecked(true);
    zg->addWidget(vomPCButton, 0, 0);
    zg->addWidget(manuellbutton, 1, 0);
    zeitZeile(zg, 1, Zeit_Datum, Zeit_Std, Zeit_Min, Zeit_Sek);
    tSyncSDC = new QCheckBox("Time Sync from SD Card");
    zg->addWidget(tSyncSDC, 2, 0, 1, 2);
    zg->setColumnStretch(1, 1);
    lay->addWidget(ZeitBox);

    EinschaltBox = new QGroupBox(T(wEinschalten));
    auto *eg = new QGridLayout(EinschaltBox);
    Einschalt_Schalter = new QRadioButton(T(wwirdvomeinschaltereingeschaltet));
    Einschalt_Zeit = new QRadioButton(T(wzuvorgegebenerzeit));
    Einschalt_Schalter->setChecked(true);
    eg->addWidget(Einschalt_Schalter, 0, 0);
    eg->addWidget(Einschalt_Zeit, 1, 0);
    zeitZeile(eg, 1, Einschalt_Datum, Einschalt_Std, Einschalt_Min, Einschalt_Sek);
    eg->setColumnStretch(1, 1);
    // The switch-on and switch-off boxes stay hidden, but ZeigeUhr and the signal wiring still
    // keep them current.
    EinschaltBox->setVisible(false);
    lay->addWidget(EinschaltBox);

    AusschaltBox = new QGroupBox(T(wAusschalten));
    auto *ag = new QGridLayout(AusschaltBox);
    // The shared button group makes the six switch-off buttons exclusive even though some sit in
    // nested layouts.
    auto *ausGruppe = new QButtonGroup(AusschaltBox);
    Ausschalt_Normal = new QRadioButton(T(wbeibatterieleer));
    Ausschalt_24h = new QRadioButton(T(waus24Stunden));
    Ausschalt_36h = new QRadioButton(T(waus36Stunden));
    Ausschalt_nh = new QRadioButton(T(wnach));
    Ausschalt_nd = new QRadioButton(T(wnach));
    Ausschalt_zeit = new QRadioButton(T(wzuvorgegebenerzeit));
    for (QRadioButton *b : {Ausschalt_Normal, Ausschalt_24h, Ausschalt_36h, Ausschalt_nh, Ausschalt_nd, Ausschalt_zeit})
        ausGruppe->addButton(b);
    Ausschalt_Normal->setChecked(true);
    Ausschalt_nh_edit = ZahlFeld(0, 9999);
    Ausschalt_nh_edit->setValue(1);
    Ausschalt_nd_edit = ZahlFeld(0, 999);
    Ausschalt_nd_edit->setValue(1);
    Ausschalt_nh_lb = new QLabel(T(wnachstd));
    Ausschalt_nd_lb = new QLabel(T(wnachtag));
    ag->addWidget(Ausschalt_Normal, 0, 0, 1, 2);
    ag->addWidget(Ausschalt_24h, 1, 0, 1, 2);
    ag->addWidget(Ausschalt_36h, 2, 0, 1, 2);
    auto nachZeile = [ag](int row, QRadioButton *b, QSpinBox *e, QLabel *l) {
        auto *z = new QHBoxLayout;
        z->addWidget(b);
        z->addWidget(e);
        z->addWidget(l);
        z->addStretch(1);
        ag->addLayout(z, row, 0, 1, 2);
    };
    nachZeile(3, Ausschalt_nh, Ausschalt_nh_edit, Ausschalt_nh_lb);
    nachZeile(4, Ausschalt_nd, Ausschalt_nd_edit, Ausschalt_nd_lb);
    ag->addWidget(Ausschalt_zeit, 5, 0);
    zeitZeile(ag, 5, Ausschalt_Datum, Ausschalt_Std, Ausschalt_Min, Ausschalt_Sek);
    ag->setColumnStretch(1, 1);
    AusschaltBox->setVisible(false);
    lay->addWidget(AusschaltBox);
    lay->addStretch(1);

    // Every field hands its value to the configuration.
    TKonfiguration *k = &FKonfiguration;
    // Every field goes through UhrEingabe, so changes made by ZeigeUhr itself are ignored.
    const auto feld = [this](auto *w, auto signal, std::function<void()> eingabe) {
        connect(w, signal, this, [this, eingabe] { UhrEingabe(eingabe); });
    };
    // Only vomPCButton is wired: checking manuellbutton unchecks it, and that toggle carries the
    // change.
    feld(vomPCButton, &QRadioButton::toggled, [this, k] { k->SetzeZeitVomPC(vomPCButton->isChecked()); });
    feld(tSyncSDC, &QCheckBox::toggled, [this, k] { k->SetzeZeitSync(tSyncSDC->isChecked()); });
    feld(Einschalt_Zeit, &QRadioButton::toggled, [this, k] { k->SetzeEinschaltenNachZeit(Einschalt_Zeit->isChecked()); });
    feld(Ausschalt_nh_edit, &QSpinBox::valueChanged, [this, k] { k->SetzeAusschaltStunden(Ausschalt_nh_edit->value()); });
    feld(Ausschalt_nd_edit, &QSpinBox::valueChanged, [this, k] { k->SetzeAusschaltTage(Ausschalt_nd_edit->value()); });
    const std::pair<QRadioButton *, TAusschaltArt> arten[] = {
        {Ausschalt_Normal, aa_normal}, {Ausschalt_24h, aa_24h}, {Ausschalt_36h, aa_36h},
        {Ausschalt_nh, aa_stunden},    {Ausschalt_nd, aa_tage}, {Ausschalt_zeit, aa_zeit},
    };
    // A choice among several reports when it is checked; the button it
    // replaces reports first, while the group is between the two.
    for (const auto &[b, art] : arten)
        connect(b, &QRadioButton::toggled, this, [this, k, art = art](bool an) {
            if (an)
                UhrEingabe([k, art] { k->SetzeAusschaltArt(art); });
        });
    // A date and time in four fields.
    const auto zeitFelder = [k, &feld](QDateEdit *d, QSpinBox *h, QSpinBox *m, QSpinBox *sek,
                                       void (TKonfiguration::*setze)(TDateTimeValue)) {
        // The whole time is read from all four fields, so a change in any one of them sends the
        // complete value.
        const auto eingabe = [k, d, h, m, sek, setze] { (k->*setze)(GetZeit(d, h, m, sek)); };
        feld(d, &QDateEdit::dateChanged, eingabe);
        for (QSpinBox *sp : {h, m, sek})
            feld(sp, &QSpinBox::valueChanged, eingabe);
    };
    zeitFelder(Zeit_Datum, Zeit_Std, Zeit_Min, Zeit_Sek, &TKonfiguration::SetzeZeit);
    zeitFelder(Einschalt_Datum, Einschalt_Std, Einschalt_Min, Einschalt_Sek, &TKonfiguration::SetzeEinschaltzeit);
    zeitFelder(Ausschalt_Datum, Ausschalt_Std, Ausschalt_Min, Ausschalt_Sek, &TKonfiguration::SetzeAusschaltzeit);

    // A click on a duration's field or label chooses that duration.
    for (QWidget *w : {static_cast<QWidget *>(Ausschalt_nh_edit), static_cast<QWidget *>(Ausschalt_nh_lb),
                       static_cast<QWidget *>(Ausschalt_nd_edit), static_cast<QWidget *>(Ausschalt_nd_lb)})
        w->installEventFilter(this);
    // The spin boxes' child widgets, such as the text part, get the filter too, so a click inside
    // the text also counts.
    for (QSpinBox *sp : {Ausschalt_nh_edit, Ausschalt_nd_edit})
        for (QObject *child : sp->children())
            if (auto *cw = qobject_cast<QWidget *>(child))
                cw->installEventFilter(this);
}

bool TVUVIreF::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // The object counts when it is the widget itself or a direct child of it.
        auto gehoert = [o](QWidget *w) { return o == w || (o && o->parent() == w); };
        if (gehoert(Ausschalt_nh_edit) || o == Ausschalt_nh_lb)
            Ausschalt_nh->setChecked(true);
        else if (gehoert(Ausschalt_nd_edit) || o == Ausschalt_nd_lb)
            Ausschalt_nd->setChecked(true);
    }
    // The event is passed on, so the clicked field still gets focus and input.
    return QDialog::eventFilter(o, e);
}

void TVUVIreF::BaueSeite(TEinstSeite p)
{
    auto *tab = new QWidget;
    PageControl->addTab(tab, T(EINSTSBEZ[SeiteIdx(p)]));
    auto *lay = new QVBoxLayout(tab);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *oben = new QWidget;
    auto *ol = new QHBoxLayout(oben);
    ol->setContentsMargins(4, 4, 4, 4);
    ol->setSpacing(4);
    ol->addWidget(new QLabel(T(wVoreinstellung_auswaehlen) + ":"));
    auto *combo = new QComboBox;
    combo->setEditable(false);
    combo->setProperty("Seite", static_cast<int>(p));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    ol->addWidget(combo, 1);
    auto *loeschen = new QPushButton(T(wAuswahlloeschen));
    loeschen->setProperty("Seite", static_cast<int>(p));
    ol->addWidget(loeschen);
    lay->addWidget(oben);
    connect(loeschen, &QPushButton::clicked, this, [this, p] { PresetLoeschenClick(p); });
    // activated fires only on the user's choice, not on setCurrentIndex, so refilling the combo
    // applies no preset.
    connect(combo, &QComboBox::activated, this, [this, p](int) { PresetComboChange(p); });

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    ScrollBoxes[SeiteIdx(p)] = scroll;
    auto *inhalt = new QWidget;
    auto *il = new QVBoxLayout(inhalt);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    for (std::size_t g = 0; g < GruppeCount; ++g) {
        if (EINSTGREIG[g].Seite != p)
            continue;
        auto *panel = new QWidget;
        panel->setObjectName(T(EINSTGREIG[g].Wort)); // the group's caption stays behind its controls
        auto *pl = new QVBoxLayout(panel);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->setSpacing(0);
        // Within a group, controls appear in the order of EINSTEIG.
        for (std::size_t i = 0; i < EinstCount; ++i)
            if (EINSTEIG[i].Gruppe == g)
                MachControls(panel, static_cast<TEinstellung>(i));
        il->addWidget(panel);
    }
    il->addStretch(1);
    scroll->setWidget(inhalt);
    lay->addWidget(scroll, 1);

    EinstSeiteComboAktualisieren(combo, p);
}

void TVUVIreF::MachControls(QWidget *Parent, TEinstellung s)
{
    const int anzahl = SubEinstAnzahl(s);
    auto *panel = new QWidget;
    auto *pl = new QHBoxLayout(panel);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->setSpacing(4);
    Parent->layout()->addWidget(panel);
    // The label column takes a third of the window's width, but at least 150 pixels.
    const int labelBreite = std::max(width() / 3, 150);

    if (EINSTEIG[s].Typ == etGanzzahl) {
        auto *label = new QLabel;
        label->setFixedWidth(labelBreite);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(true);
        auto *sp = ZahlFeld(-1, EINSTEIG[s].Maximum);
        pl->addWidget(label);
        pl->addWidget(sp, 1);
        FuelleControl(sp, label, s);
    } else if (anzahl < 14) {
        auto *rg = new TRadioGroup;
        pl->addWidget(rg, 1);
        FuelleControl(rg, nullptr, s);
    } else {
        auto *label = new QLabel;
        label->setFixedWidth(labelBreite);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto *cb = new QComboBox;
        cb->setEditable(false);
        pl->addWidget(label);
        pl->addWidget(cb, 1);
        FuelleControl(cb, label, s);
    }
}

void TVUVIreF::FuelleControl(QWidget *Control, QLabel *Label, TEinstellung s)
{
    const TEinstEig &e = EINSTEIG[s];
    // When several hints name the same setting, the last one's text is kept.
    for (const TEinstHints &h : EINSTHINTS)
        if (h.Einst == s)
            Control->setToolTip(T(h.Wort));

    const bool intern = EinstSeite(s) == esIntern;
    const QString nummer = QString::number(e.Nummer);
    auto *rg = dynamic_cast<TRadioGroup *>(Control);
    auto *cb = dynamic_cast<QComboBox *>(Control);
    auto *sp = dynamic_cast<QSpinBox *>(Control);
    // Internal settings also show their number in the caption.
    if (rg)
        rg->setTitle(intern ? T(e.Wort) + " (" + nummer + ")" : T(e.Wort));
    else if (sp)
        Label->setText(intern ? T(e.Wort) + " " + nummer : T(e.Wort));
    else if (cb)
        Label->setText(intern ? Q(std::string(e.ID)) + " " + nummer : T(e.Wort));

    for (const TSubEinst &r : SUBEINST)
        if (r.Einst == s) {
            if (rg)
                rg->AddItem(Q(SubEinstText(r)));
            else if (cb)
                cb->addItem(Q(SubEinstText(r)));
        }

    // Controls is indexed by setting, and ZeigeEinstellung and EinstellungGeaendert read the
    // control back from it.
    Controls[s] = Control;
    Control->setProperty("Einst", static_cast<int>(s));
    if (rg) {
        rg->OnChange = [this, s] { EinstellungGeaendert(s); };
        // The control is disabled when the setting has no choices or is not Aktiv.
        rg->setEnabled(rg->Count() > 0 && e.Aktiv);
    } else if (cb) {
        // A combo box starts with no choice, matching position -1.
        cb->setCurrentIndex(-1);
        connect(cb, &QComboBox::currentIndexChanged, this, [this, s](int) { EinstellungGeaendert(s); });
        cb->setEnabled(cb->count() > 0 && e.Aktiv);
        Label->setEnabled(cb->isEnabled());
    } else if (sp) {
        connect(sp, &QSpinBox::valueChanged, this, [this, s](int) { EinstellungGeaendert(s); });
    }
}

void TVUVIreF::EinstSeiteComboAktualisieren(QComboBox *Combo, TEinstSeite p)
{
    PresetCombos[SeiteIdx(p)] = Combo;
    // Signals are blocked while the list is refilled and the selection restored.
    const QSignalBlocker block(Combo);
    Combo->clear();
    for (const std::string &name : FKonfiguration.Speicher().VoreinstNamen(p))
        Combo->addItem(Q(name));
    // -1 leaves the combo box empty.
    Combo->setCurrentIndex(FKonfiguration.VoreinstAuswahl(p));
}

void TVUVIreF::ZeigeVoreinstAuswahl(TEinstSeite p)
{
    if (QComboBox *combo = PresetCombos[SeiteIdx(p)]) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(FKonfiguration.VoreinstAuswahl(p));
    }
}

void TVUVIreF::ZeigeEinstellung(TEinstellung s)
{
    QWidget *c = Controls[s];
    if (!c)
        return;
    // FZeigt makes EinstellungGeaendert ignore the signals this display fires; the previous value
    // is restored afterwards, so calls can nest.
    const bool vorher = std::exchange(FZeigt, true);
    if (auto *sp = dynamic_cast<QSpinBox *>(c))
        ZeigeWert(sp, FKonfiguration.Wert(s));
    else if (auto *rg = dynamic_cast<TRadioGroup *>(c))
        rg->SetItemIndex(FKonfiguration.Auswahl(s));
    else if (auto *cb = dynamic_cast<QComboBox *>(c))
        cb->setCurrentIndex(FKonfiguration.Auswahl(s));
    FZeigt = vorher;
}

void TVUVIreF::ZeigeEinstellungen()
{
    for (std::size_t i = 0; i < EinstCount; ++i)
        ZeigeEinstellung(static_cast<TEinstellung>(i));
    for (const TEinstSeite p : {esGereinstellungen, esIntern})
        ZeigeVoreinstAuswahl(p);
}

void TVUVIreF::ZeigeUhr()
{
    const TKonfiguration &k = FKonfiguration;
    const bool vorher = std::exchange(FZeigt, true);
    (k.ZeitVomPC() ? vomPCButton : manuellbutton)->setChecked(true);
    ZeigeZeit(k.Zeit(), Zeit_Datum, Zeit_Std, Zeit_Min, Zeit_Sek);
    ZeitFelderEin(!k.ZeitVomPC(), Zeit_Datum, Zeit_Std, Zeit_Min, Zeit_Sek);
    tSyncSDC->setChecked(k.ZeitSync());

    (k.EinschaltenNachZeit() ? Einschalt_Zeit : Einschalt_Schalter)->setChecked(true);
    ZeigeZeit(k.Einschaltzeit(), Einschalt_Datum, Einschalt_Std, Einschalt_Min, Einschalt_Sek);
    ZeitFelderEin(k.EinschaltenNachZeit(), Einschalt_Datum, Einschalt_Std, Einschalt_Min, Einschalt_Sek);

    AusschaltBox->setEnabled(k.EinschaltenNachZeit());
    QRadioButton *const arten[] = {Ausschalt_Normal, Ausschalt_24h, Ausschalt_36h,
                                   Ausschalt_nh,     Ausschalt_nd,  Ausschalt_zeit};
    // The array follows the enum order aa_normal..aa_zeit, so the art indexes it directly.
    arten[k.AusschaltArt()]->setChecked(true);
    ZeigeWert(Ausschalt_nh_edit, k.AusschaltStunden());
    ZeigeWert(Ausschalt_nd_edit, k.AusschaltTage());
    ZeigeZeit(k.Ausschaltzeit(), Ausschalt_Datum, Ausschalt_Std, Ausschalt_Min, Ausschalt_Sek);
    ZeitFelderEin(k.AusschaltArt() == aa_zeit, Ausschalt_Datum, Ausschalt_Std, Ausschalt_Min, Ausschalt_Sek);
    FZeigt = vorher;
}

void TVUVIreF::UhrEingabe(const std::function<void()> &Eingabe)
{
    // Changes fired while the window is filling its own fields are dropped.
    if (FZeigt)
        return;
    Eingabe();
    // Redisplaying shows derived values, such as a recomputed switch-off time, and enables or
    // disables the fields.
    ZeigeUhr();
}

void TVUVIreF::EinstellungGeaendert(TEinstellung s)
{
    if (FZeigt)
        return;
    QWidget *c = Controls[s];
    if (auto *sp = dynamic_cast<QSpinBox *>(c))
        FKonfiguration.SetzeWert(s, sp->value());
    else if (auto *rg = dynamic_cast<TRadioGroup *>(c))
        FKonfiguration.SetzeAuswahl(s, rg->ItemIndex());
    else if (auto *cb = dynamic_cast<QComboBox *>(c))
        FKonfiguration.SetzeAuswahl(s, cb->currentIndex());
    // The control then shows what the configuration accepted, not what was entered.
    ZeigeEinstellung(s);
    // A change can drop the page's preset selection, so the combo box is updated.
    ZeigeVoreinstAuswahl(EinstSeite(s));
}

// Sets a setting from code, with the same display updates as a user edit.
void TVUVIreF::SetzeEinstellung(TEinstellung s, std::int32_t v)
{
    FKonfiguration.SetzeWert(s, v);
    ZeigeEinstellung(s);
    ZeigeVoreinstAuswahl(EinstSeite(s));
}

void TVUVIreF::PresetComboChange(TEinstSeite p)
{
    QComboBox *combo = PresetCombos[SeiteIdx(p)];
    if (!combo)
        return;
    FKonfiguration.WaehleVoreinst(p, combo->currentIndex());
    // A preset can change many settings at once, so every control is redisplayed.
    ZeigeEinstellungen();
}

void TVUVIreF::BitBtn3Click()
{
    std::string name;
    // A cancelled dialog gives an empty name; NeueVoreinst then saves nothing but still marks the
    // store for writing at closing.
    if (!FFragen->Eingabe(TR(wBezeichnung), TR(wBezeichnungeingeben), name))
        name.clear();
    if (FKonfiguration.NeueVoreinst(name))
        if (QComboBox *combo = PresetCombos[SeiteIdx(esGereinstellungen)])
            EinstSeiteComboAktualisieren(combo, esGereinstellungen);
}

void TVUVIreF::PresetLoeschenClick(TEinstSeite p)
{
    QComboBox *combo = PresetCombos[SeiteIdx(p)];
    // The list is refilled only when something was deleted.
    if (combo && FKonfiguration.VoreinstLoeschen(p, combo->currentIndex()))
        EinstSeiteComboAktualisieren(combo, p);
}

void TVUVIreF::BitBtn2Click()
{
    TConfigVOK c = FKonfiguration.ConfigVOK(JetztLokal());
    // With a settime path, the file is written directly without asking for a file name.
    if (!FSettimePfad.empty()) {
        c.SaveToFile(FSettimePfad);
    } else {
        std::string name = "CONFIG.VOK";
        if (FFragen->SpeicherDatei(name)) {
            // The clock time is taken again after the dialog, so it is the moment of writing
            // rather than the moment of clicking.
            c.Zeit = FKonfiguration.UhrZeit(JetztLokal());
            c.SaveToFile(name);
        }
    }
    // The window closes in every case, even when the save dialog was cancelled.
    close();
}

void TVUVIreF::Timer1Timer()
{
    // One write per showing; a failed write is reported once.
    Timer1->stop();
    BitBtn2Click();
}

void TVUVIreF::Timer2Timer()
{
    // The clock fields are redrawn only when the clock took the tick.
    if (FKonfiguration.UhrTick(JetztLokal()))
        ZeigeUhr();
    Timer2->setInterval(UhrIntervall(QTime::currentTime().msec()));
}

void TVUVIreF::SetSettimePfad(const std::string &Pfad)
{
    FSettimePfad = Pfad;
    // A hidden window does not start the timer here; showEvent starts it later.
    if (!FSettimePfad.empty() && isVisible())
        Timer1->start();
}

void TVUVIreF::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!FSettimePfad.empty())
        Timer1->start();
}

void TVUVIreF::hideEvent(QHideEvent *e)
{
    // The settime path acts only while the window is shown.
    Timer1->stop();
    QDialog::hideEvent(e);
}

void TVUVIreF::closeEvent(QCloseEvent *e)
{
    try {
        // Writing the preset store can throw; the error is reported and closing still goes ahead.
        FKonfiguration.BeimSchliessen();
    } catch (const std::exception &err) {
        // Closing is always allowed; the old store stays as it was.
        FFragen->Fehler(err.what());
    }
    e->accept();
}

void TVUVIreF::reject()
{
    // Escape closes like the cancel button, through closeEvent.
    close();
}

namespace {
// The one configurator window, created on first use.
TVUVIreF *Fenster = nullptr;
std::string SettimePfad; // of the option s/"settime", for the window to come

TVUVIreF *FensterHolen(TVoreinstSpeicher &Speicher, bool intern)
{
    if (!Fenster) {
        // Speicher and intern from the first call are kept; later calls reuse this window with
        // them.
        Fenster = new TVUVIreF(Speicher, intern);
        // Passes on a settime path given before the window existed.
        Fenster->SetSettimePfad(SettimePfad);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            // The program may end with the window still open: closing it
            // first keeps a preset saved in this run.
            if (Fenster->isVisible())
                Fenster->close();
            // The window is deleted only after closeEvent has written the store.
            delete Fenster;
            Fenster = nullptr;
        });
    }
    return Fenster;
}
} // namespace

void ShowConfigurator(TVoreinstSpeicher &Speicher, bool intern)
{
    TVUVIreF *f = FensterHolen(Speicher, intern);
    f->show();
    f->raise();
    f->activateWindow();
}

void SetConfiguratorSettime(const std::string &path)
{
    SettimePfad = path;
    // An existing window takes the path at once; otherwise it is kept for the window's creation.
    if (Fenster)
        Fenster->SetSettimePfad(path);
}

void FocusConfigurator()
{
    // Does nothing until the window has been created.
    if (Fenster) {
        Fenster->show();
        Fenster->raise();
        Fenster->activateWindow();
    }
}

// Null before the first ShowConfigurator call and after the application quits.
TVUVIreF *ConfiguratorWindow() { return Fenster; }

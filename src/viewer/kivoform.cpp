#include "viewer/kivoform.h"

#include "app/aboutu.h"
#include "app/applicationu.h"
#include "app/inputu.h"
#include "app/meldungu.h"
#include "app/progressu.h"
#include "app/translateu.h"
#include "appcore/launchercore.h"
#include "appcore/startfileu.h"
#include "audio/playwaveu.h"
#include "logdata/voklogreader.h"
#include "multipoint/kivo_mpu.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/numfmt.h"
#include "viewer/graphpaint.h"
#include "viewer/histopaint.h"
#include "viewer/neupaintboxu.h"
#include "viewer/viewerdoc.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace viewer;

namespace {

constexpr int KanalZeilenHoehe = 28;
constexpr int RolleKanal = Qt::UserRole + 1; // channel index of a channel node when built, else -1
constexpr int RolleStat = Qt::UserRole + 2;  // true on a statistics node

// A statistics node by its role, so that a channel named "STATUS" stays a channel.
bool IstStat(const QModelIndex &i) { return i.data(RolleStat).toBool(); }
bool IstStat(const QTreeWidgetItem *it) { return it && it->data(0, RolleStat).toBool(); }

std::string Q2S(const QString &s) { return s.toStdString(); }
QString S2Q(const std::string &s) { return QString::fromStdString(s); }

class TQtViewerFragen : public TViewerFragen {
public:
    TSafeAnswer SpeichernFrage(QWidget *o) override { return Tsafeform::Ask(o); }
    bool Eingabe(QWidget *, const std::string &c, const std::string &p, std::string &v) override
    {
        return InputDialog(c, p, v);
    }
    void Meldung(QWidget *o, const std::string &t) override
    {
        ZeigeMeldung(o, QMessageBox::Information, QStringLiteral("VIReru"), S2Q(t));
    }
    bool DateiOeffnen(QWidget *o, const std::string &titel, const std::string &filter, std::string &datei) override
    {
        const QString f = QFileDialog::getOpenFileName(o, S2Q(titel), S2Q(datei), S2Q(filter));
        if (f.isEmpty())
            return false;
        datei = Q2S(f);
        return true;
    }
    bool DateiSpeichern(QWidget *o, const std::string &filter, const std::string &endung, std::string &datei) override
    {
        QFileDialog d(o);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilter(S2Q(filter));
        d.setDefaultSuffix(S2Q(endung));
        d.selectFile(S2Q(datei));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return false;
        datei = Q2S(d.selectedFiles().first());
        return true;
    }
};

TKIVOForm *gViewer = nullptr;

} // namespace

std::unique_ptr<TViewerFragen> QtViewerFragen() { return std::make_unique<TQtViewerFragen>(); }

// ---- the status line ----------------------------------------------------------

class TStatusBox : public QWidget {
public:
    explicit TStatusBox(TKIVOForm *f) : QWidget(f), form(f) { setFixedHeight(21); }
    TKIVOForm *form;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QImage img = gfx::NewBitmap(width(), height(), gfx::clBtnFace);
        {
            gfx::TCanvas c(img);
            std::string zeit;
            const TLogDocument &d = *form->Doc;
            if (d.ZeigerPos >= 0 && d.ZeigerPos < d.Zeilen()) {
                int y, mo, da, h, mi, s, ms;
                rtl::DecodeDateTime(d.Zeiten[std::size_t(d.ZeigerPos)], y, mo, da, h, mi, s, ms);
                zeit = Q2S(QLocale::system().toString(QDateTime(QDate(y, mo, da), QTime(h, mi, s, ms)),
                                                      QLocale::ShortFormat));
            }
            StatusBoxPaint(d, c, {0, 0, width(), height()}, zeit);
        }
        QPainter(this).drawImage(0, 0, img);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        // StatusBar1Click: the time range command
        if (form->A_vonbis->isEnabled())
            form->A_vonbis->trigger();
    }
};

// ---- the owner-drawn tree rows --------------------------------------------------

class TKanalDelegate : public QStyledItemDelegate {
public:
    TKanalDelegate(TKIVOForm *f) : QStyledItemDelegate(f), form(f) {}
    TKIVOForm *form;

    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const bool stat = IstStat(i);
        return QSize(o.rect.width(), stat ? 10 * KanalZeilenHoehe : KanalZeilenHoehe);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const QString text = i.data(Qt::DisplayRole).toString();
        const QRect qr = o.rect;
        if (qr.width() <= 0 || qr.height() <= 0)
            return;
        QImage img = gfx::NewBitmap(qr.width(), qr.height());
        TLogDocument &d = *form->Doc;
        {
            gfx::TCanvas c(img);
            c.Font.SetSize(form->ChannelTree->font().pointSize() > 0 ? form->ChannelTree->font().pointSize() : 9);
            const rtl::TRect r{0, 0, qr.width(), qr.height()};
            if (IstStat(i)) {
                bool ok = false;
                const int k = text.mid(4).toInt(&ok);
                c.Font.Bold = ok && k == d.AktKanal;
                PaintHisto(d, ok ? k : -1, c, r);
                c.Font.Bold = false;
            } else {
                const int k = i.data(RolleKanal).toInt();
                if (k < 0 || k >= int(d.Kanaele.size())) {
                    c.End();
                    QStyledItemDelegate::paint(p, o, i);
                    return;
                }
                int level = 0;
                for (QModelIndex e = i.parent(); e.isValid(); e = e.parent())
                    ++level;
                const bool offen = o.state & QStyle::State_Open;
                const QModelIndex erstes = form->ChannelTree->model()->index(0, 0, i);
                const bool fett = (o.state & QStyle::State_Selected) ||
                                  (erstes.isValid() && form->ChannelTree->selectionModel()->isSelected(erstes));
                const int h = qr.height();
                const int tx = (level + 1) * (h / 2) + 8;
                c.Font.Bold = fett;
                const int th = c.TextHeight(text.toStdString());
                c.Font.Bold = false;
                PaintKanalZeile(c, r, d.Kanaele[std::size_t(k)]->Farbe, level, offen, Q2S(text),
                                {tx, (h - th) / 2}, fett);
            }
        }
        p->drawImage(qr.topLeft(), img);
    }
};

// ---- creation -----------------------------------------------------------------------

TKIVOForm::TKIVOForm(QWidget *Parent, std::unique_ptr<TViewerFragen> F)
    : QMainWindow(Parent), Doc(std::make_unique<TLogDocument>()), Fragen(F ? std::move(F) : QtViewerFragen())
{
    FormCreate();
}

TKIVOForm::~TKIVOForm()
{
    if (gViewer == this)
        gViewer = nullptr;
}

void TKIVOForm::FormCreate()
{
    setWindowTitle("VIReru");
    resize(1432, 767);
    Doc->Farbtabelle = MakeFarbtabelle(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));

    auto *zentral = new QWidget(this);
    auto *vl = new QVBoxLayout(zentral);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    Splitter = new QSplitter(Qt::Horizontal, zentral);
    Panel1 = new QWidget(Splitter);
    auto *pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(S2Q(TR(wKanaele)), Panel1);
    auto *gl = new QVBoxLayout(GroupBox1);
    gl->setContentsMargins(2, 2, 2, 2);
    ChannelTree = new QTreeWidget(GroupBox1);
    ChannelTree->setHeaderHidden(true);
    ChannelTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ChannelTree->setIndentation(0);
    ChannelTree->setRootIsDecorated(false);
    ChannelTree->setUniformRowHeights(false);
    ChannelTree->setItemDelegate(new TKanalDelegate(this));
    ChannelTree->setContextMenuPolicy(Qt::CustomContextMenu);
    ChannelTree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ChannelTree->installEventFilter(this);
    ChannelTree->viewport()->installEventFilter(this);
    gl->addWidget(ChannelTree);
    pl->addWidget(GroupBox1);
    Panel1->setMinimumWidth(120);

    RightPanel = new QWidget(Splitter);
    auto *rl = new QVBoxLayout(RightPanel);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    GraphPaintbox = new TNeuPaintbox(RightPanel);
    GraphPaintbox->setContextMenuPolicy(Qt::CustomContextMenu);
    GraphScrollbar = new QScrollBar(Qt::Horizontal, RightPanel);
    GraphScrollbar->setFixedHeight(15);
    GraphScrollbar->setPageStep(30);
    rl->addWidget(GraphPaintbox, 1);
    rl->addWidget(GraphScrollbar);
    Splitter->addWidget(Panel1);
    Splitter->addWidget(RightPanel);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({250, 1432 - 250});
    vl->addWidget(Splitter, 1);
    StatusBox = new TStatusBox(this);
    vl->addWidget(StatusBox);
    setCentralWidget(zentral);

    IdleTimer1 = new QTimer(this);
    IdleTimer1->setInterval(100);
    IdleTimer1->setSingleShot(true);
    connect(IdleTimer1, &QTimer::timeout, this, [this] { IdleTimer1Timer(); });
    MouseMoveTimer = new QTimer(this);
    MouseMoveTimer->setInterval(100);
    MouseMoveTimer->setSingleShot(true);
    connect(MouseMoveTimer, &QTimer::timeout, this, [this] { MouseMoveTimerTimer(); });

    createActions();
    createMenus();

    const std::string cwd = rtl::GetCurrentDir();
    OpenDialogFileName = cwd;
    SaveDialogFileName = cwd;

    GraphPaintbox->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { GraphPaintBoxMouseDown(b, x, y); };
    GraphPaintbox->OnMouseMove = [this](int x, int y) { GraphPaintBoxMouseMove(x, y); };
    GraphPaintbox->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { GraphPaintBoxMouseUp(b, x, y); };
    GraphPaintbox->OnMouseWheel = [this](int x, int y, int d) { GraphPaintBoxMouseWheel(x, y, d); };
    GraphPaintbox->OnResize = [this] { RepaintGraph(); };
    connect(GraphPaintbox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuP->popup(GraphPaintbox->mapToGlobal(p)); });
    connect(ChannelTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu2Popup();
        PopupMenu2->popup(ChannelTree->viewport()->mapToGlobal(p));
    });
    connect(GraphScrollbar, &QScrollBar::actionTriggered, this, [this](int action) {
        if (scrollbarBusy_)
            return;
        // a click beside the thumb moves by the large change step
        if (largeChange_ > 0 && action == QAbstractSlider::SliderPageStepAdd)
            GraphScrollbar->setSliderPosition(GraphScrollbar->value() + largeChange_);
        else if (largeChange_ > 0 && action == QAbstractSlider::SliderPageStepSub)
            GraphScrollbar->setSliderPosition(GraphScrollbar->value() - largeChange_);
    });
    connect(GraphScrollbar, &QScrollBar::valueChanged, this, [this](int) {
        if (!scrollbarBusy_)
            GraphScrollbarScroll();
    });
    connect(ChannelTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *it) { treeExpanded(it, true); });
    connect(ChannelTree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *it) { treeExpanded(it, false); });
    connect(ChannelTree, &QTreeWidget::itemSelectionChanged, this, [this] { treeSelectionChanged(); });
    connect(ChannelTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *, int) { treeClick(); });
    qApp->installEventFilter(this);
    RepaintGraph();
}

void TKIVOForm::createActions()
{
    auto neu = [this](const QString &text, bool aktiv = true) {
        auto *a = new QAction(text, this);
        a->setEnabled(aktiv);
        addAction(a);
        return a;
    };
    auto tr = [](TWord w) { return S2Q(TR(w)); };
    A_Open = neu(tr(woeffnen) + "...");
    A_Open->setShortcut(QKeySequence("Ctrl+O"));
    A_Save = neu(tr(wSpeichern), false);
    A_Save->setShortcut(QKeySequence("Ctrl+S"));
    A_SaveAs = neu(tr(wSpeichernUnter) + "...", false);
    A_Print = neu("Drucken", false);
    A_Print->setVisible(false);
    A_Quit = neu(tr(wBeenden));
    // commands of later work: present with their captions, disabled until they exist
    A_CopyAll = neu(tr(wAllesKopieren), false);
    A_CopyImage = neu(tr(wGraphKopieren), false);
    A_CopyHisto = neu(tr(wHistogrammeKopieren), false);
    A_CopyHistoDate = neu(tr(wCopyHistoDate), false);
    A_Comment = neu(tr(wKommentar) + "...", false);
    A_Comment->setShortcut(QKeySequence("K"));
    A_DeleteVisibleComments = neu(tr(wSichtbareKommentareLoeschen), false);
    A_Ueberschrift = neu(tr(wUeberschriftsetzen), false);
    A_Edge = neu(tr(wFlankenAnzeige));
    A_Edge->setCheckable(true);
    A_Flankenkrit = neu(tr(wFlankenkriteriensetzen) + "...", false);
    A_vonbis = neu(tr(wZeitbereichSetzen), false);
    A_Viewall = neu(tr(wAlles) + "...");
    A_Viewall->setShortcut(QKeySequence("A"));
    A_Zoom_p = neu(tr(wZoom) + " +");
    A_Zoom_p->setShortcuts({QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    A_Zoom_m = neu(tr(wZoom) + " -");
    A_Zoom_m->setShortcuts({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Minus)});
    A_Left = neu(tr(wNachLinks));
    A_Right = neu(tr(wNachRechts));
    A_SK_Auto = neu(tr(wskAuto));
    A_SK_Auto->setShortcut(QKeySequence("Shift+A"));
    A_SK_Manu = neu(tr(wSkManu) + "...");
    YSkalierungGruppe = new QActionGroup(this);
    for (QAction *a : {A_SK_Auto, A_SK_Manu}) {
        a->setCheckable(true);
        YSkalierungGruppe->addAction(a);
    }
    A_SK_Auto->setChecked(true);
    A_schraffierung = neu(tr(wHintergrundweiss));
    A_schraffierung->setCheckable(true);
    A_KRename = neu(tr(wKanalUmbenennen) + "...", false);
    A_KDelete = neu(tr(wKanalLoeschen) + "...", false);
    A_KFarbeaendern = neu(tr(wFarbeTemporaerAendern) + "...", false);
    A_Kanaelesummieren = neu(tr(wKanaeleSummieren), false);
    A_GSMeinlesen = neu("A_GSMeinlesen");
    A_GSMeinlesen->setVisible(false);
    A_KEinheit = neu(tr(wEinheitenUmrechnen) + "...", false);
    A_KEinheit->setVisible(false);
    A_TeslaGaus = neu("nT -> mG", false);
    A_HFumrechnen = neu(tr(wHFUmrechnen), false);
    A_HFumrechnen->setVisible(false);
    A_KMLerzeugen2 = neu(tr(wKMLerzeugen) + "...", false);
    A_Wertetabelle = neu(tr(wWertetabelleerstellen) + "...", false);
    A_About = neu(tr(wUeber) + "...");
    A_Play = neu("Play");
    A_Play->setVisible(false);
    ZeitSetzenEntry = neu("Zeit setzen...", false);
    ChangeUnitEntry = neu("µW/m² => mV/m", false);
    K_loesch = neu(tr(wloeschen), false);
    K_loesch->setShortcut(QKeySequence("L"));

    connect(A_Open, &QAction::triggered, this, [this] { File_OpenClick(); });
    connect(A_Save, &QAction::triggered, this, [this] { A_SaveExecute(); });
    connect(A_SaveAs, &QAction::triggered, this, [this] { A_SaveAsExecute(); });
    connect(A_Quit, &QAction::triggered, this, [this] { close(); });
    connect(A_Edge, &QAction::triggered, this, [this] { RepaintGraph(); });
    connect(A_schraffierung, &QAction::triggered, this, [this] { RepaintGraph(); });
    connect(A_Viewall, &QAction::triggered, this, [this] {
        TViewRange r = Bereich(*Doc);
        ViewAll(r);
        SetzeBereich(*Doc, r);
        ScrollbarUpdate();
        RepaintGraph();
    });
    connect(A_Zoom_p, &QAction::triggered, this, [this] { RelZoom(0.75); });
    connect(A_Zoom_m, &QAction::triggered, this, [this] { RelZoom(1.5); });
    connect(A_Left, &QAction::triggered, this, [this] { Scroll(-0.3); });
    connect(A_Right, &QAction::triggered, this, [this] { Scroll(0.3); });
    connect(A_SK_Auto, &QAction::triggered, this, [this] { A_SK_AutoExecute(); });
    connect(A_SK_Manu, &QAction::triggered, this, [this] { A_SK_ManuExecute(); });
    connect(A_About, &QAction::triggered, this, [this] {
        TAboutForm f(this);
        f.exec();
    });
    connect(A_GSMeinlesen, &QAction::triggered, this, [this] {
        std::string datei = OpenDialogFileName;
        if (Fragen->DateiOeffnen(this, "", "*", datei))
            Fragen->Meldung(this, rtl::ExtractFileDir(Doc->DateiName) + "/" + rtl::ExtractFileName(datei));
    });
}

void TKIVOForm::createMenus()
{
    M_Datei = menuBar()->addMenu(S2Q(TR(wdatei)));
    M_Datei->addActions({A_Open, A_Save, A_SaveAs, A_Print});
    M_Datei->addSeparator();
    M_Datei->addAction(A_Quit);
    M_Edit = menuBar()->addMenu(S2Q(TR(wbearbeiten)));
    M_Edit->addActions({A_CopyAll, A_CopyImage, A_CopyHisto, A_CopyHistoDate, A_DeleteVisibleComments, A_Ueberschrift,
                        ZeitSetzenEntry});
    M_Ansicht = menuBar()->addMenu(S2Q(TR(wAnsicht)));
    M_Ansicht->addActions({A_Edge, A_vonbis});
    M_YSkalierung = M_Ansicht->addMenu(S2Q(TR(wYSkalierung)));
    M_YSkalierung->addActions({A_SK_Auto, A_SK_Manu});
    M_Ansicht->addSeparator();
    M_Ansicht->addActions({A_Viewall, A_Zoom_m, A_Zoom_p, A_schraffierung});
    M_Kanal = menuBar()->addMenu(S2Q(TR(wKanal)));
    M_Kanal->addActions(
        {A_HFumrechnen, A_Flankenkrit, A_KEinheit, A_TeslaGaus, A_KRename, A_KDelete, A_Kanaelesummieren});
    connect(M_Kanal, &QMenu::aboutToShow, this, [this] { PopupMenu2Popup(); });
    M_Extras = menuBar()->addMenu(S2Q(TR(wExtras)));
    M_Extras->addActions({A_Edge, A_Flankenkrit, A_DeleteVisibleComments, A_KMLerzeugen2, A_GSMeinlesen,
                          A_Wertetabelle});
    M_Hilfe = menuBar()->addMenu(S2Q(TR(wHilfe)));
    M_Hilfe->addAction(A_About);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->addActions({A_HFumrechnen, A_Flankenkrit, A_KEinheit, A_TeslaGaus, A_KRename, A_KDelete,
                            A_CopyHisto, A_CopyHistoDate, A_KFarbeaendern, ChangeUnitEntry});
    PopupMenuP = new QMenu(this);
    PopupMenuP->addActions({A_Comment, K_loesch, A_Ueberschrift, A_Play});
}

TKIVOForm *ViewerForm() { return gViewer; }

void ShowViewer(const std::string &fileOrEmpty)
{
    if (!gViewer)
        gViewer = new TKIVOForm();
    const std::string datei = fileOrEmpty.empty() ? TakeStartFile() : fileOrEmpty;
    const auto zeigen = [] {
        gViewer->show();
        gViewer->raise();
        gViewer->activateWindow();
    };
    if (!datei.empty() && !gViewer->isVisible()) {
        // A hidden viewer comes up only with the log it was asked to show: a
        // file that cannot be read leaves no empty window behind.
        const TLogDocument *vorher = gViewer->Doc.get();
        gViewer->Oeffnen(datei);
        if (gViewer->Doc.get() != vorher)
            zeigen();
        return;
    }
    zeigen();
    if (!datei.empty())
        gViewer->Oeffnen(datei);
    else
        gViewer->File_OpenClick();
}

// ---- opening and saving ---------------------------------------------------------------

void TKIVOForm::Oeffnen(const std::string &FileName)
{
    if (IstVKLDatei(FileName))
        throw rtl::EInOutError(VKLImportMeldung);
    OpenDialogFileName = FileName;
    if (IstMehrpunktDatei(FileName)) {
        auto *mp = new TKivoMPForm(this);
        mp->setAttribute(Qt::WA_DeleteOnClose, false);
        mp->setWindowModality(Qt::ApplicationModal);
        try {
            mp->OpenFile(FileName);
        } catch (...) {
            delete mp;
            throw;
        }
        mp->show();
        QEventLoop loop;
        mp->installEventFilter(this);
        connect(mp, &QObject::destroyed, &loop, &QEventLoop::quit);
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!mp->isVisible())
                loop.quit();
        });
        poll.start(50);
        loop.exec();
        delete mp;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto progress = std::make_unique<TProgressForm>(this);
    progress->setWindowTitle(S2Q(TR(wlade)));
    progress->GroupBox1->setTitle(S2Q(TR(wlade) + " " + FileName));
    progress->show();
    progress->Update(0);
    std::unique_ptr<TLogDocument> neu;
    try {
        TProgressForm *p = progress.get();
        neu = ReadVOKLog(FileName, Doc.get(), [p](std::int64_t i, std::int64_t n) {
            if (n > 0)
                p->Update(double(i) / double(n));
        });
    } catch (...) {
        progress.reset();
        QApplication::restoreOverrideCursor();
        throw; // the previous log stays; the error report shows the message
    }
    progress.reset();
    QApplication::restoreOverrideCursor();
    if (!neu) {
        Fragen->Meldung(this, DateiFehlerText(FileName, TR(wungueltigedatei)));
        return;
    }
    neuesDokument(std::move(neu));
}

void TKIVOForm::neuesDokument(std::unique_ptr<TLogDocument> d)
{
    Doc = std::move(d);
    Audio.clear();
    for (const TAudioLink &l : Doc->AudioLinks) {
        if (l.Zeile < 0 || l.Zeile >= Doc->Zeilen())
            continue;
        try {
            auto w = std::make_unique<TWaveFile>(Doc->Zeiten[std::size_t(l.Zeile)], l.Pfad);
            w->Zeile = l.Zeile;
            Audio.push_back(std::move(w));
        } catch (const std::exception &) {
            // a file that is not a readable WAV is treated as missing
        }
    }
    Zeiger = TGraphZeiger{};
    Zeiger.ZeigerPos = Doc->ZeigerPos;
    A_Save->setEnabled(true);
    A_SaveAs->setEnabled(true);
    MakeStats(*Doc, true, std::max(GraphPaintbox->width(), 1));
    ToChannelTree();
    ScrollbarUpdate();
    RepaintGraph();
    Doc->Geaendert = false;
    SetFileName();
}

TSafeAnswer TKIVOForm::SpeichernFrage() { return Fragen->SpeichernFrage(this); }

void TKIVOForm::File_OpenClick()
{
    if (Doc->Geaendert) {
        const TSafeAnswer a = SpeichernFrage();
        if (a == sf_cancel)
            return;
        if (a == sf_yes)
            A_SaveExecute();
    }
    // a file named on the command line is taken once, instead of the dialog
    std::string datei = TakeStartFile();
    if (datei.empty()) {
        datei = OpenDialogFileName;
        if (!Fragen->DateiOeffnen(this, TR(wExistierendeDateiOeffnen),
                                  "Logdateien (*.txt *.TXT *.?PM *.?pm);;VKL-Dateien (*.vkl *.VKL)", datei))
            return;
    }
    OpenDialogFileName = datei;
    if (rtl::FileExists(datei))
        Oeffnen(datei);
}

void TKIVOForm::A_SaveExecute()
{
    if (Doc->Zeilen() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto progress = std::make_unique<TProgressForm>(this);
    progress->setWindowTitle(S2Q(TR(wspeichere)));
    progress->GroupBox1->setTitle(S2Q(TR(wspeichere)));
    progress->show();
    progress->Update(0);
    try {
        TProgressForm *p = progress.get();
        LogSpeichern(*Doc, [p](std::int64_t i, std::int64_t n) { p->LogProgress(i, n); });
    } catch (...) {
        progress.reset();
        QApplication::restoreOverrideCursor();
        throw;
    }
    progress.reset();
    QApplication::restoreOverrideCursor();
}

void TKIVOForm::A_SaveAsExecute()
{
    std::string datei = Doc->DateiName.empty() ? SaveDialogFileName : Doc->DateiName;
    if (!Fragen->DateiSpeichern(this, "*.txt (*.txt);;VKL (*.vkl)", "txt", datei))
        return;
    SaveDialogFileName = datei;
    const std::string alt = Doc->DateiName;
    Doc->DateiName = datei;
    try {
        A_SaveExecute();
        SetFileName();
    } catch (...) {
        Doc->DateiName = alt;
        throw;
    }
}

void TKIVOForm::SetFileName() { setWindowTitle(S2Q(FensterTitel(*Doc))); }

void TKIVOForm::closeEvent(QCloseEvent *e)
{
    if (!Doc->Geaendert) {
        e->accept();
        return;
    }
    switch (SpeichernFrage()) {
    case sf_no:
        e->accept();
        break;
    case sf_cancel:
        e->ignore();
        break;
    case sf_yes:
        try {
            A_SaveExecute();
            e->accept();
        } catch (const std::exception &ex) {
            e->ignore(); // a failed save keeps the window open
            TDOZevuzApp::ReportError(ex.what());
        }
        break;
    }
}

// ---- the channel tree ------------------------------------------------------------------

int TKIVOForm::kanalVonItem(QTreeWidgetItem *it) const
{
    if (!it)
        return -1;
    const int k = it->data(0, RolleKanal).toInt();
    return k >= 0 && k < int(Doc->Kanaele.size()) ? k : -1;
}

void TKIVOForm::ToChannelTree()
{
    treeBusy_ = true;
    ChannelTree->clear();
    const std::vector<TBaumKnoten> baum = KanalBaum(*Doc);
    std::vector<QTreeWidgetItem *> items;
    for (const TBaumKnoten &n : baum) {
        const TKanal &k = *Doc->Kanaele[std::size_t(n.Kanal)];
        QTreeWidgetItem *it = n.Eltern < 0 ? new QTreeWidgetItem(ChannelTree)
                                           : new QTreeWidgetItem(items[std::size_t(n.Eltern)]);
        it->setText(0, S2Q(k.Name()));
        it->setData(0, RolleKanal, n.Kanal);
        it->setToolTip(0, S2Q(k.Name() + " [" + k.EinheitName() + "]"));
        auto *stat = new QTreeWidgetItem();
        stat->setText(0, "STAT" + QString::number(n.Kanal));
        stat->setData(0, RolleKanal, -1);
        stat->setData(0, RolleStat, true);
        it->insertChild(0, stat);
        items.push_back(it);
    }
    for (std::size_t i = 0; i < baum.size(); ++i)
        items[i]->setExpanded(baum[i].Offen);
    treeBusy_ = false;
    ChannelTree->scrollToTop();
}

void TKIVOForm::treeExpanded(QTreeWidgetItem *it, bool offen)
{
    if (treeBusy_)
        return;
    const int k = kanalVonItem(it);
    if (offen)
        ChannelTree->setCurrentItem(it);
    if (k >= 0 && k < int(MaxKanaele)) {
        Doc->Sichtbar[std::size_t(k)] = offen;
        RepaintGraph();
    }
}

void TKIVOForm::treeSelectionChanged()
{
    const auto sel = ChannelTree->selectedItems();
    if (sel.isEmpty())
        return;
    QTreeWidgetItem *it = sel.first();
    if (IstStat(it) && it->parent())
        it = it->parent();
    Doc->AktKanal = kanalVonItem(it);
    RepaintGraph();
}

void TKIVOForm::treeClick()
{
    if (!A_Edge->isChecked())
        return;
    for (QTreeWidgetItemIterator i(ChannelTree); *i; ++i) {
        QTreeWidgetItem *it = *i;
        if (it->isSelected() && IstStat(it)) {
            it->setSelected(false);
            if (it->parent())
                ChannelTree->setCurrentItem(it->parent());
            Doc->AktKanal = it->text(0).mid(it->text(0).indexOf("STAT") + 4).toInt();
            if (A_Flankenkrit->isEnabled())
                A_Flankenkrit->trigger();
            break;
        }
    }
}

void TKIVOForm::Kanal_loeschen(int i)
{
    Doc->Kanal_loeschen(i);
    ToChannelTree();
    RepaintGraph();
}

void TKIVOForm::PopupMenu2Popup()
{
    if (Doc->AktKanal < 0 || Doc->AktKanal >= int(Doc->Kanaele.size()))
        return;
    const TKanalMenue m = KanalMenueFuer(Doc->Kanaele[std::size_t(Doc->AktKanal)]->Einheit());
    A_TeslaGaus->setVisible(m.TeslaGausSichtbar);
    A_HFumrechnen->setVisible(m.HFumrechnenSichtbar);
    A_KEinheit->setVisible(m.KEinheitSichtbar);
    // "µW/m² => mV/m" would be enabled for unit P (m.UWzuMVmAktiv); the
    // conversion is not built yet, so the entry stays disabled
    ChangeUnitEntry->setEnabled(false);
}

bool TKIVOForm::eventFilter(QObject *o, QEvent *e)
{
    const bool taste = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
                       e->type() == QEvent::ShortcutOverride;
    // key preview: the arrows reach the actions first, then go on to the focused control
    if (e->type() == QEvent::KeyPress) {
        QWidget *w = qobject_cast<QWidget *>(o);
        const bool erst = w && (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this));
        if (erst && (w == this || isAncestorOf(w))) {
            switch (static_cast<QKeyEvent *>(e)->key()) {
            case Qt::Key_Left: A_Left->trigger(); break;
            case Qt::Key_Right: A_Right->trigger(); break;
            case Qt::Key_Up: A_Zoom_p->trigger(); break;
            case Qt::Key_Down: A_Zoom_m->trigger(); break;
            default: break;
            }
        }
    }
    // the channel tree takes no keys at all
    if (taste && (o == ChannelTree || o == ChannelTree->viewport()))
        return true;
    // a click on the expand marker of a channel row opens or closes it
    if (o == ChannelTree->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(e);
        QTreeWidgetItem *it = ChannelTree->itemAt(me->position().toPoint());
        if (it && !IstStat(it)) {
            int level = 0;
            for (QTreeWidgetItem *p = it->parent(); p; p = p->parent())
                ++level;
            const QRect r = ChannelTree->visualItemRect(it);
            const int mx = r.left() + (level + 1) * (r.height() / 2);
            if (me->position().x() >= mx - 8 && me->position().x() <= mx + 8) {
                it->setExpanded(!it->isExpanded());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- range and repaint ------------------------------------------------------------------

void TKIVOForm::RepaintGraph()
{
    if (!IdleTimer1->isActive())
        IdleTimer1->start();
}

void TKIVOForm::IdleTimer1Timer()
{
    IdleTimer1->stop();
    QElapsedTimer t;
    t.start();
    RepaintGraph_();
    LetzteRepaintMs = double(t.nsecsElapsed()) / 1e6;
    IdleTimer1->setInterval(RepaintDelay(LetzteRepaintMs));
}

void TKIVOForm::RepaintGraph_()
{
    ScrollbarUpdate();
    const int w = std::max(GraphPaintbox->width(), 1), h = std::max(GraphPaintbox->height(), 1);
    if (GraphPaintbox->Bitmap.width() != w || GraphPaintbox->Bitmap.height() != h)
        GraphPaintbox->Bitmap = gfx::NewBitmap(w, h);
    {
        gfx::TCanvas c(GraphPaintbox->Bitmap);
        if (Doc->VonIdx < Doc->BisIdx) {
            c.Brush.Color = gfx::clWhite;
            c.FillRect(0, 0, w, h);
            MakeStats(*Doc, A_Edge->isChecked(), w);
            TGraphOptionen opt;
            opt.OnScreen = true;
            opt.ShowEdges = A_Edge->isChecked();
            opt.Schraffierung = A_schraffierung->isChecked();
            const TGraphErgebnis e = PaintGraph(*Doc, &Audio, c, {0, 0, w, h}, opt);
            YMax = e.YMax;
            YMin = e.YMin;
            ChannelTree->viewport()->update();
        } else {
            c.Pen.Color = gfx::clBlack;
            PaintLeer(c, {0, 0, w, h});
        }
    }
    GraphPaintbox->update();
    StatusBox->update();
}

void TKIVOForm::ScrollbarUpdate()
{
    const TScrollbarWerte s = viewer::ScrollbarUpdate(Bereich(*Doc));
    if (s.Gueltig) {
        scrollbarBusy_ = true;
        GraphScrollbar->setMinimum(s.Min);
        GraphScrollbar->setMaximum(std::max(s.Min, s.Max - s.PageSize));
        GraphScrollbar->setPageStep(std::max(s.PageSize, 1));
        GraphScrollbar->setValue(s.Position);
        if (s.LargeChange > 0)
            largeChange_ = s.LargeChange;
        scrollbarBusy_ = false;
    }
    StatusBox->update();
}

void TKIVOForm::GraphScrollbarScroll()
{
    ScrollToPos(ScrollbarZiel(GraphScrollbar->value(), GraphScrollbar->pageStep()));
}

void TKIVOForm::ScrollToPos(long long c)
{
    TViewRange r = Bereich(*Doc);
    if (viewer::ScrollToPos(r, c)) {
        SetzeBereich(*Doc, r);
        RepaintGraph();
    }
}

void TKIVOForm::Scroll(double f)
{
    TViewRange r = Bereich(*Doc);
    if (viewer::Scroll(r, f)) {
        SetzeBereich(*Doc, r);
        RepaintGraph();
    }
}

void TKIVOForm::RelZoomHere(long long a, double f)
{
    TViewRange r = Bereich(*Doc);
    if (viewer::RelZoomHere(r, a, f)) {
        SetzeBereich(*Doc, r);
        RepaintGraph();
    }
}

void TKIVOForm::RelZoom(double f) { RelZoomHere(Bereich(*Doc).Mitte(), f); }

void TKIVOForm::A_SK_AutoExecute()
{
    Doc->YManuell = -1;
    RepaintGraph();
    A_SK_Auto->setChecked(true);
}

void TKIVOForm::A_SK_ManuExecute()
{
    std::string text = rtl::IntToStr(Doc->YManuell >= 1 ? Doc->YManuell : viewer::Rnd(YMax));
    // Cancel keeps the pre-filled text, which then becomes the manual top
    Fragen->Eingabe(this, TR(wskalierung), TR(wwertoben), text);
    const std::int64_t v = rtl::StrToInt(text); // not a number: the conversion error, nothing changes
    Doc->YManuell = std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    RepaintGraph();
    A_SK_Manu->setChecked(true);
}

// ---- pointer -------------------------------------------------------------------------

TZeigerUmgebung TKIVOForm::umgebung() const
{
    TZeigerUmgebung u;
    u.W = GraphPaintbox->width();
    u.Ht = GraphPaintbox->height();
    u.KanalZahl = int(Doc->Kanaele.size());
    u.EdgeStrip = A_Edge->isChecked();
    u.AktKanal = Doc->AktKanal;
    u.YMax = YMax;
    u.YMin = YMin;
    for (const TDispKommentar &k : Doc->Kommentare)
        u.KommentarRechtecke.push_back({k.LabelRect.Left, k.LabelRect.Top, k.LabelRect.Right, k.LabelRect.Bottom});
    for (const auto &w : Audio)
        u.AudioRechtecke.push_back(w->HotRect);
    return u;
}

void TKIVOForm::antwort(const TZeigerAntwort &a)
{
    Doc->ZeigerPos = Zeiger.ZeigerPos;
    if (a.StartMoveTimer && !MouseMoveTimer->isActive())
        MouseMoveTimer->start();
    if (a.CursorSetzen) {
        switch (a.Cursor) {
        case zc_default: GraphPaintbox->unsetCursor(); break;
        case zc_handpoint: GraphPaintbox->setCursor(Qt::PointingHandCursor); break;
        case zc_hsplit: GraphPaintbox->setCursor(Qt::SplitVCursor); break;
        case zc_sizeall: GraphPaintbox->setCursor(Qt::SizeAllCursor); break;
        }
    }
    if (a.SchwelleGesetzt && Doc->AktKanal >= 0 && Doc->AktKanal < int(Doc->Kanaele.size())) {
        TKanal &k = *Doc->Kanaele[std::size_t(Doc->AktKanal)];
        k.Params.SchwellenArt = fs_schwelle;
        k.Params.Schwelle = a.Schwelle;
        Doc->Geaendert = true;
        // immediate feedback: the line across the control until the next repaint
        if (!GraphPaintbox->Bitmap.isNull()) {
            gfx::TCanvas c(GraphPaintbox->Bitmap);
            c.Pen.Color = gfx::clBlack;
            c.MoveTo(0, a.SchwellenLinieY);
            c.LineTo(GraphPaintbox->width(), a.SchwellenLinieY);
        }
        GraphPaintbox->update();
    }
    if (a.RangeChanged)
        RepaintGraph();
}

void TKIVOForm::GraphPaintBoxMouseDown(Qt::MouseButton b, int x, int y)
{
    Zeiger.ZeigerPos = Doc->ZeigerPos;
    TViewRange r = Bereich(*Doc);
    antwort(Zeiger.Down(r, umgebung(), b == Qt::LeftButton, x, y));
}

void TKIVOForm::GraphPaintBoxMouseMove(int x, int y)
{
    TViewRange r = Bereich(*Doc);
    const TZeigerAntwort a = Zeiger.Move(r, umgebung(), x, y);
    SetzeBereich(*Doc, r);
    antwort(a);
}

void TKIVOForm::GraphPaintBoxMouseUp(Qt::MouseButton, int x, int y)
{
    TViewRange r = Bereich(*Doc);
    const TZeigerAntwort a = Zeiger.Up(r, umgebung(), x, y);
    SetzeBereich(*Doc, r);
    antwort(a);
    if (a.KommentarOeffnen >= 0 && a.KommentarOeffnen < int(Doc->Kommentare.size())) {
        Doc->ZeigerPos = Doc->Kommentare[std::size_t(a.KommentarOeffnen)].Position;
        Zeiger.ZeigerPos = Doc->ZeigerPos;
        if (A_Comment->isEnabled())
            A_Comment->trigger();
    }
    if (a.AudioAbspielen >= 0 && a.AudioAbspielen < int(Audio.size()))
        PlayWave(Audio[std::size_t(a.AudioAbspielen)]->WavName);
    if (a.NeuerKommentar && A_Comment->isEnabled())
        A_Comment->trigger();
}

void TKIVOForm::GraphPaintBoxMouseWheel(int x, int, int delta)
{
    TViewRange r = Bereich(*Doc);
    const TZeigerAntwort a = Zeiger.Wheel(r, umgebung(), x, delta);
    SetzeBereich(*Doc, r);
    antwort(a);
}

void TKIVOForm::MouseMoveTimerTimer()
{
    StatusBox->update();
    GraphPaintbox->setToolTip(S2Q(TR(wRechtsklickKommentar)));
    MouseMoveTimer->stop();
}

/*
 * The viewer's main window: it builds the channel tree, the graph paintbox with its scrollbar and
 * the status box, makes the actions and menus, opens and saves logs, and routes the mouse through
 * the pointer machine (Zeiger). All state lives in Doc. Every change of the document calls
 * DokumentZeigen through Doc.OnAenderung, which brings menus, check marks and the caption up to
 * date and asks for a repaint. Repaints are gathered by a single-shot timer. Each paint stores its
 * result in LetztesBild, whose rectangles and y range serve the next clicks and tooltips until the
 * following paint. FormCreate's order matters: actions before menus, the edit and export additions
 * after the menus they insert into, and OnAenderung last.
 */
#include "viewer/kivoform.h"

#include "app/aboutu.h"
#include "app/bildschirmu.h"
#include "app/applicationu.h"
#include "app/busycursor.h"
#include "app/faces.h"
#include "app/progressu.h"
#include "app/tastaturu.h"
#include "app/zuletztu.h"
#include "app/translateu.h"
#include "appcore/launchercore.h"
#include "appcore/startfileu.h"
#include "audio/playwaveu.h"
#include "logdata/voklogreader.h"
#include "multipoint/kivo_mpu.h"
#include "rtl/errors.h"
#include "rtl/fileutils.h"
#include "rtl/numfmt.h"
#include "rtl/numread.h"
#include "rtl/strutils.h"
#include "viewer/channeltree.h"
#include "viewer/neupaintboxu.h"
#include "viewer/statusbox.h"
#include "viewer/werttabu.h"

#include <cstdlib>
#include <string_view>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QRubberBand>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using namespace viewer;

namespace {

QString S2Q(const std::string &s) { return QString::fromStdString(s); }

// The one viewer window, made lazily by ShowViewer and cleared by the destructor, so ViewerForm
// never hands out a destroyed window.
TKIVOForm *gViewer = nullptr;

} // namespace

// ---- creation -----------------------------------------------------------------------

TKIVOForm::TKIVOForm(QWidget *Parent, std::unique_ptr<TViewerFragen> F)
    : QMainWindow(Parent), Doc(std::uint32_t(QDateTime::currentMSecsSinceEpoch())),
      Fragen(F ? std::move(F) : QtViewerFragen())
{
    // Doc and Fragen exist by now. Doc was built from the low 32 bits of the current milliseconds
    // since the epoch, and with no TViewerFragen given the Qt dialogs answer. FormCreate needs
    // both, since the tree and status box take Doc and every command asks through Fragen.
    FormCreate();
}

TKIVOForm::~TKIVOForm()
{
    Doc.OnAenderung = nullptr; // the widgets go before the document
    // Only the window ShowViewer registered clears the global; any other instance leaves it alone.
    if (gViewer == this)
        gViewer = nullptr;
}

void TKIVOForm::FormCreate()
{
    setWindowTitle("VIReru[*]"); // "[*]": the mark of a changed log
    FaceFensterMelden(this);
    // 1432 x 767 is the size asked for. The splitter below divides the same 1432 as 250 for the
    // tree and 1182 for the graph.
    PasseInBildschirm(this, 1432, 767);

    auto *zentral = new QWidget(this);
    auto *vl = new QVBoxLayout(zentral);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(0);
    // The channel tree panel sits left of the splitter, the graph with its scrollbar right; the
    // status box spans the full width under both.
    Splitter = new QSplitter(Qt::Horizontal, zentral);
    Panel1 = new QWidget(Splitter);
    auto *pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(S2Q(TR(wKanaele)), Panel1);
    auto *gl = new QVBoxLayout(GroupBox1);
    gl->setContentsMargins(2, 2, 2, 2);
    ChannelTree = new TChannelTree(Doc, GroupBox1);
    gl->addWidget(ChannelTree);
    pl->addWidget(GroupBox1);
    // 120 pixels is the narrowest the tree panel can be dragged.
    Panel1->setMinimumWidth(120);

    RightPanel = new QWidget(Splitter);
    auto *rl = new QVBoxLayout(RightPanel);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    GraphPaintbox = new TNeuPaintbox(RightPanel);
    GraphPaintbox->setContextMenuPolicy(Qt::CustomContextMenu);
    GraphScrollbar = new QScrollBar(Qt::Horizontal, RightPanel);
    GraphScrollbar->setFixedHeight(15);
    // A first page step only: ScrollbarUpdate replaces minimum, maximum, page step and value on
    // the first DokumentZeigen.
    GraphScrollbar->setPageStep(30);
    // Stretch 1 gives the paintbox all extra height; the scrollbar keeps its fixed 15 pixels.
    rl->addWidget(GraphPaintbox, 1);
    rl->addWidget(GraphScrollbar);
    Splitter->addWidget(Panel1);
    Splitter->addWidget(RightPanel);
    // On a resize only the graph side grows or shrinks; the tree keeps its width.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({250, 1432 - 250});
    vl->addWidget(Splitter, 1);
    StatusBox = new TStatusBox(Doc, this);
    vl->addWidget(StatusBox);
    setCentralWidget(zentral);

    // Repaints are gathered: RepaintGraph starts this single-shot timer only if it is idle, so any
    // number of requests within the interval give one paint. IdleTimer1Timer later sets the
    // interval from the time the last paint took.
    IdleTimer1 = new QTimer(this);
    IdleTimer1->setInterval(100);
    IdleTimer1->setSingleShot(true);
    connect(IdleTimer1, &QTimer::timeout, this, [this] { IdleTimer1Timer(); });
    // After pointer moves, the status box and the tooltip are refreshed at most once per 100 ms,
    // not on every move.
    MouseMoveTimer = new QTimer(this);
    MouseMoveTimer->setInterval(100);
    MouseMoveTimer->setSingleShot(true);
    connect(MouseMoveTimer, &QTimer::timeout, this, [this] { MouseMoveTimerTimer(); });

    // createActions must come before createMenus, which places its actions. createMenus also uses
    // A_Vergleichen and the comparison entries that createActions does not make, so
    // createVergleich comes before it. createEditActions and createExportActions insert into
    // M_Edit and M_Datei, so they come after.
    createActions();
    createVergleich();
    createMenus();
    createEditActions();
    createExportActions();
    createKomfort();
    MenueTastenEinrichten(this);

    // Both file dialogs start in the working directory until a file is opened or saved.
    const std::string cwd = rtl::GetCurrentDir();
    OpenDialogFileName = cwd;
    SaveDialogFileName = cwd;

    // Ctrl held at the press is passed on as the box flag of GraphPaintBoxMouseDown; the other
    // modifiers are dropped.
    GraphPaintbox->OnMouseDown = [this](Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers m) {
        GraphPaintBoxMouseDown(b, x, y, m.testFlag(Qt::ControlModifier));
    };
    GraphPaintbox->OnMouseMove = [this](int x, int y) { GraphPaintBoxMouseMove(x, y); };
    GraphPaintbox->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { GraphPaintBoxMouseUp(b, x, y); };
    GraphPaintbox->OnMouseWheel = [this](int x, int y, int d) { GraphPaintBoxMouseWheel(x, y, d); };
    // A resize only asks for a gathered repaint at the new size.
    GraphPaintbox->OnResize = [this] { RepaintGraph(); };
    // The position comes in widget coordinates and is mapped to the screen for the popup. For the
    // tree it is mapped from its viewport, and PopupMenu2Popup refreshes the channel entries
    // before the menu shows.
    connect(GraphPaintbox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenuP->popup(GraphPaintbox->mapToGlobal(p)); });
    connect(ChannelTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu2Popup();
        PopupMenu2->popup(ChannelTree->viewport()->mapToGlobal(p));
    });
    // a click beside the thumb moves by the page step: one page of the view
    connect(GraphScrollbar, &QScrollBar::valueChanged, this, [this](int) {
        // scrollbarBusy_ is set while ScrollbarUpdate sets the bar from the document, so that
        // setValue is not taken as a user scroll and sent back to Doc.
        if (!scrollbarBusy_)
            GraphScrollbarScroll();
    });

    // the channel tree: expanding shows a channel, collapsing hides it
    ChannelTree->OnKanalOffen = [this](int k, bool offen) { Doc.ZeigeKanal(k, offen); };
    ChannelTree->OnKanalGewaehlt = [this](int k) { Doc.WaehleKanal(k); };
    // A click on a channel's statistics selects it and opens the edge criteria, but only if the
    // action is enabled, that is, edge display on and a channel selected as of the last
    // DokumentZeigen.
    ChannelTree->OnStatistikKlick = [this](int k) {
        Doc.WaehleKanal(k);
        if (A_Flankenkrit->isEnabled())
            A_Flankenkrit->trigger();
    };
    // StatusBar1Click: the time range command
    StatusBox->OnClick = [this] {
        // Going through the action keeps the click silent while the time range command is
        // disabled.
        if (A_vonbis->isEnabled())
            A_vonbis->trigger();
    };
    // The filter is installed on the whole application, so eventFilter sees key presses of every
    // object, including the graph's popup menu and other windows; eventFilter itself narrows that
    // down.
    qApp->installEventFilter(this);
    // from here on the window follows the document
    Doc.OnAenderung = [this] { DokumentZeigen(); };
    // The first call brings the empty document's state into the widgets before anything is loaded.
    DokumentZeigen();
}

void TKIVOForm::createActions()
{
    // Each action is owned by the window and added to it, so its shortcut works even when it sits
    // in no visible menu.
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
    // A placeholder: createExportActions gives Print its translated caption and shortcut and makes
    // it visible.
    A_Print = neu("Drucken", false);
    A_Print->setVisible(false);
    A_Quit = neu(tr(wBeenden));
    A_CopyAll = neu(tr(wAllesKopieren));
    A_CopyImage = neu(tr(wGraphKopieren));
    A_CopyHisto = neu(tr(wHistogrammeKopieren));
    A_CopyHistoDate = neu(tr(wCopyHistoDate));
    A_Comment = neu(tr(wKommentar) + "...");
    A_Comment->setShortcut(QKeySequence("K"));
    A_DeleteVisibleComments = neu(tr(wSichtbareKommentareLoeschen));
    A_Ueberschrift = neu(tr(wUeberschriftsetzen));
    A_Edge = neu(tr(wFlankenAnzeige));
    A_Edge->setCheckable(true);
    A_Flankenkrit = neu(tr(wFlankenkriteriensetzen) + "...", false);
    A_vonbis = neu(tr(wZeitbereichSetzen));
    A_Viewall = neu(tr(wAlles) + "...");
    A_Viewall->setShortcut(QKeySequence("A"));
    A_Zoom_p = neu(tr(wZoom) + " +");
    // Page Up, "+" and "=" zoom in; "=" lets the key work on keyboards where "+" needs Shift.
    A_Zoom_p->setShortcuts({QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    A_Zoom_m = neu(tr(wZoom) + " -");
    A_Zoom_m->setShortcuts({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Minus)});
    A_Left = neu(tr(wNachLinks));
    A_Right = neu(tr(wNachRechts));
    A_SK_Auto = neu(tr(wskAuto));
    A_SK_Auto->setShortcut(QKeySequence("Shift+A"));
    A_SK_Manu = neu(tr(wSkManu) + "...");
    // The group makes automatic and manual scaling exclusive radio items, with automatic checked
    // at the start.
    YSkalierungGruppe = new QActionGroup(this);
    for (QAction *a : {A_SK_Auto, A_SK_Manu}) {
        a->setCheckable(true);
        YSkalierungGruppe->addAction(a);
    }
    A_SK_Auto->setChecked(true);
    A_schraffierung = neu(tr(wHintergrundweiss));
    A_schraffierung->setCheckable(true);
    A_KRename = neu(tr(wKanalUmbenennen) + "...");
    A_KDelete = neu(tr(wKanalLoeschen) + "...");
    A_KFarbeaendern = neu(tr(wFarbeTemporaerAendern) + "...");
    A_Kanaelesummieren = neu(tr(wKanaeleSummieren));
    // Hidden; when triggered, it only shows the log's directory joined with the chosen file's
    // name.
    A_GSMeinlesen = neu("A_GSMeinlesen");
    A_GSMeinlesen->setVisible(false);
    A_KEinheit = neu(tr(wEinheitenUmrechnen) + "...");
    A_KEinheit->setVisible(false);
    A_TeslaGaus = neu("nT -> mG");
    A_HFumrechnen = neu(tr(wHFUmrechnen));
    A_HFumrechnen->setVisible(false);
    A_KMLerzeugen2 = neu(tr(wKMLerzeugen) + "...");
    A_Wertetabelle = neu(tr(wWertetabelleerstellen) + "...");
    A_About = neu(tr(wUeber) + "...");
    A_Play = neu("Play");
    A_Play->setVisible(false);
    ZeitSetzenEntry = neu("Zeit setzen...");
    // Starts disabled; PopupMenu2Popup enables it for a selected channel whose unit allows the
    // conversion.
    ChangeUnitEntry = neu("µW/m² => mV/m", false);
    K_loesch = neu(tr(wloeschen));
    K_loesch->setShortcut(QKeySequence("L"));

    connect(A_Open, &QAction::triggered, this, [this] { File_OpenClick(); });
    connect(A_Save, &QAction::triggered, this, [this] { A_SaveExecute(); });
    connect(A_SaveAs, &QAction::triggered, this, [this] { A_SaveAsExecute(); });
    connect(A_Quit, &QAction::triggered, this, [this] { close(); });
    // the check marks are the document's view options, however they change
    connect(A_Edge, &QAction::toggled, this, [this] { A_EdgeExecute(); });
    connect(A_Flankenkrit, &QAction::triggered, this, [this] { A_FlankenkritExecute(); });
    connect(A_TeslaGaus, &QAction::triggered, this, [this] { A_TeslaGausExecute(); });
    connect(A_HFumrechnen, &QAction::triggered, this, [this] { A_HFumrechnenExecute(); });
    connect(ChangeUnitEntry, &QAction::triggered, this, [this] { ChangeUnitExecute(); });
    connect(A_KEinheit, &QAction::triggered, this, [this] { A_KEinheitExecute(); });
    connect(A_CopyImage, &QAction::triggered, this, [this] { A_CopyImageExecute(); });
    connect(A_CopyAll, &QAction::triggered, this, [this] { A_CopyAllExecute(); });
    connect(A_CopyHisto, &QAction::triggered, this, [this] { A_CopyHistoExecute(); });
    connect(A_CopyHistoDate, &QAction::triggered, this, [this] { A_CopyHistoDateExecute(); });
    // DokumentZeigen sets this check with signals blocked, so only a user's toggle reaches the
    // document.
    connect(A_schraffierung, &QAction::toggled, this, [this](bool an) { Doc.SetzeSchraffierung(an); });
    connect(A_Viewall, &QAction::triggered, this, [this] { Doc.ViewAll(); });
    // The factors pair with the captions: 0.75 for Zoom +, 1.5 for Zoom -; Scroll gets -0.3 for
    // left and 0.3 for right.
    connect(A_Zoom_p, &QAction::triggered, this, [this] { RelZoom(0.75); });
    connect(A_Zoom_m, &QAction::triggered, this, [this] { RelZoom(1.5); });
    connect(A_Left, &QAction::triggered, this, [this] { Scroll(-0.3); });
    connect(A_Right, &QAction::triggered, this, [this] { Scroll(0.3); });
    connect(A_SK_Auto, &QAction::triggered, this, [this] { A_SK_AutoExecute(); });
    connect(A_SK_Manu, &QAction::triggered, this, [this] { A_SK_ManuExecute(); });
    connect(A_KMLerzeugen2, &QAction::triggered, this, [this] { A_KMLerzeugen2Execute(); });
    connect(A_Wertetabelle, &QAction::triggered, this, [this] { A_WertetabelleExecute(); });
    connect(A_About, &QAction::triggered, this, [this] {
        TAboutForm f(this);
        f.exec();
    });
    connect(A_GSMeinlesen, &QAction::triggered, this, [this] {
        std::string datei = OpenDialogFileName;
        if (Fragen->DateiOeffnen(this, "", "*", datei))
            Fragen->Meldung(this, rtl::ExtractFileDir(Doc.Log().DateiName) + "/" + rtl::ExtractFileName(datei));
    });
}

void TKIVOForm::createMenus()
{
    // Several actions appear in more than one menu (A_Edge, A_Flankenkrit, the channel commands).
    // They are the same QAction objects, so enabled state, visibility and checks are shared.
    M_Datei = menuBar()->addMenu(S2Q(TR(wdatei)));
    M_Datei->addActions({A_Open, A_Vergleichen, A_Save, A_SaveAs, A_Print});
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
    M_Ansicht->addSeparator();
    M_Ansicht->addActions({A_VergleichAusrichtung, A_VergleichEntfernen});
    M_Kanal = menuBar()->addMenu(S2Q(TR(wKanal)));
    M_Kanal->addActions(
        {A_HFumrechnen, A_Flankenkrit, A_KEinheit, A_TeslaGaus, A_KRename, A_KDelete, A_Kanaelesummieren});
    M_Extras = menuBar()->addMenu(S2Q(TR(wExtras)));
    M_Extras->addActions({A_Edge, A_Flankenkrit, A_DeleteVisibleComments, A_KMLerzeugen2, A_GSMeinlesen,
                          A_Wertetabelle});
    M_Hilfe = menuBar()->addMenu(S2Q(TR(wHilfe)));
    M_Hilfe->addAction(A_About);

    // PopupMenu2 is the channel tree's context menu, PopupMenuP the graph's; their entries are
    // refreshed by PopupMenu2Popup and PopupMenuPPopup.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->addActions({A_HFumrechnen, A_Flankenkrit, A_KEinheit, A_TeslaGaus, A_KRename, A_KDelete,
                            A_CopyHisto, A_CopyHistoDate, A_KFarbeaendern, ChangeUnitEntry});
    PopupMenuP = new QMenu(this);
    PopupMenuP->addActions({A_Comment, K_loesch, A_Ueberschrift, A_Play});
}

// Null until ShowViewer first runs and again after the window is destroyed.
TKIVOForm *ViewerForm() { return gViewer; }

void ShowViewer(const std::string &fileOrEmpty)
{
    if (!gViewer)
        gViewer = new TKIVOForm();
    // TakeStartFile is consumed here, so a start file is taken only once.
    const std::string datei = fileOrEmpty.empty() ? TakeStartFile() : fileOrEmpty;
    const auto zeigen = [] {
        gViewer->show();
        gViewer->raise();
        gViewer->activateWindow();
    };
    if (!datei.empty() && !gViewer->isVisible()) {
        // A hidden viewer comes up only with the log it was asked to show: a
        // file that cannot be read leaves no empty window behind.
        const TLogDocument *vorher = &gViewer->Doc.Log();
        gViewer->Oeffnen(datei);
        if (&gViewer->Doc.Log() != vorher)
            zeigen();
        return;
    }
    // Already visible, or no file named: the window comes up, then either opens the file or asks
    // for one.
    zeigen();
    if (!datei.empty())
        gViewer->Oeffnen(datei);
    else
        gViewer->File_OpenClick();
}

// ---- opening and saving ---------------------------------------------------------------

void TKIVOForm::Oeffnen(const std::string &FileName)
{
    // A VKL file is refused before anything changes, even the remembered dialog name.
    if (IstVKLDatei(FileName))
        throw rtl::EInOutError(VKLImportMeldung);
    OpenDialogFileName = FileName;
    // A multipoint file gets its own application-modal window. Its close only hides it
    // (WA_DeleteOnClose off), so a local event loop runs until destroyed fires or the 50 ms poll
    // sees the window hidden. Only then is it deleted and this method returns.
    if (IstMehrpunktDatei(FileName)) {
        auto *mp = new TKivoMPForm(this);
        mp->setAttribute(Qt::WA_DeleteOnClose, false);
        mp->setWindowModality(Qt::ApplicationModal);
        // If the file does not load, the window is deleted and the error passed on; the file is
        // not remembered as recent.
        try {
            mp->OpenFile(FileName);
        } catch (...) {
            delete mp;
            throw;
        }
        ZuletztMerken(FileName);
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
    // The progress callback checks n > 0, so a count of zero never divides.
    std::unique_ptr<TLogDocument> neu;
    {
        TBusyCursor warten;
        TProgressForm progress(this);
        progress.setWindowTitle(S2Q(TR(wlade)));
        progress.GroupBox1->setTitle(S2Q(TR(wlade) + " " + FileName));
        progress.show();
        progress.Update(0);
        // a read error goes on to the error report; the previous log stays
        neu = ReadVOKLog(FileName, &Doc.Log(), [&progress](std::int64_t i, std::int64_t n) {
            if (n > 0)
                progress.Update(double(i) / double(n));
        });
    }
    // Nothing was read: a message naming the file, and the current document stays as it was.
    if (!neu) {
        Fragen->Meldung(this, KeinLogText(FileName));
        return;
    }
    // The file becomes a recent one only after its log has become the document.
    neuesDokument(std::move(neu));
    ZuletztMerken(FileName);
    // The rows read are shown; what the reading left out and the audio files
    // that are missing are said once, in one message.
    std::string meldung;
    // LeseStopp is set only when the reading stopped early; its text opens the message.
    if (const auto &stopp = Doc.Log().LeseStopp)
        meldung = LeseStoppText(wTeilweiseGelesenMeldung, *stopp);
    if (const std::string fehlend = FehlendeAudioText(Doc.FehlendeAudio()); !fehlend.empty())
        meldung += (meldung.empty() ? "" : "\n\n") + fehlend;
    if (!meldung.empty())
        Fragen->Meldung(this, meldung);
}

// Called with every log that replaces the current one.
void TKIVOForm::neuesDokument(std::unique_ptr<TLogDocument> d, bool Geaendert)
{
    // the labels and strips of the last paint belong to the old log
    LetztesBild.KommentarRechtecke.clear();
    // Cleared so that clicks and tooltips before the next paint cannot hit the old log's comments
    // or audio strips.
    LetztesBild.AudioRechtecke.clear();
    LetztesBild.FehlendeAudioRechtecke.clear();
    Zeiger = TGraphZeiger{};
    // The pointer machine starts afresh at the new log's pointer position, or -1 with no log.
    Zeiger.ZeigerPos = d ? d->ZeigerPos : -1;
    Doc.Uebernimm(std::move(d), Geaendert);
    // The statistics are made for the paintbox width, at least 1 pixel.
    Doc.MakeStats(true, std::max(GraphPaintbox->width(), 1));
}

TSafeAnswer TKIVOForm::SpeichernFrage() { return Fragen->SpeichernFrage(this); }

void TKIVOForm::File_OpenClick()
{
    // A changed log is offered for saving first. Yes with a save that is cancelled or fails ends
    // the open, so nothing unsaved is replaced.
    if (Doc.Log().Geaendert) {
        const TSafeAnswer a = SpeichernFrage();
        if (a == sf_cancel)
            return;
        if (a == sf_yes && !A_SaveExecute())
            return;
    }
    // a file named on the command line is taken once, instead of the dialog
    std::string datei = TakeStartFile();
    if (datei.empty()) {
        datei = OpenDialogFileName;
        if (!Fragen->DateiOeffnen(this, TR(wExistierendeDateiOeffnen),
                                  "Logdateien (*.txt *.TXT *.?PM *.?pm);;VKL-Dateien (*.vkl *.VKL);;" +
                                      TR(wAlleDateien) + " (*)",
                                  datei))
            return;
    }
    OpenDialogFileName = datei;
    // A chosen name that does not exist ends here without a message.
    if (rtl::FileExists(datei))
        Oeffnen(datei);
}

// Runs a save of the document with the busy cursor and the progress window
// (an empty log writes nothing, so it shows neither).
void TKIVOForm::speichern(const std::function<void(const TFortschritt &)> &Speichern)
{
    if (Doc.Log().Zeilen() == 0) {
        // An empty progress callback: nothing is written, so there is nothing to show.
        Speichern({});
        return;
    }
    TBusyCursor warten;
    TProgressForm progress(this);
    progress.setWindowTitle(S2Q(TR(wspeichere)));
    progress.GroupBox1->setTitle(S2Q(TR(wspeichere)));
    progress.show();
    progress.Update(0);
    Speichern([&progress](std::int64_t i, std::int64_t n) { progress.LogProgress(i, n); });
}

// Asks only when writing to Ziel would lose the part of a file that the reading left out.
// Otherwise the answer is to overwrite without a question.
TTeilAntwort TKIVOForm::UeberRestFrage(const std::string &Ziel)
{
    if (!UeberschreibtRest(Doc.Log(), Ziel))
        return ta_ueberschreiben;
    return Fragen->TeilgelesenSpeichern(this, LeseStoppText(wTeilgelesenUeberschreiben, *Doc.Log().LeseStopp));
}

// Returns whether the log was saved, so callers such as closeEvent and File_OpenClick can stop on
// a cancel. Choosing another name continues as Save As and returns its result.
bool TKIVOForm::A_SaveExecute()
{
    switch (UeberRestFrage(Doc.Log().DateiName)) {
    case ta_abbrechen: return false;
    case ta_speichernUnter: return A_SaveAsExecute();
    case ta_ueberschreiben: break;
    }
    speichern([this](const TFortschritt &f) { Doc.Speichern(f); });
    return true;
}

bool TKIVOForm::A_SaveAsExecute()
{
    std::string datei = Doc.Log().DateiName.empty() ? SaveDialogFileName : Doc.Log().DateiName;
    // Each "save under another name" answer opens the file dialog again with the name last typed,
    // until the user overwrites or cancels.
    for (;;) {
        if (!Fragen->DateiSpeichern(this, "*.txt (*.txt);;VKL (*.vkl)", "txt", datei))
            return false;
        const TTeilAntwort a = UeberRestFrage(datei);
        if (a == ta_abbrechen)
            return false;
        if (a == ta_ueberschreiben)
            break;
        // Save As once more: another name
    }
    SaveDialogFileName = datei;
    speichern([&](const TFortschritt &f) { Doc.SpeichernUnter(datei, f); });
    ZuletztMerken(datei); // saved under a new name: it is a recent file from now on
    return true;
}

// The caption marks a changed log as the platform does ("[*]"; a "[*]" in
// the file name itself is shown as it is).
void TKIVOForm::SetFileName()
{
    // Example: a log "a[*].txt" gives "a[*][*].txt[*]". Qt shows the doubled mark as a literal
    // "[*]" and uses the last one for the changed mark. The comparison avoids setting an unchanged
    // title again.
    const QString titel =
        S2Q(FensterTitel(Doc.Log())).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")) + QStringLiteral("[*]");
    if (windowTitle() != titel)
        setWindowTitle(titel);
    setWindowModified(Doc.Log().Geaendert);
}

bool TKIVOForm::KanalGewaehlt() const
{
    // A channel counts as selected only if AktKanal is a valid index; -1 or an index past a
    // deleted channel are not.
    return Doc.Log().AktKanal >= 0 && Doc.Log().AktKanal < Doc.KanalZahl();
}

// The one place where the widgets take their state from Doc; it runs after every document change
// through OnAenderung. Menus, checks and enabled states are cheap and set every time, the pictures
// only when the document's generation has moved on.
void TKIVOForm::DokumentZeigen()
{
    const TLogDocument &log = Doc.Log();
    ChannelTree->Abgleichen();
    // the menus: the channel commands for the selected channel, the graph
    // menu's comment entries for the pointer, the view options, saving
    PopupMenu2Popup();
    PopupMenuPPopup();
    {
        // Blocking the signals keeps these assignments from firing A_EdgeExecute and
        // SetzeSchraffierung back into the document.
        const QSignalBlocker still1(A_Edge), still2(A_schraffierung);
        A_Edge->setChecked(Doc.FlankenAnzeige());
        A_schraffierung->setChecked(Doc.Schraffierung());
    }
    A_Flankenkrit->setEnabled(Doc.FlankenAnzeige() && KanalGewaehlt());
    (log.YManuell >= 1 ? A_SK_Manu : Doc.YAnpassen() ? A_SK_Fit : A_SK_Auto)->setChecked(true);
    // Save and Save As need a log with a file name; createExportActions mirrors Save As's state
    // onto export, print and report.
    A_Save->setEnabled(!log.DateiName.empty());
    A_SaveAs->setEnabled(!log.DateiName.empty());
    A_Undo->setEnabled(Doc.KannUndo());
    A_Redo->setEnabled(Doc.KannRedo());
    A_Undo->setText(S2Q(Doc.UndoText()));
    A_Redo->setText(S2Q(Doc.RedoText()));
    vergleichZeigen();
    SetFileName();
    ScrollbarUpdate();
    // the pictures: the graph with its legend, the panels with their
    // figures, the status line (which follows the pointer by its own timer)
    if (Doc.Generation() != gezeigteGeneration_) {
        gezeigteGeneration_ = Doc.Generation();
        ChannelTree->viewport()->update();
        StatusBox->update();
        RepaintGraph();
    }
}

void TKIVOForm::closeEvent(QCloseEvent *e)
{
    if (!Doc.Log().Geaendert) {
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
        // A save that throws keeps the window open and goes to the error report; a cancelled save
        // keeps it open too.
        try {
            if (A_SaveExecute())
                e->accept();
            else
                e->ignore(); // the save was cancelled: nothing is lost
        } catch (const std::exception &ex) {
            e->ignore(); // a failed save keeps the window open
            TDOZevuzApp::ReportError(ex.what());
        }
        break;
    }
}

// ---- the channel tree ------------------------------------------------------------------

void TKIVOForm::ToChannelTree() { ChannelTree->Aufbauen(); }

void TKIVOForm::Kanal_loeschen(int i) { Doc.Kanal_loeschen(i); }

// The channel commands as the selected channel's unit offers them; with no
// channel selected, as at the start, and the commands that need one are off.
void TKIVOForm::PopupMenu2Popup()
{
    // With no channel, a fixed default set of entries is shown.
    const bool gewaehlt = KanalGewaehlt();
    TKanalMenue m{true, false, false, false, true};
    if (gewaehlt)
        m = KanalMenueFuer(Doc.Kanal(Doc.Log().AktKanal).Einheit());
    A_TeslaGaus->setVisible(m.TeslaGausSichtbar);
    A_TeslaGaus->setText(S2Q(TeslaGausText(m.ZuMG)));
    A_HFumrechnen->setVisible(m.HFumrechnenSichtbar);
    A_KEinheit->setVisible(m.KEinheitSichtbar);
    ChangeUnitEntry->setEnabled(gewaehlt && m.UWzuMVmAktiv);
    // Every one of these commands acts on the selected channel, so all are off without one.
    for (QAction *a : {A_TeslaGaus, A_HFumrechnen, A_KEinheit, A_KRename, A_KDelete, A_KFarbeaendern})
        a->setEnabled(gewaehlt);
}

bool TKIVOForm::eventFilter(QObject *o, QEvent *e)
{
    // the graph's menu open: a key that one of its entries shows runs that entry
    if (o == PopupMenuP && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const QKeySequence taste(k->keyCombination());
        // Only visible, enabled entries with a shortcut that matches exactly count. The menu is
        // closed before the entry runs, and returning true eats the key.
        for (QAction *a : PopupMenuP->actions())
            if (a->isVisible() && a->isEnabled() && !a->shortcut().isEmpty() &&
                a->shortcut().matches(taste) == QKeySequence::ExactMatch) {
                PopupMenuP->close();
                a->trigger();
                return true;
            }
    }
    // key preview: the arrows reach the actions first, then go on to the focused control
    if (e->type() == QEvent::KeyPress) {
        QWidget *w = qobject_cast<QWidget *>(o);
        // Only the object the key was first sent to counts: the focus widget, or the window with
        // no focus. A key passed on to parents therefore triggers the command once.
        const bool erst = w && (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this));
        // Keys of other top-level windows, such as the value table, are left alone. The event is
        // not consumed either way and still reaches the focused control.
        if (erst && (w == this || isAncestorOf(w))) {
            switch (static_cast<QKeyEvent *>(e)->key()) {
            case Qt::Key_Left: A_Left->trigger(); break;
            case Qt::Key_Right: A_Right->trigger(); break;
            case Qt::Key_Up: A_Zoom_p->trigger(); break;
            case Qt::Key_Down: A_Zoom_m->trigger(); break;
            case Qt::Key_Home: ZumAnfang(); break;
            case Qt::Key_End: ZumEnde(); break;
            default: break;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- range and repaint ------------------------------------------------------------------

void TKIVOForm::RepaintGraph()
{
    // A running timer already covers this request.
    if (!IdleTimer1->isActive())
        IdleTimer1->start();
}

void TKIVOForm::IdleTimer1Timer()
{
    IdleTimer1->stop();
    QElapsedTimer t;
    t.start();
    RepaintGraph_();
    // The time of this paint, in milliseconds, sets the delay before the next one through
    // RepaintDelay.
    LetzteRepaintMs = double(t.nsecsElapsed()) / 1e6;
    IdleTimer1->setInterval(RepaintDelay(LetzteRepaintMs));
}

void TKIVOForm::RepaintGraph_()
{
    // At least 1 pixel each way, so the bitmap and the graph area are never empty.
    const int w = std::max(GraphPaintbox->width(), 1), h = std::max(GraphPaintbox->height(), 1);
    // the bitmap has the screen's pixels: sharp on a high-density screen
    const qreal dpr = GraphPaintbox->devicePixelRatioF();
    // The bitmap is made again only when its pixel size or ratio no longer matches; e.g. 800 x 600
    // at ratio 1.5 needs 1200 x 900 pixels.
    if (GraphPaintbox->Bitmap.width() != qRound(w * dpr) || GraphPaintbox->Bitmap.height() != qRound(h * dpr) ||
        GraphPaintbox->Bitmap.devicePixelRatio() != dpr)
        GraphPaintbox->Bitmap = gfx::NewBitmap(w, h, dpr, gfx::clWhite);
    bool bild = false;
    {
        gfx::TCanvas c(GraphPaintbox->Bitmap);
        // With no picture, LetztesBild keeps the previous paint's rectangles and y range. A new
        // picture also repaints the tree, which draws from it.
        if (std::optional<TGraphErgebnis> b = ZeichneGraph(Doc, c, {0, 0, w, h}, true)) {
            LetztesBild = std::move(*b);
            ChannelTree->viewport()->update();
            bild = true;
        }
    }
    GraphPaintbox->update();
    StatusBox->update();
    // For measuring the start: with DOZEVUZ_ENDE_NACH_BILD=1 the program ends
    // once the first picture of a log is on the screen (it only ever quits).
    static const bool ende = [] {
        const char *e = std::getenv("DOZEVUZ_ENDE_NACH_BILD");
        return e && std::string_view(e) == "1";
    }();
    // The repaints are synchronous, so the first picture is really on screen before the program
    // exits.
    if (ende && bild && isVisible()) {
        GraphPaintbox->repaint();
        ChannelTree->viewport()->repaint();
        StatusBox->repaint();
        QCoreApplication::exit(0);
    }
}

void TKIVOForm::ScrollbarUpdate()
{
    // With no valid values the bar keeps its previous settings.
    const TScrollbarWerte s = viewer::ScrollbarUpdate(Bereich(Doc.Log()));
    if (s.Gueltig) {
        scrollbarBusy_ = true;
        GraphScrollbar->setMinimum(s.Min);
        // The maximum is the last position of the page's left edge, e.g. Min 0, Max 1000, page 200
        // give a maximum of 800. It is never below Min when the page is wider than the range.
        GraphScrollbar->setMaximum(std::max(s.Min, s.Max - s.PageSize));
        GraphScrollbar->setPageStep(std::max(s.PageSize, 1));
        GraphScrollbar->setValue(s.Position);
        scrollbarBusy_ = false;
    }
    StatusBox->update();
}

void TKIVOForm::GraphScrollbarScroll()
{
    // ScrollbarZiel turns the bar's value and page step back into a position for the document.
    ScrollToPos(ScrollbarZiel(GraphScrollbar->value(), GraphScrollbar->pageStep()));
}

void TKIVOForm::ScrollToPos(long long c) { Doc.ScrollToPos(c); }

void TKIVOForm::Scroll(double f) { Doc.Scroll(f); }

void TKIVOForm::RelZoomHere(long long a, double f) { Doc.RelZoomHere(a, f); }

void TKIVOForm::RelZoom(double f) { Doc.RelZoom(f); }

void TKIVOForm::A_SK_AutoExecute()
{
    Doc.SetzeYAutomatisch();
    DokumentZeigen(); // the radio item the user chose shows what is in effect
}

void TKIVOForm::A_SK_ManuExecute()
{
    // The suggestion starts from the top of the last painted y range.
    std::string text = rtl::IntToStr(Doc.YManuellVorschlag(LetztesBild.YMax));
    // Cancel keeps the pre-filled text, which then becomes the manual top
    Fragen->Eingabe(this, TR(wskalierung), TR(wwertoben), text);
    Doc.SetzeYManuell(rtl::StrToInt(text)); // not a number: the conversion error, nothing changes
    DokumentZeigen(); // the radio item the user chose shows what is in effect
}

// ---- value table ---------------------------------------------------------------------

void TKIVOForm::A_WertetabelleExecute()
{
    // The value table window is made once and reused; it always gets fresh values before it shows.
    if (!WerttabF)
        WerttabF = new TWerttabF(this);
    WerttabF->Viewer = this;
    WerttabF->SchreibeWerte();
    WerttabF->show(); // a hidden window chooses its settings when shown
    WerttabF->raise();
    WerttabF->activateWindow();
}

// ---- KML export ----------------------------------------------------------------------

void TKIVOForm::A_KMLerzeugen2Execute()
{
    const TLogDocument &log = Doc.Log();
    TPosDaten pos(rtl::ExtractFileName(log.DateiName));
    std::string gpx = rtl::ExtractFileDir(log.DateiName);
    if (!Fragen->DateiOeffnen(this, "", "GPX (*.GPX *.gpx);;" + TR(wAlleDateien) + " (*)", gpx))
        return;
    pos.ReadFromGPX(gpx); // a file that does not read goes on to the error report
    // A track of fewer than 2 points gives no route, and the export ends without a message.
    if (pos.Track.size() < 2)
        return;
    TKMLExportDaten daten;
    daten.Pos = &pos;
    for (const auto &w : Doc.Audio())
        daten.AudioAnfaenge.push_back(w->Anfang);
    // The last 3 characters are replaced, e.g. "route.gpx" gives "route.kml"; a name shorter than
    // 3 characters gives just "kml".
    daten.Dateiname = gpx.size() >= 3 ? gpx.substr(0, gpx.size() - 3) + "kml" : "kml";
    if (!log.Zeiten.empty()) {
        daten.ErsteZeit = log.Zeiten.front();
        daten.LetzteZeit = log.Zeiten.back();
    }
    TKMLOptionen optionen;
    std::string datei;
    if (!Fragen->KMLExport(this, daten, optionen, datei))
        return;
    TBusyCursor warten;
    KMLAusLog(pos, log, optionen);
    pos.WriteKML(datei); // a failed write goes on to the error report; the old file stays
}

// ---- pointer -------------------------------------------------------------------------

TZeigerUmgebung TKIVOForm::umgebung() const
{
    // A snapshot for the pointer machine: the paintbox size, the document's channel state, and the
    // y range and hit rectangles of the last paint.
    TZeigerUmgebung u;
    u.W = GraphPaintbox->width();
    u.Ht = GraphPaintbox->height();
    u.KanalZahl = Doc.KanalZahl();
    u.EdgeStrip = Doc.FlankenAnzeige();
    u.AktKanal = Doc.Log().AktKanal;
    u.YMax = LetztesBild.YMax;
    u.YMin = LetztesBild.YMin;
    u.KommentarRechtecke = LetztesBild.KommentarRechtecke;
    u.AudioRechtecke = LetztesBild.AudioRechtecke;
    return u;
}

void TKIVOForm::antwort(const TZeigerAntwort &a)
{
    // The pointer position is handed to the document first, with every answer.
    Doc.SetzeZeigerPos(Zeiger.ZeigerPos);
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
    // a whole drag of the threshold is one step of the undo history
    if (a.SchwelleGesetzt && Doc.SetzeSchwelle(Doc.Log().AktKanal, a.Schwelle, schwellenZug_)) {
        schwellenZug_ = true;
        // immediate feedback: the line across the control until the next repaint
        if (!GraphPaintbox->Bitmap.isNull()) {
            // Drawn straight onto the bitmap; the next gathered repaint overwrites it.
            gfx::TCanvas c(GraphPaintbox->Bitmap);
            c.Pen.Color = gfx::clBlack;
            c.MoveTo(0, a.SchwellenLinieY);
            c.LineTo(GraphPaintbox->width(), a.SchwellenLinieY);
        }
        GraphPaintbox->update();
    }
    // box zoom: the span shown while dragged, the view set at the release
    if (a.KastenVon >= 0) {
        // From and to may come in either order: KastenVon 300, KastenBis 120 give a band at x 120,
        // 181 pixels wide, over the full height.
        Kasten->setGeometry(std::min(a.KastenVon, a.KastenBis), 0, std::abs(a.KastenBis - a.KastenVon) + 1,
                            GraphPaintbox->height());
        Kasten->show();
    } else {
        Kasten->hide();
    }
    if (a.KastenZoom)
        Doc.ZoomAufBereich(a.ZoomVon, a.ZoomBis);
}

// The pointer machine moved the view: the document takes the new range.
void TKIVOForm::bereichNachZeiger(const TViewRange &r) { Doc.SetzeBereich(r); }

void TKIVOForm::GraphPaintBoxMouseDown(Qt::MouseButton b, int x, int y, bool kasten)
{
    // The pointer machine starts from the document's pointer, which the menus and commands may
    // have moved since the last mouse event.
    Zeiger.ZeigerPos = Doc.Log().ZeigerPos;
    schwellenZug_ = false;
    TViewRange r = Bereich(Doc.Log());
    antwort(Zeiger.Down(r, umgebung(), b == Qt::LeftButton, x, y, kasten));
}

void TKIVOForm::GraphPaintBoxMouseMove(int x, int y)
{
    TViewRange r = Bereich(Doc.Log());
    // Move may change r; bereichNachZeiger gives the new range to the document before the answer
    // is applied.
    const TZeigerAntwort a = Zeiger.Move(r, umgebung(), x, y);
    bereichNachZeiger(r);
    antwort(a);
}

void TKIVOForm::GraphPaintBoxMouseUp(Qt::MouseButton, int x, int y)
{
    TViewRange r = Bereich(Doc.Log());
    const TZeigerAntwort a = Zeiger.Up(r, umgebung(), x, y);
    bereichNachZeiger(r);
    antwort(a);
    const auto &kommentare = Doc.Log().Kommentare;
    // Indices are checked against the current lists, since the answer rests on the last paint's
    // rectangles.
    if (a.KommentarOeffnen >= 0 && a.KommentarOeffnen < int(kommentare.size())) {
        Doc.SetzeZeigerPos(kommentare[std::size_t(a.KommentarOeffnen)].Position);
        Zeiger.ZeigerPos = Doc.Log().ZeigerPos;
        if (A_Comment->isEnabled())
            A_Comment->trigger();
    }
    if (a.AudioAbspielen >= 0 && a.AudioAbspielen < int(Doc.Audio().size()))
        PlayWave(Doc.Audio()[std::size_t(a.AudioAbspielen)]->WavName);
    // A new comment goes through the comment command, so it asks for text only while that command
    // is enabled.
    if (a.NeuerKommentar && A_Comment->isEnabled())
        A_Comment->trigger();
}

void TKIVOForm::GraphPaintBoxMouseWheel(int x, int, int delta)
{
    TViewRange r = Bereich(Doc.Log());
    // The wheel may move the view through r, which the document takes before the answer is
    // applied.
    const TZeigerAntwort a = Zeiger.Wheel(r, umgebung(), x, delta);
    bereichNachZeiger(r);
    antwort(a);
}

void TKIVOForm::MouseMoveTimerTimer()
{
    StatusBox->update();
    // The tooltip follows where the pointer is now, not where the last move event was.
    GraphPaintbox->setToolTip(S2Q(GraphTooltip(GraphPaintbox->mapFromGlobal(QCursor::pos()))));
    MouseMoveTimer->stop();
}

std::string TKIVOForm::GraphTooltip(QPoint p) const
{
    // The index comes from the last paint's strips of missing audio files and is checked against
    // the current list before it names a file. Anywhere else the general hint is shown.
    const int i = LetzterTreffer(LetztesBild.FehlendeAudioRechtecke, p.x(), p.y());
    const auto &fehlend = Doc.FehlendeAudio();
    if (i >= 0 && std::size_t(i) < fehlend.size()) {
        std::string t = TR(wAudioNichtGefunden);
        if (const std::size_t s = t.find("%0"); s != std::string::npos)
            t.replace(s, 2, rtl::EscapeText(fehlend[std::size_t(i)].Name));
        return t;
    }
    return TR(wRechtsklickKommentar);
}

// TKIVOForm: the log viewer window. A channel tree with statistics panels on
// the left (channeltree.h), the time graph with its scroll bar on the right,
// a status line at the bottom (statusbox.h); the menus, the two pop-up menus
// and the actions. The window owns the open log through its document
// (viewer::TViewerDoc): it gathers input and calls one operation of the
// document; what it shows follows the document in one routine
// (DokumentZeigen), run after every change the document announces. The
// rules live in the viewer's model and paint code.
#pragma once

#include "viewer/graphpaint.h"
#include "viewer/graphpointer.h"
#include "viewer/viewerdoc.h"
#include "viewer/viewerfragen.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QElapsedTimer;
class QGroupBox;
class QMenu;
class QRubberBand;
class QScrollBar;
class QSplitter;
class QTimer;
class TChannelTree;
class TNeuPaintbox;
class TStatusBox;
class TWerttabF;

// Shows the one viewer window (created when first asked for). With a file:
// opens it. Without: opens the start file given on the command line when one
// is pending, else shows the open dialog. A viewer that is not shown yet
// reads the file first and appears only when it holds the new log.
void ShowViewer(const std::string &fileOrEmpty);
// The window if it was created.
class TKIVOForm;
TKIVOForm *ViewerForm();

class TKIVOForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TKIVOForm(QWidget *Parent = nullptr, std::unique_ptr<TViewerFragen> Fragen = nullptr);
    ~TKIVOForm() override;

    // -- state --
    viewer::TViewerDoc Doc;        // the open log and its view
    viewer::TGraphZeiger Zeiger;   // the pointer state of the graph
    // What the last screen paint laid out: the value axis, and the label
    // boxes and audio strips that the pointer can hit.
    viewer::TGraphErgebnis LetztesBild;
    std::unique_ptr<TViewerFragen> Fragen;

    // -- commands --
    // Reads a log (or hands a multipoint file to its window). A file that is
    // not a log shows "Invalid file"; any read error is raised; in both cases
    // the previous log stays as it was.
    void Oeffnen(const std::string &FileName);
    void File_OpenClick();
    // Both answer whether the log was saved (false: cancelled, also at the
    // question before a save over a file the log was read from only partly).
    bool A_SaveExecute();
    bool A_SaveAsExecute();
    TSafeAnswer SpeichernFrage();
    // The window follows the document: the channel tree, the menus' captions,
    // check marks and enabled states, the caption, the Undo/Redo entries, the
    // scroll bar, the status line, the panels and the graph, all from the
    // document as it is now. Runs after every change the document announces
    // (commands, undo, redo, saving, a new log, the view); no handler sets
    // any of these itself.
    void DokumentZeigen();
    // Shows a log read elsewhere in place of the open one (see
    // TViewerDoc::Uebernimm).
    void neuesDokument(std::unique_ptr<TLogDocument> d, bool Geaendert = false);
    void SetFileName();
    void ToChannelTree();
    void Kanal_loeschen(int i);
    void PopupMenu2Popup();
    void RepaintGraph();  // only arms the idle timer
    void RepaintGraph_(); // draws now
    void ScrollbarUpdate();
    void ScrollToPos(long long c);
    void Scroll(double f);
    void RelZoomHere(long long a, double f);
    void RelZoom(double f);
    void A_SK_AutoExecute();
    void A_SK_ManuExecute();
    void A_WertetabelleExecute();
    void A_KMLerzeugen2Execute();
    // edge display and criterion, unit conversions (kivoumrechnen.cpp)
    void A_EdgeExecute(); // follows the check mark of A_Edge
    void A_FlankenkritExecute();
    void A_TeslaGausExecute();
    void A_HFumrechnenExecute();
    void ChangeUnitExecute();
    void A_KEinheitExecute();
    // clipboard copies (kivokopieren.cpp)
    void A_CopyImageExecute();
    void A_CopyAllExecute();
    void A_CopyHistoExecute();
    void A_CopyHistoDateExecute();
    // graph export and printing (kivoexport.cpp)
    void A_ExportGraphExecute();
    void A_PrintExecute();
    QAction *A_ExportGraph = nullptr;
    std::string ExportDialogFileName; // the export dialog's file name
    // File -> Export -> spreadsheet (.xlsx)
    void A_ExportXlsxExecute();
    QMenu *M_Export = nullptr;
    QAction *A_ExportXlsx = nullptr;
    // File -> "Report…": the survey report as a PDF or on paper
    void A_ReportExecute();
    QAction *A_Report = nullptr;

    // -- editing commands (kivoedit.cpp) --
    void A_CommentExecute();               // comment at ZeigerPos: create or edit
    void PopupMenuPPopup();                // K_loesch names the nearest comment
    void K_loeschClick();                  // deletes the comment K_loesch names
    void A_DeleteVisibleCommentsExecute();
    void A_UeberschriftExecute();          // the graph title
    void A_KanaelesummierenExecute();      // a sum channel of the shown channels
    void A_KDeleteExecute();               // the selected channel, after a question
    void A_KRenameExecute();
    void A_KFarbeaendernExecute();
    void A_vonbisExecute();                // the time range dialog
    void A_SetTimeExecute();               // "Zeit setzen...": the clock correction
    void A_UndoExecute();
    void A_RedoExecute();

    // -- comforts (kivokomfort.cpp) --
    void A_SK_FitExecute();        // the value axis fitted to the values in view
    void ZumAnfang();              // Home: the start of the log, same span
    void ZumEnde();                // End: the end of the log, same span
    // The horizontal wheel, a sideways swipe or Shift with the wheel: wheel
    // units (120 a notch, a tenth of the span) or touchpad pixels (the view
    // follows the fingers).
    void GraphHorizontalWheel(int Winkel, int Pixel);
    // Opens a file of the recent list or dropped onto the window: a
    // multipoint file in a window of its own, a log here after the save
    // question. A file that is gone is ignored; read errors are reported
    // with the file's name.
    void OeffneZuletzt(const std::string &Datei);
    void OeffneAbgelegte(const std::vector<std::string> &Dateien);
    void ZuletztMenueAufbauen(); // File -> "Open recent" from the list
    QAction *A_SK_Fit = nullptr;
    QMenu *M_Zuletzt = nullptr;
    QRubberBand *Kasten = nullptr; // the span of a box zoom while it is dragged

    // -- comparing with a second log (kivovergleich.cpp) --
    // File -> "Compare with...": chooses a log, reads it (read only; a file
    // that is no log or cannot be read changes nothing), asks for its
    // alignment and lays it beside the open one.
    void A_VergleichenExecute();
    void A_VergleichAusrichtungExecute(); // View -> "Comparison alignment..."
    void A_VergleichEntfernenExecute();   // View -> "Remove comparison"
    // Reads Datei as the compared log with the alignment A (what the command
    // does after its dialogs); a message for a file that is no log, one
    // without a matching channel or without a shared time.
    void Vergleichen(const std::string &Datei, TAusrichtung A);
    QAction *A_Vergleichen = nullptr, *A_VergleichAusrichtung = nullptr, *A_VergleichEntfernen = nullptr;
    std::string VergleichDialogFileName; // the compare dialog's file name

    // -- pointer (also for tests) --
    // With Kasten (Ctrl held) the drag is a box zoom.
    void GraphPaintBoxMouseDown(Qt::MouseButton b, int x, int y, bool Kasten = false);
    void GraphPaintBoxMouseMove(int x, int y);
    void GraphPaintBoxMouseUp(Qt::MouseButton b, int x, int y);
    void GraphPaintBoxMouseWheel(int x, int y, int delta);
    void GraphScrollbarScroll();
    void MouseMoveTimerTimer();
    // The graph's tooltip at point p of the paint box: "file not found: NAME"
    // over the mark of a missing audio comment, else the comment hint.
    std::string GraphTooltip(QPoint p) const;
    void IdleTimer1Timer();

    // -- components --
    QWidget *Panel1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    TChannelTree *ChannelTree = nullptr;
    QSplitter *Splitter = nullptr;
    QWidget *RightPanel = nullptr;
    TNeuPaintbox *GraphPaintbox = nullptr;
    QScrollBar *GraphScrollbar = nullptr;
    TStatusBox *StatusBox = nullptr;
    QTimer *IdleTimer1 = nullptr;
    QTimer *MouseMoveTimer = nullptr;
    QMenu *M_Datei = nullptr, *M_Edit = nullptr, *M_Ansicht = nullptr, *M_YSkalierung = nullptr,
          *M_Kanal = nullptr, *M_Extras = nullptr, *M_Hilfe = nullptr;
    QMenu *PopupMenu2 = nullptr, *PopupMenuP = nullptr;
    QAction *A_Open, *A_Save, *A_SaveAs, *A_Print, *A_Quit, *A_CopyAll, *A_CopyImage, *A_CopyHisto,
        *A_CopyHistoDate, *A_Comment, *A_DeleteVisibleComments, *A_Ueberschrift, *A_Edge, *A_Flankenkrit,
        *A_vonbis, *A_Viewall, *A_Zoom_p, *A_Zoom_m, *A_Left, *A_Right, *A_SK_Auto, *A_SK_Manu,
        *A_schraffierung, *A_KRename, *A_KDelete, *A_KFarbeaendern, *A_Kanaelesummieren, *A_GSMeinlesen,
        *A_KEinheit, *A_TeslaGaus, *A_HFumrechnen, *A_KMLerzeugen2, *A_Wertetabelle, *A_About, *A_Play;
    QAction *A_Undo = nullptr, *A_Redo = nullptr;
    QAction *ZeitSetzenEntry = nullptr; // "Zeit setzen..."
    QAction *ChangeUnitEntry = nullptr; // "µW/m² => mV/m"
    QAction *K_loesch = nullptr;
    QActionGroup *YSkalierungGruppe = nullptr;

    // The open dialog's and the save dialog's file names.
    std::string OpenDialogFileName, SaveDialogFileName;
    // The value table window, created by its command on first use and kept.
    TWerttabF *WerttabF = nullptr;
    // Time the last repaint took, in milliseconds (for the benchmark and the timer).
    double LetzteRepaintMs = 0;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void FormCreate();
    void createActions();
    void createMenus();
    void createEditActions(); // kivoedit.cpp
    void createExportActions(); // kivoexport.cpp
    void createKomfort();     // kivokomfort.cpp
    void createVergleich();   // kivovergleich.cpp: its actions (before the menus)
    void vergleichZeigen();   // kivovergleich.cpp: its entries' enabled states
    // A log in place of the open one, after the save question (false:
    // cancelled).
    bool OeffneLogNachFrage(const std::string &Datei);
    // Before a save to Ziel: asks when that would replace the file the log
    // was read from only partly (ta_ueberschreiben when there is nothing to ask).
    TTeilAntwort UeberRestFrage(const std::string &Ziel);
    bool KanalGewaehlt() const;
    void speichern(const std::function<void(const TFortschritt &)> &Speichern);
    viewer::TZeigerUmgebung umgebung() const;
    void antwort(const viewer::TZeigerAntwort &a);
    void bereichNachZeiger(const viewer::TViewRange &r);
    bool kanalPlatz();
    bool scrollbarBusy_ = false;
    std::uint64_t gezeigteGeneration_ = ~std::uint64_t(0); // the document's generation the graph shows
    bool schwellenZug_ = false; // this drag has set the threshold already
};

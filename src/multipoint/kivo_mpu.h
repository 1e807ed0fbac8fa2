// TKivoMPForm: the window of one multipoint measurement. Its datasets are
// drawn as square tiles of 350 x 350 pixels, left to right and top to bottom,
// scrolled vertically by the scroll bar, the wheel or by dragging. A pop-up
// menu sets the relative mode of the tile under the pointer; the Edit menu
// copies one tile or all of them to the clipboard and converts units.
#pragma once

#include "multipoint/mpdatasetu.h"

#include <QMainWindow>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QMenu;
class QScrollBar;
class QTimer;

namespace gfx {
class TCanvas;
}

class TKivoMPForm;

// Opens a multipoint file in a new window of its own and shows it. A failure
// while reading raises the reader's error (rtl::Exception with its message,
// such as "Not enough points ..."); the window is then destroyed again, so no
// half-filled window stays behind. Answers the new window.
TKivoMPForm *OpenMultipointFile(const std::string &fileName);

enum TKivoMPFormMS : std::uint8_t { ms_none, ms_drag };

// The paint box: hands its paint, pointer, wheel, resize and context-menu
// events to the window.
class TMPPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TMPPaintBox(TKivoMPForm *form);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;

private:
    TKivoMPForm *form_;
};

class TKivoMPForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int Kachel = 350; // tile size in pixels

    explicit TKivoMPForm(QWidget *parent = nullptr);
    ~TKivoMPForm() override;

    // Reads a multipoint file into the window's datasets (the extension must
    // have "PM" as its third and fourth characters, otherwise nothing
    // happens). The caption becomes "VOK Soft MPM: " + the file name. The
    // layout is rebuilt also after a failure, which is then passed on.
    void OpenFile(const std::string &FileName);
    // Appends a dataset; the window owns it from then on. Call
    // KanaeleGeaendert afterwards.
    void AddKanal(std::unique_ptr<TMPDataSet> d);
    void AddKanal(TMPDataSet *d);
    // Rebuilds the scroll range, the "copy single chart" entries and the
    // visibility of the HF conversion from the datasets, and repaints.
    void KanaeleGeaendert();
    // Draws all tiles (tile height A, width B, scroll position S).
    void PaintToCanvas(gfx::TCanvas &Canvas, int A, int B, int S);
    // Scrolls the view by d pixels (d > 0 moves the view up).
    void ScrollBy(int d);

    // The content height the scroll bar covers ((rows) * 350).
    int ScrollMaximum() const { return scrollMaximum_; }
    int ScrollPosition() const;

    // The dialog of the HF conversion; answers true and the factor when the
    // user confirms. Shows THFEinheitF modally unless replaced (tests).
    std::function<bool(double &faktor)> HFDialog;

    // Handlers.
    void PaintBoxPaint();
    void PaintBoxMouseDown(int x, int y);
    void PaintBoxMouseUp(int x, int y);
    void PaintBoxMouseMove(int x, int y);
    void PaintBoxMouseWheel(int delta);
    void IdleTimer1Timer();
    void GraphPopupPopup();
    void EinzelKopierenClick(int tag);
    void GraphenKopierenAExecute();
    void RelModeExecute(TMPDSRelMode m);
    void AmgntExecute();
    void AHFEinheitExecute();

    // Components.
    TMPPaintBox *PaintBox = nullptr;
    QScrollBar *ScrollBar = nullptr;
    QMenu *MDatei = nullptr;
    QMenu *BearbeitenM = nullptr;
    QMenu *einzgrkopieren = nullptr;
    QMenu *GraphPopup = nullptr;
    QAction *BeendenA = nullptr;
    QAction *GraphenKopierenA = nullptr;
    QAction *AHFEinheit = nullptr;
    QAction *Amgnt = nullptr;
    QAction *einzGrKopierenPU = nullptr;
    QAction *rel_absA = nullptr;
    QAction *rel_maxA = nullptr;
    QAction *rel_avgA = nullptr;
    QAction *rel_minA = nullptr;
    QActionGroup *RelGruppe = nullptr;
    QTimer *IdleTimer1 = nullptr;

    // State.
    TKivoMPFormMS MouseState = ms_none;
    int LastY = 0;
    int Pending = 0;
    int HotIndex = -1;
    TMPDataSets DataSets;

private:
    int spalten() const; // columns for layout and scrolling, at least 1
    int scrollMaximum_ = 0;
};

/*
 * Shows one multipoint measurement as a grid of tiles. TMPPaintBox passes each Qt event to
 * TKivoMPForm, which owns the datasets, the scroll bar, the menus and the drag state. Painting
 * goes from PaintBoxPaint through PaintToCanvas to MPPaintTiles, using the tile size and the
 * scroll bar's value. Mouse moves keep HotIndex on the tile under the pointer, and the pop-up menu
 * and "copy single chart" act on that tile. Drag distances collect in Pending until a single-shot
 * timer hands them to ScrollBy. After any change to the datasets, KanaeleGeaendert must run to
 * rebuild the scroll range, the menu entries and the picture.
 */
#include "multipoint/kivo_mpu.h"

#include "app/bildschirmu.h"
#include "app/busycursor.h"
#include "app/faces.h"
#include "app/tastaturu.h"
#include "app/translateu.h"
#include "gfx/tcanvas.h"
#include "logdata/voklogreader.h"
#include "multipoint/hfeinheitf.h"
#include "multipoint/mpdatasetpaint.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Passes the length, so the whole byte string is converted as UTF-8.
QString q(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

TKivoMPForm *OpenMultipointFile(const std::string &fileName)
{
    // The unique_ptr holds the window while OpenFile may throw. On a throw it deletes the window
    // before show is reached, and the exception goes on to the caller.
    auto form = std::make_unique<TKivoMPForm>();
    form->OpenFile(fileName); // a failure destroys the window again
    form->show();
    return form.release(); // closing the window frees it
}

// ---- paint box ----------------------------------------------------------

TMPPaintBox::TMPPaintBox(TKivoMPForm *form) : QWidget(form), form_(form)
{
    // Move events arrive without a pressed button too, so HotIndex follows the pointer while it
    // only hovers.
    setMouseTracking(true);
    // PaintBoxPaint fills the whole widget itself, so Qt does not need to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMPPaintBox::paintEvent(QPaintEvent *) { form_->PaintBoxPaint(); }

void TMPPaintBox::mousePressEvent(QMouseEvent *e)
{
    form_->PaintBoxMouseDown(int(e->position().x()), int(e->position().y()));
}

void TMPPaintBox::mouseReleaseEvent(QMouseEvent *e)
{
    form_->PaintBoxMouseUp(int(e->position().x()), int(e->position().y()));
}

void TMPPaintBox::mouseMoveEvent(QMouseEvent *e)
{
    // a release the pop-up menu took away ends the drag here
    if (form_->MouseState == ms_drag && e->buttons() == Qt::NoButton)
        form_->PaintBoxMouseUp(int(e->position().x()), int(e->position().y()));
    // Runs after a drag has ended as well, so HotIndex is updated by every move.
    form_->PaintBoxMouseMove(int(e->position().x()), int(e->position().y()));
}

void TMPPaintBox::wheelEvent(QWheelEvent *e)
{
    form_->PaintBoxMouseWheel(e->angleDelta().y());
    // The wheel event is accepted, so it does not propagate to the parent widgets.
    e->accept();
}

// A new size changes the column count and the page height, so the scroll range is recomputed.
void TMPPaintBox::resizeEvent(QResizeEvent *) { form_->KanaeleGeaendert(); }

void TMPPaintBox::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu's modal loop takes the button release away, so the drag is ended here.
    // GraphPopupPopup then checks the relative mode of the hot tile before the menu opens.
    form_->MouseState = ms_none;
    form_->GraphPopupPopup();
    form_->GraphPopup->exec(e->globalPos());
}

// ---- window -------------------------------------------------------------

TKivoMPForm::TKivoMPForm(QWidget *parent) : QMainWindow(parent)
{
    // Closing deletes the window; OpenMultipointFile depends on this after it releases ownership.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VIReru 9PM"));
    FaceFensterMelden(this);
    PasseInBildschirm(this, 856, 582);

    auto *zentral = new QWidget(this);
    auto *lay = new QHBoxLayout(zentral);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The box's resizeEvent can fire from here on; KanaeleGeaendert ignores it until AHFEinheit
    // exists.
    PaintBox = new TMPPaintBox(this);
    PaintBox->setParent(zentral);
    ScrollBar = new QScrollBar(Qt::Vertical, zentral);
    ScrollBar->setFixedWidth(15);
    ScrollBar->setRange(0, 0);
    lay->addWidget(PaintBox, 1);
    lay->addWidget(ScrollBar);
    setCentralWidget(zentral);
    // Scrolling only repaints, because PaintBoxPaint reads the scroll position from the bar.
    connect(ScrollBar, &QScrollBar::valueChanged, PaintBox, qOverload<>(&QWidget::update));

    BeendenA = new QAction(q(TR(wBeenden)), this);
    connect(BeendenA, &QAction::triggered, this, &QWidget::close);
    GraphenKopierenA = new QAction(q(TR(wAllesKopieren)), this);
    connect(GraphenKopierenA, &QAction::triggered, this, [this] { GraphenKopierenAExecute(); });
    AHFEinheit = new QAction(q(TR(wEinheitenUmrechnen)), this);
    connect(AHFEinheit, &QAction::triggered, this, [this] { AHFEinheitExecute(); });
    Amgnt = new QAction(QStringLiteral("nt -> mG"), this);
    // The data is the direction tag handed to MPMagnetUmrechnen, which returns the next one.
    Amgnt->setData(1);
    connect(Amgnt, &QAction::triggered, this, [this] { AmgntExecute(); });

    MDatei = menuBar()->addMenu(q(TR(wdatei)));
    MDatei->addAction(BeendenA);
    BearbeitenM = menuBar()->addMenu(q(TR(wbearbeiten)));
    BearbeitenM->addAction(GraphenKopierenA);
    einzgrkopieren = BearbeitenM->addMenu(q(TR(weinzelnenGraphenKopieren)));
    BearbeitenM->addAction(AHFEinheit);
    BearbeitenM->addAction(Amgnt);

    GraphPopup = new QMenu(this);
    einzGrKopierenPU = GraphPopup->addAction(q(TR(weinzelnenGraphenKopieren)));
    // -2 stands for "the tile under the pointer"; EinzelKopierenClick maps it to HotIndex.
    einzGrKopierenPU->setData(-2);
    connect(einzGrKopierenPU, &QAction::triggered, this, [this] { EinzelKopierenClick(-2); });
    GraphPopup->addSeparator();
    // The group is exclusive, so checking one relative mode unchecks the others.
    RelGruppe = new QActionGroup(this);
    auto relAktion = [this](const char *text, TMPDSRelMode m) {
        QAction *a = GraphPopup->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setActionGroup(RelGruppe);
        connect(a, &QAction::triggered, this, [this, m] { RelModeExecute(m); });
        return a;
    };
    rel_absA = relAktion("Absolutwert", mpdsr_abs);
    rel_maxA = relAktion("relativ zum Maximalwert", mpdsr_max);
    rel_avgA = relAktion("relativ zum Mittelwert", mpdsr_avg);
    rel_minA = relAktion("relativ zum Minimalwert", mpdsr_min);
    // The same action is also in the Edit menu, so its text and tag stay the same in both menus.
    GraphPopup->addAction(Amgnt);

    MenueTastenEinrichten(this);

    IdleTimer1 = new QTimer(this);
    IdleTimer1->setInterval(50);
    IdleTimer1->setSingleShot(true);
    connect(IdleTimer1, &QTimer::timeout, this, [this] { IdleTimer1Timer(); });

    // The default dialog. AHFEinheitExecute calls it through HFDialog, so it can be replaced.
    HFDialog = [this](double &faktor) {
        THFEinheitF dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        faktor = dlg.Faktor();
        return true;
    };
    // Builds the empty state. AHFEinheit now exists, so the guard at the top passes.
    KanaeleGeaendert();
}

TKivoMPForm::~TKivoMPForm() = default;

int TKivoMPForm::spalten() const
{
    // For example, a width of 800 gives 2 columns; a width of 300 gives 0, which is raised to 1.
    return std::max(1, PaintBox->width() / Kachel);
}

int TKivoMPForm::ScrollPosition() const
{
    return ScrollBar->value();
}

void TKivoMPForm::OpenFile(const std::string &FileName)
{
    // Other files are ignored, leaving the old datasets and caption as they were.
    if (!IstMehrpunktDatei(FileName))
        return;
    HotIndex = -1;
    DataSets.clear();
    setWindowTitle(q("VOK Soft MPM: " + FileName));
    // If reading fails, the layout is still rebuilt from whatever DataSets holds, and then the
    // error is rethrown.
    try {
        MPLeseDatei(FileName, DataSets);
    } catch (...) {
        KanaeleGeaendert();
        throw;
    }
    KanaeleGeaendert();
}

void TKivoMPForm::AddKanal(std::unique_ptr<TMPDataSet> d)
{
    // A null dataset is dropped without a trace.
    if (d)
        DataSets.push_back(std::move(d));
}

void TKivoMPForm::AddKanal(TMPDataSet *d)
{
    AddKanal(std::unique_ptr<TMPDataSet>(d));
}

void TKivoMPForm::KanaeleGeaendert()
{
    if (!AHFEinheit)
        return; // a resize while the window is still being built
    const int n = int(DataSets.size());
    const int cols = spalten();
    // For example, 5 datasets in 2 columns make 3 rows, which is 1050 pixels of content.
    scrollMaximum_ = ((n + cols - 1) / cols) * Kachel;
    const int page = PaintBox->height();
    ScrollBar->setPageStep(std::max(1, page));
    ScrollBar->setSingleStep(Kachel / 10);
    // The bar's maximum leaves one page visible at the end; content shorter than the page gives 0.
    ScrollBar->setMaximum(std::max(0, scrollMaximum_ - page));
    PaintBox->update();

    // The old entries are removed and deleted in reverse order. Each new entry captures its index
    // k, so a click copies that dataset.
    const QList<QAction *> alt = einzgrkopieren->actions();
    for (auto it = alt.rbegin(); it != alt.rend(); ++it) {
        einzgrkopieren->removeAction(*it);
        delete *it;
    }
    for (int k = 0; k < n; ++k) {
        QAction *a = einzgrkopieren->addAction(MenueWoertlich(DataSets[std::size_t(k)]->Name));
        a->setData(k);
        connect(a, &QAction::triggered, this, [this, k] { EinzelKopierenClick(k); });
    }
    // The HF conversion is offered only while at least one dataset has type 'U'.
    AHFEinheit->setVisible(std::any_of(DataSets.begin(), DataSets.end(), [](const auto &d) { return d->Typ == 'U'; }));
}

void TKivoMPForm::PaintToCanvas(gfx::TCanvas &Canvas, int A, int B, int S)
{
    // The timer interval becomes twice the paint time, clamped to 15–250 ms, so drag scrolling is
    // not faster than drawing. For example, a 40 ms paint gives 80 ms and a 3 ms paint gives 15
    // ms.
    const auto start = std::chrono::steady_clock::now();
    MPPaintTiles(DataSets, Canvas, A, B, S);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    IdleTimer1->setInterval(std::clamp(int(std::nearbyint(2 * ms)), 15, 250));
}

void TKivoMPForm::PaintBoxPaint()
{
    gfx::TCanvas c(static_cast<QPaintDevice *>(PaintBox));
    c.Brush = gfx::TBrush{gfx::clBtnFace, gfx::bsSolid};
    c.FillRect(0, 0, PaintBox->width(), PaintBox->height());
    PaintToCanvas(c, Kachel, Kachel, ScrollPosition());
    if (HotIndex >= 0) {
        // For example, index 3 in 2 columns gives a frame at x 350 and y 350 minus the scroll
        // position.
        const int cols = std::max(1, PaintBox->width() / Kachel);
        const int x = (HotIndex % cols) * Kachel, y = (HotIndex / cols) * Kachel - ScrollPosition();
        c.Pen = gfx::TPen{gfx::clBlack, 1, gfx::psDot};
        c.Brush.Style = gfx::bsClear;
        c.Rectangle(x, y, x + Kachel, y + Kachel);
    }
}

void TKivoMPForm::PaintBoxMouseDown(int, int y)
{
    MouseState = ms_drag;
    LastY = y;
}

void TKivoMPForm::PaintBoxMouseUp(int, int y)
{
    MouseState = ms_none;
    LastY = y;
}

void TKivoMPForm::PaintBoxMouseMove(int x, int y)
{
    if (MouseState == ms_drag) {
        // Moves only add up here; the timer applies the sum, so many moves make one scroll.
        Pending += y - LastY;
        if (!IdleTimer1->isActive())
            IdleTimer1->start();
    }
    LastY = y;
    const int cols = PaintBox->width() / Kachel;
    const int col = x / Kachel, row = (y + ScrollPosition()) / Kachel;
    int index = cols * row + col;
    // A pointer left of the box, past the last column or beyond the last dataset gives no hot
    // tile.
    if (x < 0 || col >= cols || index < 0 || index >= int(DataSets.size()))
        index = -1;
    if (index != HotIndex) {
        HotIndex = index;
        // Repaints at once, so the dotted frame follows the pointer.
        PaintBox->repaint();
    }
}

void TKivoMPForm::PaintBoxMouseWheel(int delta)
{
    ScrollBy(delta);
}

void TKivoMPForm::IdleTimer1Timer()
{
    IdleTimer1->stop();
    // Applies the collected drag distance and clears it for the next round.
    ScrollBy(Pending);
    Pending = 0;
}

void TKivoMPForm::ScrollBy(int d)
{
    // The delta is subtracted, so a downward drag (positive d) lowers the value. For example, a
    // value of 200 with d = 50 becomes 150.
    int neu = ScrollBar->value() - d;
    // The same limit as the bar's maximum, because KanaeleGeaendert sets the page step to the page
    // height.
    neu = std::min(neu, scrollMaximum_ - ScrollBar->pageStep());
    ScrollBar->setValue(neu); // the scroll bar keeps it within its range
}

void TKivoMPForm::GraphPopupPopup()
{
    // Over an empty area the radio items keep their previous check.
    if (HotIndex < 0 || HotIndex >= int(DataSets.size()))
        return;
    switch (DataSets[std::size_t(HotIndex)]->RelMode()) {
    case mpdsr_abs: rel_absA->setChecked(true); break;
    case mpdsr_max: rel_maxA->setChecked(true); break;
    case mpdsr_avg: rel_avgA->setChecked(true); break;
    case mpdsr_min: rel_minA->setChecked(true); break;
    }
}

void TKivoMPForm::RelModeExecute(TMPDSRelMode m)
{
    if (HotIndex < 0 || HotIndex >= int(DataSets.size()))
        return;
    DataSets[std::size_t(HotIndex)]->SetRelMode(m);
    KanaeleGeaendert();
}

void TKivoMPForm::EinzelKopierenClick(int tag)
{
    // -2 comes from the pop-up menu; other tags are dataset indices from the Edit submenu.
    int index = tag == -2 ? HotIndex : tag;
    if (index < 0 || index >= int(DataSets.size()))
        return;
    TBusyCursor busy;
    QImage bild = MPEinzelBild(*DataSets[std::size_t(index)]);
    QGuiApplication::clipboard()->setImage(bild);
}

void TKivoMPForm::GraphenKopierenAExecute()
{
    if (DataSets.empty())
        return; // nothing to copy: the clipboard keeps what it holds
    TBusyCursor busy;
    QImage bild = MPAllesBild(DataSets);
    QGuiApplication::clipboard()->setImage(bild);
}

void TKivoMPForm::AmgntExecute()
{
    // The tag that comes back sets the label: tag 2 shows "mG -> nT", any other tag shows "nT ->
    // mG".
    const int tag = MPMagnetUmrechnen(DataSets, Amgnt->data().toInt());
    Amgnt->setData(tag);
    Amgnt->setText(tag == 2 ? QStringLiteral("mG -> nT") : QStringLiteral("nT -> mG"));
    KanaeleGeaendert();
}

void TKivoMPForm::AHFEinheitExecute()
{
    // A cancelled dialog leaves the data alone, but the layout is rebuilt either way.
    double faktor = 0;
    if (HFDialog && HFDialog(faktor))
        MPHFUmrechnen(DataSets, faktor);
    KanaeleGeaendert();
}

/*
 * Fits top-level windows into the available area of their screen. RahmenGroesse gives the room the
 * frame takes, measured or estimated, and EingepassteGroesse clamps a wanted client size to the
 * area less that frame. PasseInFlaeche applies the result and moves a shrunk window to the area's
 * corner. The PasseInBildschirm overloads and ZentriereImBildschirm find the window's screen first
 * and do nothing useful without one.
 */
#include "app/bildschirmu.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The frame of a window that has not been shown yet: a title bar and thin
// borders, as most window systems draw them.
constexpr int GeschaetzterRandBreite = 16;
constexpr int GeschaetzterRandHoehe = 40;

} // namespace

QSize RahmenGroesse(const QWidget *w)
{
    // A window not yet shown reports no frame, so the difference is 0x0 and the estimate below is
    // used instead.
    const QSize r = w->frameGeometry().size() - w->geometry().size();
    if (w->isVisible() && r != QSize(0, 0))
        return r;
    return {GeschaetzterRandBreite, GeschaetzterRandHoehe};
}

namespace {

const QScreen *BildschirmVon(const QWidget *w) { return w->window()->screen(); }

} // namespace

QSize EingepassteGroesse(QSize Gewuenscht, QSize Verfuegbar, QSize Rahmen)
{
    const int w = std::min(Gewuenscht.width(), Verfuegbar.width() - Rahmen.width());
    const int h = std::min(Gewuenscht.height(), Verfuegbar.height() - Rahmen.height());
    // For example, wanted 800x600, area 1024x500 and frame 16x40 give 800 wide and min(600, 460) =
    // 460 high. A frame larger than the area still yields 1.
    return {std::max(w, 1), std::max(h, 1)};
}

void PasseInFlaeche(QWidget *Fenster, QSize Gewuenscht, const QRect &Verfuegbar)
{
    QWidget *w = Fenster->window();
    const QSize groesse = EingepassteGroesse(Gewuenscht, Verfuegbar.size(), RahmenGroesse(w));
    w->resize(groesse);
    if (groesse != Gewuenscht)
        w->move(Verfuegbar.topLeft());
}

void PasseInBildschirm(QWidget *Fenster, int Breite, int Hoehe)
{
    if (const QScreen *s = BildschirmVon(Fenster))
        PasseInFlaeche(Fenster, QSize(Breite, Hoehe), s->availableGeometry());
    else
        Fenster->window()->resize(Breite, Hoehe);
}

void PasseInBildschirm(QWidget *Fenster)
{
    QWidget *w = Fenster->window();
    const QScreen *s = BildschirmVon(w);
    if (!s)
        return;
    const QRect verfuegbar = s->availableGeometry();
    const QSize wunsch = w->sizeHint();
    // Only a layout hint that does not fit leads to a resize; a fitting dialog keeps its toolkit
    // size and position.
    if (EingepassteGroesse(wunsch, verfuegbar.size(), RahmenGroesse(w)) != wunsch)
        PasseInFlaeche(w, wunsch, verfuegbar);
}

void ZentriereImBildschirm(QWidget *Fenster)
{
    QWidget *w = Fenster->window();
    const QScreen *s = BildschirmVon(w);
    if (!s)
        return;
    const QRect a = s->availableGeometry();
    // The outer size includes the frame. A negative margin is clamped to 0, so an oversized window
    // lands at the area's top-left.
    const QSize aussen = w->size() + RahmenGroesse(w);
    // move() places the frame's top-left corner
    w->move(a.left() + std::max(0, (a.width() - aussen.width()) / 2),
            a.top() + std::max(0, (a.height() - aussen.height()) / 2));
}

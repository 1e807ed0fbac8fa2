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

QSize EingepassteGroesse(QSize Gewuenscht, QSize Verfuegbar, QSize Rahmen)
{
    const int w = std::min(Gewuenscht.width(), Verfuegbar.width() - Rahmen.width());
    const int h = std::min(Gewuenscht.height(), Verfuegbar.height() - Rahmen.height());
    return {std::max(w, 1), std::max(h, 1)};
}

void PasseInBildschirm(QWidget *Fenster, int Breite, int Hoehe)
{
    QWidget *w = Fenster->window();
    QScreen *screen = w->screen();
    if (!screen) {
        w->resize(Breite, Hoehe);
        return;
    }
    const QRect verfuegbar = screen->availableGeometry();
    QSize rahmen(GeschaetzterRandBreite, GeschaetzterRandHoehe);
    if (w->isVisible() && w->frameGeometry().size() != w->geometry().size())
        rahmen = w->frameGeometry().size() - w->geometry().size();
    const QSize gewuenscht(Breite, Hoehe);
    const QSize groesse = EingepassteGroesse(gewuenscht, verfuegbar.size(), rahmen);
    w->resize(groesse);
    if (groesse != gewuenscht)
        w->move(verfuegbar.topLeft());
}

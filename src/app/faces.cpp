/*
 * Keeps watch over the faces' windows. FaceFensterMelden adds a window to a list once and installs
 * one shared event filter on it. When the program hides one of those windows, the check waits for
 * the event loop, and if no listed window is still visible it calls Faces().LetztesFensterZu.
 */
#include "app/faces.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

// Watches the faces' windows as they are hidden (closing hides).
class TFaceWaechter : public QObject {
public:
    std::vector<QPointer<QWidget>> Fenster;

    void Pruefen()
    {
        // Deleted windows turn null in their QPointer and are dropped first, so the visibility
        // loop below never dereferences them.
        std::erase_if(Fenster, [](const QPointer<QWidget> &w) { return w.isNull(); });
        for (const QPointer<QWidget> &w : Fenster)
            if (w->isVisible())
                return;
        if (Faces().LetztesFensterZu)
            Faces().LetztesFensterZu();
    }

protected:
    // The check runs from a zero timer, so the hide has finished and isVisible already answers
    // false for the window just hidden.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // a spontaneous hide is the window system's (minimising), not a close
        if (e->type() == QEvent::Hide && !e->spontaneous() && o->isWidgetType() &&
            static_cast<QWidget *>(o)->isWindow())
            QTimer::singleShot(0, this, [this] { Pruefen(); });
        return QObject::eventFilter(o, e);
    }
};

TFaceWaechter &Waechter()
{
    // The watcher is created on the heap and never deleted, so the filter outlives every window it
    // is installed on.
    static TFaceWaechter *w = new TFaceWaechter;
    return *w;
}

} // namespace

TFaces &Faces()
{
    static TFaces faces;
    return faces;
}

void FaceFensterMelden(QWidget *Fenster)
{
    TFaceWaechter &w = Waechter();
    // A window reported twice keeps one entry and one filter.
    for (const QPointer<QWidget> &f : w.Fenster)
        if (f == Fenster)
            return;
    w.Fenster.emplace_back(Fenster);
    Fenster->installEventFilter(&w);
}

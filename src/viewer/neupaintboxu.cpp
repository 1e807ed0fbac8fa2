/*
 * A widget that paints a prepared Bitmap and hands its mouse, wheel and resize events to optional
 * callbacks set by its owner. An unset callback means the event is ignored.
 */
#include "viewer/neupaintboxu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TNeuPaintbox::TNeuPaintbox(QWidget *Parent) : QWidget(Parent)
{
    // Mouse tracking delivers moves without a button held. Opaque painting tells Qt not to erase
    // the background before paintEvent.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void TNeuPaintbox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The bitmap is drawn unscaled at the origin.
    p.drawImage(0, 0, Bitmap);
}

void TNeuPaintbox::mousePressEvent(QMouseEvent *e)
{
    if (OnMouseDown)
        OnMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y(), e->modifiers());
}

void TNeuPaintbox::mouseMoveEvent(QMouseEvent *e)
{
    if (OnMouseMove)
        OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TNeuPaintbox::mouseReleaseEvent(QMouseEvent *e)
{
    if (OnMouseUp)
        OnMouseUp(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

void TNeuPaintbox::wheelEvent(QWheelEvent *e)
{
    int winkel = e->angleDelta().x(), pixel = e->pixelDelta().x();
    // A Shift-wheel that reports only vertical deltas counts as horizontal: a notch with
    // angleDelta (0, 120) gives winkel 120.
    if (winkel == 0 && pixel == 0 && (e->modifiers() & Qt::ShiftModifier)) {
        winkel = e->angleDelta().y(); // Shift turns the wheel sideways
        pixel = e->pixelDelta().y();
    }
    // A horizontal movement takes precedence, so with Shift a vertical wheel never reaches
    // OnMouseWheel.
    if (winkel != 0 || pixel != 0) {
        if (OnHorizontalWheel)
            OnHorizontalWheel(winkel, pixel);
    } else if (OnMouseWheel && e->angleDelta().y() != 0) {
        OnMouseWheel(e->position().toPoint().x(), e->position().toPoint().y(), e->angleDelta().y());
    }
    // Accepted even when no callback handled it, so the event does not go on to the parent.
    e->accept();
}

void TNeuPaintbox::resizeEvent(QResizeEvent *)
{
    if (OnResize)
        OnResize();
}

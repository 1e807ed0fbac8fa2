// TNeuPaintbox: the graph's control. It only shows its off-screen bitmap
// (sized in device pixels with its device pixel ratio, so it is shown
// unscaled); everything is drawn into Bitmap beforehand. Pointer events are
// handed on.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class TNeuPaintbox : public QWidget {
    Q_OBJECT
public:
    explicit TNeuPaintbox(QWidget *Parent = nullptr);

    QImage Bitmap;

    std::function<void(Qt::MouseButton, int, int, Qt::KeyboardModifiers)> OnMouseDown;
    std::function<void(int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, int, int)> OnMouseUp;
    std::function<void(int, int, int)> OnMouseWheel; // x, y, delta
    // The horizontal wheel, a sideways touchpad swipe and Shift with the
    // wheel: wheel units (120 a notch) or, from a touchpad, pixels.
    std::function<void(int Winkel, int Pixel)> OnHorizontalWheel;
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
};

// TNeuPaintbox: the graph's control. It only shows its off-screen bitmap;
// everything is drawn into Bitmap beforehand. Pointer events are handed on.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class TNeuPaintbox : public QWidget {
    Q_OBJECT
public:
    explicit TNeuPaintbox(QWidget *Parent = nullptr);

    QImage Bitmap;

    std::function<void(Qt::MouseButton, int, int)> OnMouseDown;
    std::function<void(int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, int, int)> OnMouseUp;
    std::function<void(int, int, int)> OnMouseWheel; // x, y, delta
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
};

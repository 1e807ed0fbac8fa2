// TStatusBox: the status line under the viewer's graph. It shows the time of
// the sample under the pointer (in the system's short form) and the value
// of every shown channel there; a click on it is handed on.
#pragma once

#include <QWidget>

#include <functional>

namespace viewer {
class TViewerDoc;
}

class TStatusBox : public QWidget {
public:
    TStatusBox(const viewer::TViewerDoc &Doc, QWidget *Parent);

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    const viewer::TViewerDoc &Doc;
};

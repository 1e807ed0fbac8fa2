// TStatusBox: the status line under the viewer's graph. It shows the time of
// the sample under the pointer (StatusZeit) and the value of every shown
// channel there; a click on it is handed on.
#pragma once

#include "rtl/datetime.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

namespace viewer {
class TViewerDoc;
}

// The time of row p (a row of Zeiten) as the status line shows it: the
// system's short date and time, or, for rows less than a second apart, the
// short date with hours, minutes, seconds and the tenth.
QString StatusZeit(std::span<const rtl::TDateTime> Zeiten, int p);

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

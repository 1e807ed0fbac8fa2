#include "viewer/statusbox.h"

#include "gfx/tcanvas.h"
#include "rtl/datetime.h"
#include "viewer/histopaint.h"
#include "viewer/viewerdoc.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

TStatusBox::TStatusBox(const viewer::TViewerDoc &D, QWidget *Parent) : QWidget(Parent), Doc(D)
{
    setFixedHeight(21);
}

void TStatusBox::paintEvent(QPaintEvent *)
{
    QImage img = gfx::NewBitmap(width(), height(), gfx::clBtnFace);
    {
        gfx::TCanvas c(img);
        std::string zeit;
        const TLogDocument &d = Doc.Log();
        if (d.ZeigerPos >= 0 && d.ZeigerPos < d.Zeilen()) {
            int y, mo, da, h, mi, s, ms;
            rtl::DecodeDateTime(d.Zeiten[std::size_t(d.ZeigerPos)], y, mo, da, h, mi, s, ms);
            zeit = QLocale::system()
                       .toString(QDateTime(QDate(y, mo, da), QTime(h, mi, s, ms)), QLocale::ShortFormat)
                       .toStdString();
        }
        viewer::StatusBoxPaint(d, c, {0, 0, width(), height()}, zeit);
    }
    QPainter(this).drawImage(0, 0, img);
}

void TStatusBox::mouseReleaseEvent(QMouseEvent *)
{
    if (OnClick)
        OnClick();
}

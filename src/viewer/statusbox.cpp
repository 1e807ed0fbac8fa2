/*
 * Paints the status line by composing a fresh bitmap on every paint. The time of the pointer's
 * row, formatted by StatusZeit, goes with the log and the comparison to StatusBoxPaint, and the
 * finished image is drawn onto the widget in one piece. Releasing the mouse only calls OnClick.
 */
#include "viewer/statusbox.h"

#include "gfx/tcanvas.h"
#include "rtl/datetime.h"
#include "viewer/histopaint.h"
#include "viewer/viewerdoc.h"
#include "viewer/zeitanzeige.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

QString StatusZeit(std::span<const rtl::TDateTime> Zeiten, int p)
{
    const QLocale locale = QLocale::system();
    const rtl::TDateTime t = Zeiten[std::size_t(p)];
    // UnterSekunde decides from the rows around p whether the plain short format would lose
    // detail.
    if (viewer::UnterSekunde(Zeiten, p)) {
        // rows less than a second apart: the seconds with their tenth
        const viewer::TZehntelZeit z = viewer::InZehnteln(t);
        return locale.toString(QDate(z.Jahr, z.Monat, z.Tag), QLocale::ShortFormat) + ' ' +
               QTime(z.Stunde, z.Minute, z.Sekunde).toString(QStringLiteral("HH:mm:ss")) + locale.decimalPoint() +
               QString::number(z.Zehntel);
    }
    int y, mo, da, h, mi, s, ms;
    rtl::DecodeDateTime(t, y, mo, da, h, mi, s, ms);
    return locale.toString(QDateTime(QDate(y, mo, da), QTime(h, mi, s, ms)), QLocale::ShortFormat);
}

TStatusBox::TStatusBox(const viewer::TViewerDoc &D, QWidget *Parent) : QWidget(Parent), Doc(D)
{
    setFixedHeight(21);
}

void TStatusBox::paintEvent(QPaintEvent *)
{
    // The bitmap is sized with the device pixel ratio, so the text stays sharp on high-density
    // screens.
    QImage img = gfx::NewBitmap(width(), height(), devicePixelRatioF(), gfx::clBtnFace);
    {
        gfx::TCanvas c(img);
        std::string zeit;
        const TLogDocument &d = Doc.Log();
        // The pointer row is checked against the row count before Zeiten is indexed. Outside the
        // log, the time text stays empty.
        if (d.ZeigerPos >= 0 && d.ZeigerPos < d.Zeilen())
            zeit = StatusZeit(d.Zeiten, d.ZeigerPos).toStdString();
        viewer::StatusBoxPaint(d, c, {0, 0, width(), height()}, zeit, Doc.Vergleich());
    }
    // The canvas is scoped above, so it is finished with img before the image is drawn.
    QPainter(this).drawImage(0, 0, img);
}

void TStatusBox::mouseReleaseEvent(QMouseEvent *)
{
    if (OnClick)
        OnClick();
}

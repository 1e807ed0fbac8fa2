// Windows on screens smaller than their sizes: every window and dialog of
// the program opens inside the available area of the screen it opens on, so
// that its title bar and every part of it (status line, scroll bars,
// buttons) can be reached. One rule for all of them, applied when a window
// is built:
//
//   - the client size is the wanted size, each side at most what the area
//     leaves beside the window frame (and at least 1);
//   - a window made smaller than wanted moves to the area's top-left corner;
//   - a window placed in the middle of its screen is placed by its frame.
//
// What a window holds must fit the area, too: a window whose layout needs
// more than the area keeps the layout's minimum (a low screen scrolls a
// long column of settings instead).
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The room the frame of the top-level window Fenster takes: measured once it
// has been shown, else estimated (a title bar and thin borders).
QSize RahmenGroesse(const QWidget *Fenster);

// The client size for a wanted size on a screen whose available area is
// Verfuegbar, with Rahmen the room the window frame takes: each side at
// most what the area leaves, and at least 1.
QSize EingepassteGroesse(QSize Gewuenscht, QSize Verfuegbar, QSize Rahmen);

// The rule for the top-level window Fenster and the available area
// Verfuegbar. The frame's room is taken from the window when it has been
// shown, else estimated.
void PasseInFlaeche(QWidget *Fenster, QSize Gewuenscht, const QRect &Verfuegbar);

// The rule for the available area of the window's screen, at the client
// size Breite x Hoehe.
void PasseInBildschirm(QWidget *Fenster, int Breite, int Hoehe);

// The same for a dialog whose layout gives its size: a dialog whose layout
// asks for more than the area is made to fit; others keep the size the
// toolkit gives them when they are shown.
void PasseInBildschirm(QWidget *Fenster);

// Places the window's frame in the middle of the available area of its
// screen (an oversized window at the area's top-left corner).
void ZentriereImBildschirm(QWidget *Fenster);

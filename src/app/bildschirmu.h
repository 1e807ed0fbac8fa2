// Windows on screens smaller than their fixed sizes: a window whose client
// size is larger than the available area of its screen opens fitted to it,
// so that every part of it (status line, scroll bars, buttons) can be
// reached.
#pragma once

#include <QSize>

class QWidget;

// The client size for a wanted size on a screen whose available area is
// Verfuegbar, with Rahmen the room the window frame takes: each side at
// most what the area leaves, and at least 1.
QSize EingepassteGroesse(QSize Gewuenscht, QSize Verfuegbar, QSize Rahmen);

// Resizes the top-level window Fenster to the client size Breite x Hoehe,
// fitted to the available area of its screen; a fitted window moves to the
// area's top-left corner. The frame's room is taken from the window when it
// has been shown, else estimated.
void PasseInBildschirm(QWidget *Fenster, int Breite, int Hoehe);

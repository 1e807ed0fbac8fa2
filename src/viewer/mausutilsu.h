// Pointer-gesture maths of the graph: angles, the eight-letter direction
// alphabet, the compaction of a drag into a direction string, and the
// gestures recognised in such a string. Pure functions, no window.
#pragma once

#include <string>
#include <string_view>

namespace viewer {

// Angle of (dx, dy) in radians, -pi/2 <= angle < 3pi/2 (0 for a zero vector).
double Winkel(double dx, double dy);

// One of the letters "A" (right) .. "H" (down-right), counter-clockwise on the
// screen (y grows downward); "0" for no movement.
char MausRichtung(int dx, int dy);
std::string MausRichtungStr(int dx, int dy);

// Appends direction c to the direction string s: the last character is the
// latest direction; every character before it is a direction that was seen
// at least twice in a row, repeats merged.
std::string MausRichtungKompakten(std::string_view s, char c);

// Winkel(x1, y1) - Winkel(x2, y2), brought into -pi..pi.
double MausWinkel(double x1, double y1, double x2, double y2);

// The drag turned a full circle that began with a horizontal stroke: looks at
// the committed part of the direction string.
bool IstKreisGeste(std::string_view geste);

// The stroke "leftwards, down and to the right" that asks for a new comment.
bool IstHakenGeste(std::string_view geste);

// Zoom factor of one circling step: angle alpha between the last two points
// seen from the centroid. Counter-clockwise on the screen (alpha <= 0) zooms
// out (factor > 1), clockwise zooms in.
double KreisZoomFaktor(double alpha);

} // namespace viewer

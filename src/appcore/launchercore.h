// The launcher's decisions: where on the start picture a click lands, which
// face a chosen file goes to, and where the application bundle lies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the launcher starts.
enum TVOKptyp : std::uint8_t { vok_set, vok_see };

// A rectangle in the pixel coordinates of the start picture; all four bounds
// belong to it.
struct TBildRect {
    std::int32_t Left, Top, Right, Bottom;
};

// Size of the start picture and its two button areas.
inline constexpr int StartBildBreite = 1208;
inline constexpr int StartBildHoehe = 743;
inline constexpr TBildRect VIRERURECT{830, 110, 1052, 330}; // opens a log (vok_see)
inline constexpr TBildRect VUVIRERECT{830, 393, 1052, 615}; // configures the meter (vok_set)

// True when the window point (X, Y) of an image control ImageW x ImageH that
// shows a picture of PicW x PicH stretched lies inside R (picture
// coordinates, computed in floating point without rounding).
bool InImageRect(double X, double Y, double ImageW, double ImageH, double PicW, double PicH,
                 const TBildRect &R);

// The launcher's answer to a release on the picture: which faces to start, in
// the order they are tested (the viewer's area first).
struct TBildTreffer {
    bool See = false;
    bool Set = false;
};
TBildTreffer BildTreffer(double X, double Y, double ImageW, double ImageH);

// Where a file goes: files whose extension (with its dot, in upper case) has
// "PM" as its third and fourth characters (".4PM", ".6pm") open a multipoint
// window; every other file goes to the viewer.
enum TDateiZiel : std::uint8_t { zi_viewer, zi_multipoint };
TDateiZiel DateiZiel(const std::string &FileName);

// The contents folder of the application bundle the executable runs from,
// with its trailing separator ("/Applications/DOZevuz.app/Contents/"), or
// nothing when the executable does not lie in a bundle ("MacOS/DOZevuz" is
// not part of its path).
std::optional<std::string> BundleContentsFolder(const std::string &ExePath);

// The text of an error box about a file: the error's own text when it names
// the file already, else the file's name, a blank line and the text.
std::string DateiFehlerText(const std::string &FileName, const std::string &Text);

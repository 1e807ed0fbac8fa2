// The launcher's way to the other faces of the program. The program entry
// fills these hooks with the viewer, the multipoint window and the
// configurator; the launcher only calls them. An empty hook means that the
// face is not part of this build: the launcher then says so.
#pragma once

#include <functional>
#include <string>

class QWidget;

struct TFaces {
    // Opens a log in the one viewer window (created when first needed) and
    // shows it. A log that cannot be read leaves the window as it was: a
    // viewer that was not shown stays hidden. Errors of reading propagate.
    // Answers the viewer when it shows the file, else nullptr.
    std::function<QWidget *(const std::string &file)> OpenLog;
    // Opens a multipoint file in a new window of its own and shows it;
    // answers that window. Errors of reading propagate, and no window stays.
    std::function<QWidget *(const std::string &file)> OpenMultipoint;
    // Shows the one configurator window (created when first needed); intern
    // is the launcher's internal mode.
    std::function<void(bool intern)> OpenConfigurator;
    // The command-line option s / settime: whenever the configurator is
    // shown, it writes its file to path without a dialog.
    std::function<void(const std::string &path)> SaveConfigNoDialog;
    // Optional: gives the configurator the focus when it exists (used when
    // the launcher is first shown after the start option t).
    std::function<void()> FocusConfigurator;
    // The other way round: runs when the last window of a face has been
    // closed (the launcher, minimised behind it, comes back; see
    // FaceFensterMelden).
    std::function<void()> LetztesFensterZu;
};

TFaces &Faces();

// Counts Fenster among the windows of the faces (the viewer, the
// configurator, every multipoint window). When one of them is closed or
// hidden and none of them is left in view, Faces().LetztesFensterZu runs
// once the event loop is back.
void FaceFensterMelden(QWidget *Fenster);

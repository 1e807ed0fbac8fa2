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
};

TFaces &Faces();

// The launcher's way to the other faces of the program. The program entry
// fills these hooks with the viewer, the multipoint window and the
// configurator; the launcher only calls them. An empty hook means that the
// face is not part of this build: the launcher then says so.
#pragma once

#include <functional>
#include <string>

struct TFaces {
    // Opens a log in the one viewer window (created when first needed) and
    // shows it. Errors of reading propagate to the error report.
    std::function<void(const std::string &file)> OpenLog;
    // Opens a multipoint file in a new window of its own and shows it.
    std::function<void(const std::string &file)> OpenMultipoint;
    // Shows the one configurator window (created when first needed); intern
    // is the launcher's internal mode.
    std::function<void(bool intern)> OpenConfigurator;
    // Shows the viewer with its own open dialog.
    std::function<void()> OpenViewerDialog;
    // The command-line option s / settime: whenever the configurator is
    // shown, it writes its file to path without a dialog.
    std::function<void(const std::string &path)> SaveConfigNoDialog;
    // Optional: give the viewer / the configurator the focus when they exist
    // (used when the launcher is first shown after a start option). Empty
    // hooks do nothing here.
    std::function<void()> FocusViewer;
    std::function<void()> FocusConfigurator;
};

TFaces &Faces();

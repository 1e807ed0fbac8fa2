// Files dragged onto a window: the local files a drag carries, and the
// handling of the drag events that open them.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QObject;

// The local files of a drag or drop, in order (nothing for other data).
std::vector<std::string> AbgelegteNamen(const QMimeData *Daten);

// Accepts a drag that carries local files (the window's drag-enter event).
void AblegenPruefen(QDragEnterEvent *e);
// Takes the files of a drop and hands them to Oeffnen once the drop is over,
// so that the source of the drag is not kept waiting; nothing when the drop
// carries no files or Kontext is gone by then.
void AblegenOeffnen(QDropEvent *e, QObject *Kontext, std::function<void(const std::vector<std::string> &)> Oeffnen);

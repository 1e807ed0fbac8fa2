// Files dragged onto a window: the local files a drag carries.
#pragma once

#include <string>
#include <vector>

class QMimeData;

// The local files of a drag or drop, in order (nothing for other data).
std::vector<std::string> AbgelegteNamen(const QMimeData *Daten);

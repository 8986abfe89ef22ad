#pragma once

#include <QString>

namespace bench {

// Delete and undo in a trash of no entries and in one of 100,000, side by side: the
// time of a move into the trash as the view waits for it, and of the sweep for orphaned
// entries that runs beside it.
int benchTrashDelete(const QString &root, int runs);

} // namespace bench

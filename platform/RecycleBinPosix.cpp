/*
 * Empties the trash folders found from the process's environment and user id.
 */
#include "platform/RecycleBin.h"

#include "platform/Trash.h"

namespace korvane {

bool EmptyRecycleBin() { return EmptyUserTrash(TrashEnvironment::OfProcess()); }

}  // namespace korvane

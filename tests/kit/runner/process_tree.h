// Ending a process and every process it started, where no job object can
// hold them (a runner already in a job on Vista or 7 that allows no
// breakaway).
#pragma once

#include <windows.h>

namespace runner {

// Ends every process whose chain of parent ids leads to ROOT_ID and that was
// created at or after ROOT_CREATED (so that a later process that got a
// reused id is left alone), then ROOT itself when it still runs.
void EndProcessTree(HANDLE root, DWORD root_id, FILETIME root_created);

}  // namespace runner

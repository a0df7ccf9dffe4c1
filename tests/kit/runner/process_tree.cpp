#include "runner/process_tree.h"

#include <tlhelp32.h>

#include <set>
#include <vector>

#include "platform/system/handles.h"
#include "window_reader/owners.h"

namespace runner {

namespace {

bool CreatedSince(HANDLE process, FILETIME since) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
  return CompareFileTime(&created, &since) >= 0;
}

// The ids of ROOT_ID's descendants, in one snapshot; those that are
// already ending keep their place, since their children are still there.
std::vector<DWORD> Descendants(DWORD root_id) {
  std::vector<PROCESSENTRY32W> entries;
  const platform::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return {};
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    entries.push_back(entry);
  }
  std::set<DWORD> tree = {root_id};
  std::vector<DWORD> found;
  for (bool grew = true; grew;) {
    grew = false;
    for (const PROCESSENTRY32W& e : entries) {
      if (e.th32ProcessID != root_id && tree.count(e.th32ParentProcessID) && !tree.count(e.th32ProcessID)) {
        tree.insert(e.th32ProcessID);
        found.push_back(e.th32ProcessID);
        grew = true;
      }
    }
  }
  return found;
}

}  // namespace

void EndProcessTree(HANDLE root, DWORD root_id, FILETIME root_created) {
  // The root first, so that it starts nothing new while its children go.
  TerminateProcess(root, 1);
  // A child can start another while it is being ended: look again until a
  // snapshot finds none left (a few rounds at most).
  for (int round = 0; round < 5; ++round) {
    bool ended_any = false;
    for (const DWORD id : Descendants(root_id)) {
      const window_reader::UniqueProcess process(
          OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, id));
      if (!process || !CreatedSince(process.Get(), root_created)) continue;
      if (WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT && TerminateProcess(process.Get(), 1)) {
        WaitForSingleObject(process.Get(), 5000);
        ended_any = true;
      }
    }
    if (!ended_any) return;
  }
}

}  // namespace runner

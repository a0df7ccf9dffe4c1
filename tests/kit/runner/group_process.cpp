/*
 * Runs one group's test program with its output in a log file, ends it when its time is up, and
 * reports exit code and duration. ChooseEndingWay first decides whether the group can have a job
 * object or its process tree has to be ended instead. RunGroupProcess then creates the process
 * suspended, assigns it to the job and only afterwards lets it run. If the job cannot be made or
 * joined, it falls back to the process tree by itself.
 */
#include "runner/group_process.h"

#include <windows.h>

#include "platform/system/handles.h"
#include "runner/process_tree.h"
#include "runner/win_text.h"
#include "window_reader/owners.h"

namespace runner {

namespace {

using window_reader::UniqueProcess;  // CloseHandle, null when missing: fits a job too

// A null job handle asks about any job at all. A failed query counts as being in none.
bool InAJob() {
  BOOL in_job = FALSE;
  return IsProcessInJob(GetCurrentProcess(), nullptr, &in_job) && in_job;
}

// With a null handle the query is about the job this process runs in. A failure reads as no
// permission to break away.
bool OwnJobAllowsBreakaway() {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &limits, sizeof limits, nullptr)) {
    return false;
  }
  return (limits.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_BREAKAWAY_OK) != 0;
}

// Gives an empty owner on failure, which RunGroupProcess treats as having no job. The
// kill-on-close limit makes the last handle's closing end every process still in the job, so the
// owner must live as long as the group may run.
UniqueProcess MakeJob() {
  UniqueProcess job(CreateJobObjectW(nullptr, nullptr));
  if (!job) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) job.Reset();
  return job;
}

// Restores the runner's environment when it goes: the variables a group
// gets are set in the runner only while that group's process starts.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<std::pair<std::wstring, std::wstring>>& variables) {
    for (const auto& [name, value] : variables) {
      SetEnvironmentVariableW(name.c_str(), value.c_str());
      names_.push_back(name);
    }
  }
  ~ScopedEnvironment() {
    for (const std::wstring& name : names_) SetEnvironmentVariableW(name.c_str(), nullptr);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::wstring> names_;
};

}  // namespace

// Windows 8 (6.2) brought nested jobs, so from there on a runner already in a job can still give
// the group its own. On 6.1 inside a job, the group must break away if the job permits it;
// otherwise only the process tree is left.
EndingWay ChooseEndingWay(bool force_tree, unsigned long major, unsigned long minor) {
  if (force_tree) return EndingWay::kProcessTree;
  if (!InAJob() || major > 6 || (major == 6 && minor >= 2)) return EndingWay::kJob;
  return OwnJobAllowsBreakaway() ? EndingWay::kBreakawayJob : EndingWay::kProcessTree;
}

std::string EndingWayText(EndingWay way, bool forced) {
  switch (way) {
    case EndingWay::kJob:
      return "Hung groups are ended by: a job object of their own";
    case EndingWay::kBreakawayJob:
      return "Hung groups are ended by: a job object of their own, broken away from the runner's job";
    case EndingWay::kProcessTree:
      return forced ? "Hung groups are ended by: ending the process tree (job objects not used)"
                    : "Hung groups are ended by: ending the process tree (the runner's job allows no other)";
  }
  return {};
}

// The result has started set only once the process has been resumed; before that, start_error
// tells what failed. A timeout is reported in timed_out, apart from the exit code.
GroupExit RunGroupProcess(const GroupRun& run, EndingWay way) {
  GroupExit result;
  // The handles for input and output must be inheritable, or the child could not use them.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const platform::UniqueFile log(CreateFileW(run.log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
  const platform::UniqueFile nothing(
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
  if (!log) {
    result.start_error = "cannot write " + Utf8(run.log) + " (error " + std::to_string(GetLastError()) + ")";
    return result;
  }
  UniqueProcess job;
  if (way != EndingWay::kProcessTree) job = MakeJob();

  std::wstring command = L"\"" + run.program + L"\" " + run.arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.Get();
  startup.hStdOutput = log.Get();
  startup.hStdError = log.Get();
  DWORD flags = CREATE_SUSPENDED | CREATE_NO_WINDOW;
  // Breaking away is asked for only when there is a job to move into; without one the child stays
  // in the runner's job.
  if (job && way == EndingWay::kBreakawayJob) flags |= CREATE_BREAKAWAY_FROM_JOB;
  PROCESS_INFORMATION started{};
  const DWORD start_tick = GetTickCount();
  {
    // CreateProcessW is given no environment block, so the child copies the runner's variables as
    // they are at that moment. The scope ends straight after the start, on failure too. The
    // command line is passed as a writable buffer because the call may modify it.
    const ScopedEnvironment environment(run.environment);
    if (!CreateProcessW(run.program.c_str(), command.data(), nullptr, nullptr, TRUE, flags, nullptr, run.folder.c_str(),
                        &startup, &started)) {
      result.start_error = "cannot start " + Utf8(run.program) + " (error " + std::to_string(GetLastError()) + ")";
      return result;
    }
  }
  const UniqueProcess process(started.hProcess);
  const UniqueProcess thread(started.hThread);
  // Put in the job before its first instruction, so that nothing it starts
  // escapes. Where that fails all the same, the tree is the way.
  const bool in_job = job && AssignProcessToJobObject(job.Get(), process.Get());
  // Read while the process is still suspended, for EndProcessTree. The open process handle keeps
  // the system from giving its ID to another process in the meantime.
  FILETIME created{}, exited{}, kernel{}, user{};
  GetProcessTimes(process.Get(), &created, &exited, &kernel, &user);
  ResumeThread(thread.Get());
  result.started = true;

  // The product must fit in 32 bits; the command line's upper bound of 86400 s gives 86400000 ms.
  const DWORD limit_ms = run.time_limit_seconds * 1000u;
  if (WaitForSingleObject(process.Get(), limit_ms) == WAIT_TIMEOUT) {
    result.timed_out = true;
    if (in_job)
      TerminateJobObject(job.Get(), 1);
    else
      EndProcessTree(process.Get(), started.dwProcessId, created);
    // Termination is only requested above, so this waits up to 10 s for the process to be gone
    // before its exit code is read. If it is still there, the code read is STILL_ACTIVE (259).
    WaitForSingleObject(process.Get(), 10000);
  } else if (!in_job) {
    // What it started and left running goes with it, as a job's would.
    EndProcessTree(process.Get(), started.dwProcessId, created);
  }
  // The unsigned difference stays right when the tick counter wraps once. It includes the start
  // and any ending of the tree: 2500 ticks give 2.5 s.
  result.seconds = (GetTickCount() - start_tick) / 1000.0;
  // Starts as 1 so that a failed query does not look like success.
  DWORD code = 1;
  GetExitCodeProcess(process.Get(), &code);
  result.exit_code = code;
  // Closing the job ends whatever of the group still runs.
  return result;
}

}  // namespace runner

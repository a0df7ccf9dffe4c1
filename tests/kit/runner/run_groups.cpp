/*
 * Runs the chosen groups for each set of test programs and keeps the report file up to date.
 * RunKit first puts back what a cut-off run left, then settles in a Session how trees are taken
 * and hung groups ended, and hands each set to RunSet. RunSet decides from the plan whether a
 * group fails, is skipped or goes to RunOne, which saves the state, runs the program, restores the
 * state and judges the result. That order of save, run and restore must hold for every group.
 */
#include "runner/run_groups.h"

#include <windows.h>

#include <memory>

#include "runner/conditions.h"
#include "runner/denied_folder.h"
#include "runner/group_process.h"
#include "runner/report_text.h"
#include "runner/saved_state.h"
#include "runner/saved_tree.h"
#include "runner/system_facts.h"
#include "runner/win_text.h"
#include "runner/wine_setup.h"

namespace runner {

namespace {

// What stays the same for the whole run, with the report as it grows. It holds the KitRun by
// reference, so the caller's object must outlive it.
struct Session {
  const KitRun& run;
  SystemFacts facts;
  EndingWay way = EndingWay::kJob;
  bool take_tree = false;
  bool make_tree = false;  // --force-fallback ownership: a tree to take where none is
  std::vector<std::string> header;
  std::vector<ReportRow> rows;

  void Add(const ReportRow& row) {
    rows.push_back(row);
    Say(RowText(row));
    WriteWholeFile(run.results + L"\\report.txt", ReportFile(header, rows));
  }
  // Adds to the header and the console only; the file gets the line with the next WriteWholeFile.
  void Note(const std::string& line) {
    header.push_back(line);
    Say(line);
  }
};

std::wstring Arguments(const Session& s, const GroupPlan& plan, const std::wstring& set_results,
                       const std::string& group) {
  // The report path is quoted because the results folder may have spaces in its name.
  std::wstring arguments = L"--throwaway --gtest_filter=" + Wide(plan.filter) + L" --gtest_output=\"xml:" +
                           set_results + L"\\" + Wide(group) + L".xml\" --gtest_color=no";
  const auto abandon = s.run.options.abandon.find(group);
  if (abandon != s.run.options.abandon.end()) arguments += L" --kit-test-abandon=" + Wide(abandon->second);
  return arguments;
}

// A group name may hold * and ?, which no file name may.
std::wstring FileNameOf(const std::string& group) {
  std::wstring name = Wide(group);
  for (wchar_t& c : name) {
    if (c == L'*' || c == L'?') c = L'_';
  }
  return name;
}

// Returns early wherever the group can't be started; SECONDS is then left at the caller's 0.
Outcome RunOne(Session& s, const std::string& set, const GroupEntry& group, const GroupPlan& plan, double& seconds) {
  const std::wstring set_folder = s.run.kit + L"\\" + Wide(set);
  const std::wstring set_results = s.run.results + L"\\" + Wide(set);
  MakeFolders(set_results);
  const std::wstring file = FileNameOf(group.name);
  GroupRun process;
  process.program = set_folder + L"\\" + Wide(plan.program);
  process.arguments = Arguments(s, plan, set_results, Utf8(file));
  process.folder = set_folder;
  process.log = set_results + L"\\" + file + L".log";
  process.time_limit_seconds = s.run.options.time_limit_seconds;
  // Removes the report of an earlier run. Otherwise a program that crashed before writing its own
  // would be judged by the old one.
  DeleteFileW((set_results + L"\\" + file + L".xml").c_str());

  // Declared outside the block so that the object lives until the function returns, past the run
  // of the test program that is given its path.
  std::unique_ptr<DeniedFolder> denied;
  if (plan.needs_denied_folder) {
    denied = std::make_unique<DeniedFolder>();
    if (!denied->Missing().empty()) return Skipped(denied->Missing());
    process.environment.push_back({L"NUVELTO_DENIED_FOLDER", denied->Path()});
  }
  if (plan.needs_unpacked_release)
    process.environment.push_back({L"NUVELTO_UNPACKED_FOLDER", s.run.kit + L"\\release"});

  std::string error;
  // Comes before TakeTree, so that the saved owner is the one from before the change. If saving
  // fails, nothing has been started.
  if (!SaveState(s.make_tree, error))
    return Failed("the state could not be saved, the group was not started: " + error);
  if (s.take_tree) {
    for (const std::string& problem : TakeTree({})) Say("  " + problem);
  }
  const GroupExit exit = RunGroupProcess(process, s.way);
  // Straight after the run and before the returns below, so a group that didn't start or ran out
  // of time is put back as well.
  const std::vector<std::string> problems = RestoreState();
  seconds = exit.seconds;
  std::string put_back;
  // Each problem brings its own "; ", so the text can be added to any message as it is: "; a; b".
  // Where it follows "not put back: ", substr(2) cuts the first separator.
  for (const std::string& problem : problems) put_back += "; " + problem;
  if (!exit.started) return Failed(exit.start_error + put_back);
  if (exit.timed_out) {
    return Failed("ended at the time limit of " + std::to_string(s.run.options.time_limit_seconds) + " s" + put_back);
  }
  std::string xml;
  std::optional<std::vector<TestCaseResult>> cases;
  // Without a readable file, cases stays empty and JudgeGroup reports the missing report.
  if (ReadWholeFile(set_results + L"\\" + file + L".xml", xml)) cases = ReadGoogleTestXml(xml);
  Outcome outcome = JudgeGroup(exit.exit_code, cases);
  // What could not be put back fails the group: the next group would not
  // start from the state it expects.
  if (!problems.empty()) outcome = Failed(outcome.text + "; not put back: " + put_back.substr(2));
  return outcome;
}

void RunSet(Session& s, const std::string& set) {
  const std::wstring set_folder = s.run.kit + L"\\" + Wide(set);
  std::string missing;
  if (set == "x64" && !s.facts.windows_64bit)
    missing = "x64 test programs need 64-bit Windows";
  else if (!FolderExists(set_folder))
    missing = "no " + set + " test programs";
  const KitFacts kit_facts{s.facts.ansi_code_page, FolderExists(s.run.kit + L"\\release")};
  for (const GroupEntry& group : s.run.groups) {
    ReportRow row{set, group.name, {}, 0};
    const GroupPlan plan = PlanGroup(group, kit_facts);
    // The order decides which message wins: a plan that fails shows even where the set's programs
    // are missing, and a missing set comes before the plan's own reason to skip.
    if (plan.action == GroupPlan::Action::kFail)
      row.outcome = Failed(plan.message);
    else if (!missing.empty())
      row.outcome = Skipped(missing);
    else if (plan.action == GroupPlan::Action::kSkip)
      row.outcome = Skipped(plan.message);
    else
      row.outcome = RunOne(s, set, group, plan, row.seconds);
    s.Add(row);
  }
}

}  // namespace

int RunKit(const KitRun& run) {
  Session s{run, GatherSystemFacts(run.options.forced_fallbacks), EndingWay::kJob, false, false, {}, {}};
  for (const std::string& line : s.facts.lines) s.Note(line);

  // Must come before the first SaveState, which would otherwise record the cut-off run's changes
  // as the state to return to.
  if (StatePending()) {
    const std::vector<std::string> problems = RestoreState();
    s.Note(problems.empty() ? "A cut-off run's changes: put back at start"
                            : "A cut-off run's changes: put back at start, except:");
    for (const std::string& problem : problems) s.Note("  " + problem);
  } else {
    s.Note("A cut-off run's changes: none to put back");
  }
  if (s.facts.under_wine) {
    for (const std::string& line : ApplyWineSetup()) s.Note(line);
  }
  const bool forced_tree = run.options.forced_fallbacks.count("ownership") > 0;
  // Under Wine the tree is taken only when forced; elsewhere it is taken in any case. Forcing also
  // sets make_tree, which is passed to SaveState.
  s.take_tree = !s.facts.under_wine || forced_tree;
  s.make_tree = forced_tree;
  s.Note(s.take_tree ? std::string("Picture tree owner: taken for Administrators before each group, the saved owner "
                                   "and access list given back after") +
                           (s.facts.under_wine ? " (forced: Wine does not need it)" : "")
                     : "Picture tree owner: left as it is (Wine: the tests may change the tree)");
  const bool forced_job = run.options.forced_fallbacks.count("job") > 0;
  s.way = ChooseEndingWay(forced_job, s.facts.major, s.facts.minor);
  s.Note(EndingWayText(s.way, forced_job));
  s.Note("Time limit: " + std::to_string(run.options.time_limit_seconds) + " s a group");

  // The header alone already: a run cut off in its first group leaves it.
  WriteWholeFile(run.results + L"\\report.txt", ReportFile(s.header, s.rows));
  std::vector<std::string> sets;
  // Asking for x64 on a 32-bit Windows still lists the set, so its groups appear as skipped with
  // the reason. With neither set asked for, 64-bit Windows runs both and 32-bit Windows only x86.
  if (run.options.arch != "x86" && (run.options.arch == "x64" || s.facts.windows_64bit)) sets.push_back("x64");
  if (run.options.arch != "x64") sets.push_back("x86");
  for (const std::string& set : sets) RunSet(s, set);
  WriteWholeFile(run.results + L"\\report.txt", ReportFile(s.header, s.rows));
  Say(TallyLine(s.rows));
  // Skipped groups don't change the exit code: a run with none failed gives 0.
  for (const ReportRow& row : s.rows) {
    if (row.outcome.status == Outcome::Status::kFailed) return 1;
  }
  return 0;
}

}  // namespace runner

/*
 * Turns the runner's arguments into an Options value, or into one error text naming the first
 * argument it cannot accept. ParseArguments resets the options, then walks the list once. It
 * splits "--name=value" where it can, checks the name, and lets a local lambda fetch a value from
 * the same argument or the next. Values are checked as they are read, while the one rule that
 * joins two options waits until the loop has ended. UsageText describes the same options by hand,
 * so names, ranges and defaults have to be changed in both places.
 */
#include "runner/arguments.h"

#include <cstdlib>

namespace runner {

namespace {

// The names accepted by --force-fallback. The error text in ParseArguments and the help in
// UsageText spell them out again, so a new name has to be added in all three.
const std::set<std::string> kFallbacks = {"version", "edition", "dpi", "job", "ownership"};

// Empty items are dropped: "A,,B," gives A and B. Blanks are kept as part of an item.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) items.push_back(item);
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

// On false, OPTIONS may already hold what came before the bad argument, so it is to be used only
// after true. Repeating an option overwrites --results, --arch and --time-limit, but adds to
// --only, --force-fallback and --test-abandon.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error) {
  options = Options{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool has_value = false;
    const std::size_t equals = name.find('=');
    // Only names starting with "--" are split, and only at the first '='.
    // "--test-abandon=Tree=hang" therefore becomes the name --test-abandon and the value
    // "Tree=hang".
    if (name.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.erase(equals);
      has_value = true;
    }
    // Captures by reference: taking the next argument moves the loop's own index, so that argument
    // is not parsed again as an option. It is taken whatever it looks like, even when it starts
    // with "--".
    const auto take_value = [&]() {
      if (has_value) return true;
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    const bool flag = name == "--throwaway" || name == "--sandbox" || name == "--sandbox-file-only" ||
                      name == "--help" || name == "-h" || name == "/?";
    // Checked before any flag is set, so "--sandbox=no" is an error and does not switch the
    // sandbox on.
    if (flag && has_value) {
      error = name + " takes no value";
      return false;
    }
    if (name == "--throwaway") {
      options.throwaway = true;
    } else if (name == "--sandbox") {
      options.sandbox = true;
    } else if (name == "--sandbox-file-only") {
      options.sandbox_file_only = true;
    } else if (name == "--help" || name == "-h" || name == "/?") {
      options.help = true;
    } else if (name == "--results") {
      if (!take_value()) return false;
      options.results = value;
    } else if (name == "--arch") {
      if (!take_value()) return false;
      if (value != "x64" && value != "x86" && value != "all") {
        error = "--arch takes x64, x86 or all, not \"" + value + "\"";
        return false;
      }
      options.arch = value;
    } else if (name == "--only") {
      if (!take_value()) return false;
      for (const std::string& group : SplitCommas(value)) options.only.push_back(group);
    } else if (name == "--time-limit") {
      if (!take_value()) return false;
      char* end = nullptr;
      const unsigned long seconds = std::strtoul(value.c_str(), &end, 10);
      // strtoul stops at the first character that is no digit, so "90s" leaves end at the 's' and
      // is refused. Numbers too large come back as ULONG_MAX and fall to the upper bound. That
      // bound also keeps the later conversion to milliseconds within 32 bits: 86400 * 1000 =
      // 86400000.
      if (value.empty() || *end != '\0' || value[0] == '-' || seconds == 0 || seconds > 86400) {
        error = "--time-limit takes a number of seconds from 1 to 86400, not \"" + value + "\"";
        return false;
      }
      options.time_limit_seconds = static_cast<unsigned>(seconds);
    } else if (name == "--force-fallback") {
      if (!take_value()) return false;
      if (!kFallbacks.count(value)) {
        error = "--force-fallback takes version, edition, dpi, job or ownership, not \"" + value + "\"";
        return false;
      }
      options.forced_fallbacks.insert(value);
    } else if (name == "--test-abandon") {
      if (!take_value()) return false;
      const std::size_t separator = value.find('=');
      const std::string how = separator == std::string::npos ? "" : value.substr(separator + 1);
      // "Tree=hang" splits at 4 into the group Tree and "hang". A missing '=', an empty group name
      // and any other ending, such as "Tree=fail=x", are refused.
      if (separator == 0 || separator == std::string::npos || (how != "fail" && how != "hang")) {
        error = "--test-abandon takes GROUP=fail or GROUP=hang, not \"" + value + "\"";
        return false;
      }
      options.abandon[value.substr(0, separator)] = how;
    } else {
      // Quotes args[i] and not name, because name has already lost its "=value" part.
      error = "unknown argument \"" + args[i] + "\"";
      return false;
    }
  }
  // Checked after the loop so that the two options may come in either order.
  if (options.sandbox_file_only && !options.sandbox) {
    error = "--sandbox-file-only goes with --sandbox";
    return false;
  }
  return true;
}

std::string UsageText() {
  return "run-tests.cmd [options]: runs the window tests of nuvelto on this Windows, group by group.\r\n"
         "They change the Windows folder, the desktop picture and the registry (and put them back):\r\n"
         "run them only inside Windows Sandbox or in a virtual machine you can throw away.\r\n"
         "\r\n"
         "  --throwaway          this Windows may be thrown away (needed outside Windows Sandbox)\r\n"
         "  --sandbox            start the tests in a new Windows Sandbox (changes nothing here)\r\n"
         "  --results DIR        where report.txt, the logs and the XML go (default: results\\ beside the kit)\r\n"
         "  --arch x64|x86|all   which test programs (default all: x64 on 64-bit Windows, and x86)\r\n"
         "  --only G1,G2         only these groups of groups.txt\r\n"
         "  --time-limit SECONDS per group (default 900); a group still running then is ended and fails\r\n"
         "  --help               this text\r\n"
         "\r\n"
         "For testing the runner itself:\r\n"
         "  --force-fallback NAME     take the fallback although the newer call is there (repeatable):\r\n"
         "                            version (GetVersionExW), edition (no GetProductInfo),\r\n"
         "                            dpi (the system DPI), job (end the process tree, no job object),\r\n"
         "                            ownership (take and give back the picture tree even where not needed)\r\n"
         "  --test-abandon G=fail|hang  group G's program leaves changes behind and fails or hangs\r\n"
         "  --sandbox-file-only       with --sandbox: write the .wsb and do not start it\r\n"
         "\r\n"
         "Exit code: 0 no group failed, 1 some group failed, 2 bad arguments, 3 refused.\r\n";
}

}  // namespace runner

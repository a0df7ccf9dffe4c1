"""Checks of the kit's runs under Wine (kit.cmake), each given the command
that runs the kit (scripts/lib/wine/wine-kit.sh run STATE NAME ...):

    check_kit.py self-contained --config C --expected FILE -- COMMAND...
        every group's result in the report is the one FILE gives for the
        configuration C, and the runner's exit code says no group failed
    check_kit.py restore -- bash wine-kit.sh STATE
        a group that fails and one ended at its time limit, both having
        changed the system, and a run cut off in the middle, leave the
        system as it was (the cut-off one at the runner's next start)
    check_kit.py sandbox -- COMMAND...
        run-tests.cmd --sandbox (told to write its configuration only)
        writes, in the results folder, a Windows Sandbox configuration that
        maps the unpacked kit read-only and the results folder writable, and
        starts the runner at sign-in
    check_kit.py report -- COMMAND...
        a run of four groups with every fallback forced: one row a group,
        the facts above, each forced fallback's fact, the last line
"""

import argparse
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

# A row: set, group, result, time ("x64  PickerForm  passed  12.3 s").
ROW = re.compile(r"^(x64|x86)\s+(\S+)\s+(.*?)\s+(\d+(?:\.\d+)?) s$")
LAST = re.compile(r"^(\d+) passed, (\d+) failed, (\d+) skipped$")
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}")
    return condition


# wine-kit.sh's exit code where the configuration cannot run on this machine
# (32-bit Wine on a kernel without i386 code): the check is skipped too.
SKIPPED = 77


def run(command, **kwargs):
    print("$ " + " ".join(command), flush=True)
    # Wine's console tools write in the console's code page (932), not UTF-8.
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="backslashreplace", **kwargs)
    print(done.stdout, flush=True)
    if done.returncode == SKIPPED:
        sys.exit(SKIPPED)
    return done


def results_folder(command):
    """wine-kit.sh run STATE NAME ...: the results land in STATE/NAME."""
    at = command.index("run")
    return os.path.join(command[at + 1], command[at + 2])


def read_report(folder):
    path = os.path.join(folder, "report.txt")
    if not check(os.path.exists(path), f"no report at {path}"):
        return [], [], None
    with open(path, "rb") as f:
        data = f.read()
    check(data.startswith(b"\xef\xbb\xbf"), "the report does not start with a UTF-8 byte-order mark")
    check(data.count(b"\n") == data.count(b"\r\n"), "the report's lines do not all end in CRLF")
    text = data.decode("utf-8-sig")
    lines = [line.rstrip("\r") for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    rows = [ROW.match(line) for line in lines]
    first = next((i for i, row in enumerate(rows) if row), len(lines))
    header = lines[:first]
    last = LAST.match(lines[-1]) if lines else None
    check(last is not None, f"the report's last line is not 'N passed, N failed, N skipped': {lines[-1:]}")
    return header, [row.groups()[:3] for row in rows if row], last


def counts_agree(rows, last):
    if last is None:
        return
    kinds = [result.split(":")[0].split(",")[0] for _, _, result in rows]
    got = (kinds.count("passed"), kinds.count("failed"), kinds.count("skipped"))
    check(got == tuple(int(n) for n in last.groups()), f"the last line {last.group(0)!r} counts {got} in the rows")


def expected_rows(path, config):
    """FILE: 'CONFIG SET GROUP RESULT' a line ('#' comments)."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("#") else ""
            if not line:
                continue
            fields = line.split(None, 3)
            if fields[0] == config:
                table[(fields[1], fields[2])] = fields[3]
    return table


def self_contained(args):
    done = run(args.command)
    folder = results_folder(args.command)
    header, rows, last = read_report(folder)
    counts_agree(rows, last)
    table = expected_rows(args.expected, args.config)
    check(table, f"{args.expected} has no row for {args.config}")
    got = {(s, g): r for s, g, r in rows}
    for key, result in table.items():
        check(got.get(key) == result, f"{' '.join(key)}: expected {result!r}, got {got.get(key)!r}")
    for key in got.keys() - table.keys():
        check(False, f"{' '.join(key)}: in the report ({got[key]!r}) but not in {args.expected}")
    any_failed = any(r.startswith("failed") for r in got.values())
    check(done.returncode == (1 if any_failed else 0), f"exit code {done.returncode} with failed groups: {any_failed}")
    for fact in UNFORCED_FACTS:
        check(any(re.search(fact, line) for line in header), f"the report's header does not say {fact!r}")


def state(script, folder):
    return run(["bash", script, "state", folder]).stdout


def restore(args):
    script, folder = args.command[-2], args.command[-1]
    kit = ["bash", script, "run", folder]
    before = state(script, folder)
    for name, abandon, extra, row in (
        ("abandon-fail", "fail", [], r"^failed"),
        ("abandon-hang", "hang", ["--time-limit", "20"], r"^failed.*time limit"),
    ):
        done = run(kit + [name, "--arch", "x64", "--only", "PickerForm", "--test-abandon", f"PickerForm={abandon}"] + extra)
        check(done.returncode == 1, f"{name}: exit code {done.returncode}, expected 1 (a group failed)")
        _, rows, _ = read_report(os.path.join(folder, name))
        check(len(rows) == 1 and re.search(row, rows[0][2]), f"{name}: the row is {rows}, expected {row}")
        after = state(script, folder)
        check(after == before, f"{name}: the system is not as it was")
    # A run cut off with its group's changes made: the next start puts them back.
    marker = os.path.join(folder, "prefix", "drive_c", "windows", "nvt-abandoned.bmp")
    cut = subprocess.Popen(kit + ["cut-off", "--arch", "x64", "--only", "PickerForm", "--test-abandon", "PickerForm=hang"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 120
    while not os.path.exists(marker) and time.monotonic() < deadline and cut.poll() is None:
        time.sleep(0.5)
    check(os.path.exists(marker), "the abandoning group made no changes to cut off")
    subprocess.run(["bash", "-c", f'. "{os.path.dirname(script)}/wine-env.sh" && WINEPREFIX="{folder}/prefix" "$WINESERVER" -k'])
    cut.wait()
    check(state(script, folder) != before, "the cut-off run left nothing to put back")
    done = run(kit + ["next-start", "--arch", "x64", "--only", "Rules"])
    check(done.returncode == 0, f"the next start's run failed ({done.returncode})")
    check(state(script, folder) == before, "the next start did not put back what the cut-off run left")


def report(args):
    forced = ["version", "edition", "dpi", "job", "ownership"]
    command = args.command + ["--only", "PickerForm,Environment,WesternCodePage,Rules"]
    for name in forced:
        command += ["--force-fallback", name]
    run(command)
    header, rows, last = read_report(results_folder(args.command))
    counts_agree(rows, last)
    check(sorted(g for _, g, _ in rows) == sorted(["PickerForm", "Environment", "WesternCodePage", "Rules"]),
          f"one row a group expected, got {rows}")
    for name, fact in FORCED_FACTS.items():
        check(any(re.search(fact, line) for line in header), f"--force-fallback {name}: the header does not say {fact!r}")


# What the header says where nothing is forced, under Wine.
UNFORCED_FACTS = [
    r"^Windows: \d+\.\d+\.\d+.*\(RtlGetVersion\)$",
    r"^Edition: ",
    r"^Bitness: ",
    r"^ANSI code page: 932, OEM code page: 932$",
    r"^UI language: ",
    r"^DPI: .*\(GetDpiForMonitor\)$|^DPI: \d+ \(the system's; no",
    r"^Wine: yes, ",
    r"^Hung groups are ended by: a job object of their own",
]

# What each forced fallback makes the header say.
FORCED_FACTS = {
    "version": r"^Windows: .*\(GetVersionExW: RtlGetVersion not used\)$",
    "edition": r"^Edition: unknown: no GetProductInfo \(forced: as if it were missing\)$",
    "dpi": r"^DPI: \d+ \(the system's; GetDpiForMonitor not used\)$",
    "job": r"^Hung groups are ended by: ending the process tree \(job objects not used\)$",
    "ownership": r"^Picture tree owner: taken for Administrators .*\(forced: Wine does not need it\)",
}


def wine_path(path):
    """The Z: path Wine gives a Linux path."""
    return "Z:" + path.replace("/", "\\")


def sandbox(args):
    done = run(args.command + ["--sandbox", "--sandbox-file-only"])
    check(done.returncode == 0, f"--sandbox exit code {done.returncode}")
    folder = results_folder(args.command)
    kit = open(os.path.join(os.path.dirname(folder), "kit-folder")).read().strip()
    path = os.path.join(folder, "nuvelto-tests.wsb")
    if not check(os.path.exists(path), f"no {path}"):
        return
    root = ElementTree.parse(path).getroot()
    mapped = {m.findtext("HostFolder"): (m.findtext("SandboxFolder"), m.findtext("ReadOnly"))
              for m in root.iter("MappedFolder")}
    check(mapped.get(wine_path(kit), (None, None))[1] == "true", f"the kit {kit} is not mapped read-only: {mapped}")
    check(mapped.get(wine_path(folder), (None, None))[1] == "false", f"the results are not mapped writable: {mapped}")
    inside = {host: sandbox for host, (sandbox, _) in mapped.items()}
    command = root.findtext("LogonCommand/Command") or ""
    check(f"{inside.get(wine_path(kit))}\\run-tests.cmd" in command and inside.get(wine_path(folder), "?") in command,
          f"the logon command does not start the mapped kit into the mapped results: {command!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["self-contained", "restore", "report", "sandbox"])
    parser.add_argument("--config")
    parser.add_argument("--expected")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    {"self-contained": self_contained, "restore": restore, "report": report, "sandbox": sandbox}[args.what](args)
    if failures:
        print(f"{len(failures)} check(s) failed")
        sys.exit(1)
    print("all checks passed")


if __name__ == "__main__":
    main()

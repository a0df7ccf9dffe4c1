// The kit changes the Windows folder, the desktop picture and the registry,
// and takes ownership of the picture folder from the system. Whatever makes
// such changes (the runner and every test program that touches the system)
// asks here first, before it changes anything, whether this Windows is one
// that may be thrown away.
#pragma once

#include <string>

namespace kit {

// The switch that says "this Windows may be thrown away" (a virtual machine
// with a snapshot to go back to).
inline constexpr wchar_t kThrowawaySwitch[] = L"--throwaway";

// The account Windows Sandbox signs in with. It exists, disabled, on
// ordinary Windows too, so only the account that runs this process counts.
inline constexpr wchar_t kSandboxAccount[] = L"WDAGUtilityAccount";

// Whether this process runs as the sandbox's own account.
bool RunningInWindowsSandbox();

// Empty when the caller may go on: inside Windows Sandbox, or when it was
// started with the throwaway switch (THROWAWAY). Otherwise the message to
// show, naming the program (PROGRAM) and what to do.
std::wstring ThrowawayRefusal(const std::wstring& program, bool throwaway);

// Removes the throwaway switch from ARGV (ARGC entries, argv[ARGC] null), as
// a program that passes the rest on to another parser needs, and says
// whether it was there.
bool TakeThrowawaySwitch(int& argc, wchar_t** argv);

}  // namespace kit

// window_probe.exe TITLE-PREFIX [TIMEOUT-MS]
//
// Waits until a visible top-level window exists whose title starts with
// TITLE-PREFIX (case-sensitive), polling every 100 ms for at most TIMEOUT-MS
// (default 60000). Prints the title found. Exit code: 0 found, 1 not found in
// time, 2 wrong arguments.
//
// scripts/run.sh uses it because windows inside a Wine virtual desktop are
// not X windows, so X tools cannot see them.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    std::wstring prefix;
    std::wstring found;
};

BOOL CALLBACK check_window(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<Search*>(context);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t title[512] = {};
    const int length = GetWindowTextW(window, title, 512);
    if (length >= static_cast<int>(search.prefix.size()) &&
        std::wcsncmp(title, search.prefix.c_str(), search.prefix.size()) == 0) {
        search.found.assign(title, length);
        return FALSE;
    }
    return TRUE;
}

void print_utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    std::printf("%s\n", bytes.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || argc > 3 || argv[1][0] == L'\0') {
        std::fprintf(stderr, "usage: window_probe TITLE-PREFIX [TIMEOUT-MS]\n");
        return 2;
    }
    Search search{argv[1], {}};
    const ULONGLONG timeout = argc == 3 ? std::wcstoull(argv[2], nullptr, 10) : 60000;
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        EnumWindows(check_window, reinterpret_cast<LPARAM>(&search));
        if (!search.found.empty()) {
            print_utf8(search.found);
            return 0;
        }
        if (GetTickCount64() - start >= timeout)
            return 1;
        Sleep(100);
    }
}

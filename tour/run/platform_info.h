// Facts about the platform the tour runs on and the modules the toured program loaded.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tour {

// "major.minor.build" as the kernel reports it (RtlGetVersion: no compatibility shim applies).
std::string WindowsVersion();
// Wine's own version where ntdll exports wine_get_version; empty on Windows.
std::string WineVersion();
// The full paths of the modules of a base name (e.g. L"comctl32.dll") loaded in a process.
std::vector<std::wstring> LoadedModulePaths(HANDLE hProcess, const std::wstring& baseName);
// The file of the module that registered a window's class, in the window's own process:
// with two COMCTL32s loaded, the one whose list view the program made. Empty if unknown.
std::wstring ClassModulePath(HANDLE hProcess, HWND hwnd);
// "a.b.c.d" from the file's fixed version resource; empty when it has none.
std::string FileVersion(const std::wstring& path);

}  // namespace tour

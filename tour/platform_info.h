// Facts about the platform the tour runs on and the modules the toured program loaded.
#pragma once

#include <windows.h>

#include <string>

namespace tour {

// "major.minor.build" as the kernel reports it (RtlGetVersion: no compatibility shim applies).
std::string WindowsVersion();
// Wine's own version where ntdll exports wine_get_version; empty on Windows.
std::string WineVersion();
// The full path of a module (e.g. L"comctl32.dll") loaded in a process; empty when not loaded.
std::wstring LoadedModulePath(HANDLE hProcess, const std::wstring& baseName);
// "a.b.c.d" from the file's fixed version resource; empty when it has none.
std::string FileVersion(const std::wstring& path);

}  // namespace tour

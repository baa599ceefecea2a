/*
 * Asks ntdll for the version of Windows or Wine, and psapi and the version API for the modules of
 * another process and their file versions. The functions share no state and can be called in any
 * order. Failures come back as an empty string or list, without an error code.
 */
#include "tour/run/platform_info.h"

#include <psapi.h>

#include <vector>

#include "tour/record/same_name.h"

namespace tour {

namespace {

// ntdll's own structure and entry point; the SDK headers declare them for drivers only.
struct OsVersionInfo {
    ULONG cbSize;
    ULONG dwMajorVersion;
    ULONG dwMinorVersion;
    ULONG dwBuildNumber;
    ULONG dwPlatformId;
    WCHAR szCSDVersion[128];
};
using RtlGetVersionProc = LONG(WINAPI*)(OsVersionInfo*);
using WineGetVersionProc = const char*(__cdecl*)();

FARPROC NtdllProc(const char* pszName)
{
    // ntdll is mapped into each Win32 process, so its handle is looked up without loading it, and
    // there is no reference to release.
    HMODULE hNtdll = GetModuleHandleW(L"ntdll.dll");
    return hNtdll ? GetProcAddress(hNtdll, pszName) : nullptr;
}

}  // namespace

std::string WindowsVersion()
{
    auto pfnGetVersion = reinterpret_cast<RtlGetVersionProc>(reinterpret_cast<void*>(NtdllProc("RtlGetVersion")));
    OsVersionInfo info = {};
    // The call reads this field to learn which layout of the structure it was given, so it must be
    // set beforehand.
    info.cbSize = sizeof(info);
    if (!pfnGetVersion || pfnGetVersion(&info) != 0)
        return std::string();
    return std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
           std::to_string(info.dwBuildNumber);
}

std::string WineVersion()
{
    auto pfnWineVersion =
        reinterpret_cast<WineGetVersionProc>(reinterpret_cast<void*>(NtdllProc("wine_get_version")));
    const char* pszVersion = pfnWineVersion ? pfnWineVersion() : nullptr;
    return pszVersion ? std::string(pszVersion) : std::string();
}

std::vector<std::wstring> LoadedModulePaths(HANDLE hProcess, const std::wstring& baseName)
{
    std::vector<std::wstring> paths;
    std::vector<HMODULE> modules(256);
    for (;;) {
        DWORD cbNeeded = 0;
        const DWORD cb = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
        if (!EnumProcessModulesEx(hProcess, modules.data(), cb, &cbNeeded, LIST_MODULES_ALL))
            return paths;
        // cbNeeded is what the full list takes, even when the buffer was too small. With 300
        // modules the first pass of 256 falls short; the next has room for 316, the 16 spare ones
        // covering modules loaded in between.
        if (cbNeeded <= cb) {
            modules.resize(cbNeeded / sizeof(HMODULE));
            break;
        }
        modules.resize(cbNeeded / sizeof(HMODULE) + 16);
    }
    for (HMODULE hModule : modules) {
        WCHAR szPath[MAX_PATH * 2];
        const DWORD cch = GetModuleFileNameExW(hProcess, hModule, szPath, ARRAYSIZE(szPath));
        // A length that fills the buffer means the path was cut off, and a cut path could name
        // another file.
        if (cch == 0 || cch >= ARRAYSIZE(szPath))
            continue;
        const std::wstring path(szPath, cch);
        const size_t slash = path.find_last_of(L"\\/");
        if (SameNameIgnoringCase(path.substr(slash == std::wstring::npos ? 0 : slash + 1), baseName))
            paths.push_back(path);
    }
    return paths;
}

std::wstring ClassModulePath(HANDLE hProcess, HWND hwnd)
{
    // The handle is an address in the process that owns the window, so hProcess must be that
    // process.
    HMODULE hModule = reinterpret_cast<HMODULE>(GetClassLongPtrW(hwnd, GCLP_HMODULE));
    WCHAR szPath[MAX_PATH * 2];
    const DWORD cch = hModule ? GetModuleFileNameExW(hProcess, hModule, szPath, ARRAYSIZE(szPath)) : 0;
    return cch == 0 || cch >= ARRAYSIZE(szPath) ? std::wstring() : std::wstring(szPath, cch);
}

std::string FileVersion(const std::wstring& path)
{
    DWORD dwHandle = 0;
    const DWORD cb = GetFileVersionInfoSizeW(path.c_str(), &dwHandle);
    if (cb == 0)
        return std::string();
    std::vector<BYTE> data(cb);
    VS_FIXEDFILEINFO* pInfo = nullptr;
    UINT cbInfo = 0;
    if (!GetFileVersionInfoW(path.c_str(), 0, cb, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&pInfo), &cbInfo) || cbInfo < sizeof(*pInfo) ||
        pInfo->dwSignature != VS_FFI_SIGNATURE)
        return std::string();
    // Each DWORD packs two 16-bit numbers: an MS part of 0x0006000A gives "6.10".
    return std::to_string(HIWORD(pInfo->dwFileVersionMS)) + "." + std::to_string(LOWORD(pInfo->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(pInfo->dwFileVersionLS)) + "." + std::to_string(LOWORD(pInfo->dwFileVersionLS));
}

}  // namespace tour

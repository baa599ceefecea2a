/*
 * Prepares a run from the test's side and collects its result. SetRun changes this process's
 * environment, so it must come before the program is started, which inherits a copy.
 * LoadIntoProcess then makes the program load the DLL on a thread of its own, and ReadLog is for
 * after the program has ended.
 */
#include "double/client.h"

#include <vector>

namespace listview_double {

std::wstring DllPath()
{
    WCHAR szPath[MAX_PATH];
    const DWORD cch = GetEnvironmentVariableW(L"TARNWELL_LISTVIEW_DOUBLE", szPath, MAX_PATH);
    // A result of MAX_PATH or more is the size needed for a path that did not fit, so the buffer
    // holds nothing usable.
    if (cch == 0 || cch >= MAX_PATH)
        return std::wstring();
    std::wstring path(szPath, cch);
    if (path[0] == L'/') {
        // Wine maps drive Z: to the Unix root: /tmp/a.dll becomes Z:\tmp\a.dll.
        path = L"Z:" + path;
        for (wchar_t& ch : path) {
            if (ch == L'/')
                ch = L'\\';
        }
    }
    return path;
}

void SetRun(const std::string& answers, const std::wstring& logPath)
{
    // A null value removes the variable, so answers from an earlier run do not carry over.
    SetEnvironmentVariableA("TARNWELL_DOUBLE_ANSWERS", answers.empty() ? nullptr : answers.c_str());
    SetEnvironmentVariableW(L"TARNWELL_DOUBLE_LOG", logPath.c_str());
    // Without this, a program that wrote no log would seem to have written the previous run's.
    DeleteFileW(logPath.c_str());
}

std::vector<std::string> ReadLog(const std::wstring& logPath)
{
    std::vector<std::string> lines;
    HANDLE hFile = CreateFileW(logPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD cbRead = 0;
    while (ReadFile(hFile, buffer, sizeof(buffer), &cbRead, nullptr) && cbRead > 0)
        text.append(buffer, cbRead);
    CloseHandle(hFile);
    size_t start = 0;
    // Only text closed by a newline counts as a line; a remainder after the last newline is
    // dropped.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}


bool LoadIntoProcess(HANDLE hProcess, const std::wstring& dllPath, std::string* pError)
{
    // In bytes, with the terminator LoadLibraryW needs: "ab" takes 3 * 2 = 6.
    const SIZE_T cb = (dllPath.size() + 1) * sizeof(wchar_t);
    void* pRemote = VirtualAllocEx(hProcess, nullptr, cb, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!pRemote) {
        *pError = "VirtualAllocEx failed, error " + std::to_string(GetLastError());
        return false;
    }
    bool fLoaded = false;
    SIZE_T cbWritten = 0;
    // KERNEL32 lies at the same address in every process of one architecture.
    auto pfnLoadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
    if (!WriteProcessMemory(hProcess, pRemote, dllPath.c_str(), cb, &cbWritten) || cbWritten != cb) {
        *pError = "WriteProcessMemory failed, error " + std::to_string(GetLastError());
    } else if (HANDLE hThread = CreateRemoteThread(hProcess, nullptr, 0, pfnLoadLibrary, pRemote, 0, nullptr)) {
        DWORD dwModule = 0;
        if (WaitForSingleObject(hThread, 15000) != WAIT_OBJECT_0)
            *pError = "LoadLibraryW did not return in the program";
        else if (!GetExitCodeThread(hThread, &dwModule) || dwModule == 0)
            *pError = "LoadLibraryW failed in the program for the double";
        else
            fLoaded = true;
        CloseHandle(hThread);
    } else {
        *pError = "CreateRemoteThread failed, error " + std::to_string(GetLastError());
    }
    VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    return fLoaded;
}

}  // namespace listview_double

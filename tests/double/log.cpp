/*
 * Lines gather in one in-memory string beside two plain counters, and no file is opened until
 * WriteLog adds the closing count and writes everything at once.
 */
#include "double/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace listview_double {

namespace {

std::string g_log;
// A depth, not a flag: after two enters and one leave it is 1, so InSlot still holds.
int g_nSlotDepth = 0;
LONG g_cReferences = 0;

}  // namespace

void LogLine(const char* pszFormat, ...)
{
    // Longer lines are cut to 127 characters plus the terminator.
    char szLine[128];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    g_log += szLine;
    g_log += '\n';
}

void EnterSlot() { ++g_nSlotDepth; }
void LeaveSlot() { --g_nSlotDepth; }
bool InSlot() { return g_nSlotDepth > 0; }
void AddReference() { ++g_cReferences; }
void DropReference() { --g_cReferences; }

void WriteLog()
{
    WCHAR szPath[MAX_PATH];
    const DWORD cch = GetEnvironmentVariableW(L"TARNWELL_DOUBLE_LOG", szPath, MAX_PATH);
    // Zero means unset or empty; a path that does not fit returns the size needed, leaving szPath
    // unusable.
    if (cch == 0 || cch >= MAX_PATH)
        return;
    LogLine("references %ld", g_cReferences);
    HANDLE hFile = CreateFileW(szPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    DWORD cbWritten = 0;
    WriteFile(hFile, g_log.data(), static_cast<DWORD>(g_log.size()), &cbWritten, nullptr);
    CloseHandle(hFile);
}

}  // namespace listview_double

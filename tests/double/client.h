// What a test needs to run tarnwell.exe with the list-view double: the DLL loaded into the
// started program, the answer table and the log file handed over through the environment that
// the program inherits, and the log read back once the program has ended.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace listview_double {

// The DLL's Windows path, from TARNWELL_LISTVIEW_DOUBLE (a Unix or a Windows path); empty if unset.
std::wstring DllPath();

// Loads the DLL into a program started suspended, before its first instruction.
bool LoadIntoProcess(HANDLE hProcess, const std::wstring& dllPath, std::string* pError);

// The answer table and the log file of the programs this process starts next.
void SetRun(const std::string& answers, const std::wstring& logPath);

// The log's lines; empty when the program wrote none (it did not end normally).
std::vector<std::string> ReadLog(const std::wstring& logPath);

}  // namespace listview_double

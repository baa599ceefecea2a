// Command lines as the platform splits them: quoting an argument so that CommandLineToArgvW
// gives it back unchanged, joining, splitting, and the help text the program shows for /?.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// One argument quoted for CommandLineToArgvW, so that the program splits out exactly it.
std::wstring QuoteArgument(const std::wstring& arg);
std::wstring BuildCommandLine(const std::wstring& exe, const std::vector<std::wstring>& args);
// The arguments CommandLineToArgvW splits a command line into.
std::vector<std::wstring> SplitCommandLine(LPCWSTR pszCommandLine);

// The help box's text, written out here from the option table so that the program's own copy
// is checked against it.
std::wstring ExpectedHelpText();

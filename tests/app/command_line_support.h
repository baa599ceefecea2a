// What the option tests share: a process command line of the test's choosing (through the
// parser's seam; the real CommandLineToArgvW still splits it), the help text, and a printable
// form of the options record.
#pragma once
#include <windows.h>

#include <sstream>
#include <string>

#include "app/options.h"
#include "support/seam.h"

class FakeCommandLine {
public:
    // args: what follows the program path.
    explicit FakeCommandLine(const std::wstring& args)
        : m_seam(g_commandLineApi.pfnGetCommandLineW, GetFake)
    {
        s_text = L"C:\\windows\\tarnwell.exe";
        if (!args.empty())
            s_text += L" " + args;
    }

private:
    static LPWSTR WINAPI GetFake() { return &s_text[0]; }

    inline static std::wstring s_text;
    ScopedSeam<decltype(g_commandLineApi.pfnGetCommandLineW)> m_seam;
};

inline std::wstring HelpText()
{
    static const wchar_t* const c_rgpszLines[] = {
        L"Boolean options - action by default or if <b> is on, true, yes or 1:",
        L"",
        L" On by default:",
        L"",
        L"  /cominit:<b>  \t do COM initialisation",
        L"  /icclv:<b>    \t call InitCommonControlsEx for List-View control",
        L"  /manifest:<b> \t use application manifest for new COMCTL32",
        L"  /messages:<b> \t use window messages even if IListView supported",
        L"",
        L" Off by default:",
        L"",
        L"  /iccstd:<b>   \t call InitCommonControlsEx for standard controls",
        L"",
        L"Numerical options - <x> and <y> are decimal integers:",
        L"",
        L"  /pos:<x>,<y>  \t position of List-View in main window",
        L"  /size:<x>,<y> \t size of List-View control",
    };
    std::wstring text;
    for (size_t i = 0; i < ARRAYSIZE(c_rgpszLines); ++i) {
        if (i > 0)
            text += L"\n";
        text += c_rgpszLines[i];
    }
    return text;
}

// Every field, so that a failing comparison shows which one differs.
inline std::string Describe(const CommandLineOptions& options)
{
    std::ostringstream out;
    out << "cominit=" << options.cominit << " icclv=" << options.icclv << " manifest=" << options.manifest
        << " messages=" << options.messages << " actctx=" << options.actctx << " iccstd=" << options.iccstd
        << " pos=(" << options.pos.x << "," << options.pos.y << ") size=(" << options.size.cx << ","
        << options.size.cy << ")";
    return out.str();
}

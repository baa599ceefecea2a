// What the option tests share: a process command line of the test's choosing (through the
// parser's seam; the real CommandLineToArgvW still splits it), the help text (common/command_line.h), and a printable
// form of the options record.
#pragma once
#include <windows.h>

#include <sstream>
#include <string>

#include "app/options.h"
#include "common/command_line.h"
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

// The modules the tour finds loaded in a process, by base name: here the test's own process,
// whose modules the loader names itself.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/text.h"
#include "tour/run/platform_info.h"

namespace {

std::wstring ModuleFile(LPCWSTR pszModule)
{
    WCHAR szPath[MAX_PATH * 2];
    const DWORD cch = GetModuleFileNameW(GetModuleHandleW(pszModule), szPath, ARRAYSIZE(szPath));
    return cch == 0 || cch >= ARRAYSIZE(szPath) ? std::wstring() : std::wstring(szPath, cch);
}

TEST(PlatformInfo, LoadedModulePathsAreTheWholePathsOfTheBaseNameAsked)
{
    const std::wstring kernel32 = ModuleFile(L"kernel32.dll");
    const std::wstring ntdll = ModuleFile(L"ntdll.dll");
    ASSERT_FALSE(kernel32.empty());
    ASSERT_FALSE(ntdll.empty());
    const struct {
        const wchar_t* pszBaseName;
        std::wstring expected;  // empty: none loaded of that name
    } cases[] = {
        {L"kernel32.dll", kernel32},
        {L"KERNEL32.DLL", kernel32},  // base names are matched as Windows does, ignoring case
        {L"ntdll.dll", ntdll},
        {L"ernel32.dll", L""},  // the whole base name, not its end
        {L"kernel32.dl", L""},
        {L"kernel32", L""},
        {L"no-such-module.dll", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.pszBaseName));
        const std::vector<std::wstring> paths = tour::LoadedModulePaths(GetCurrentProcess(), c.pszBaseName);
        if (c.expected.empty()) {
            EXPECT_TRUE(paths.empty()) << Narrow(paths.front());
        } else {
            ASSERT_EQ(paths.size(), 1u);
            EXPECT_EQ(Narrow(paths[0]), Narrow(c.expected));
        }
    }
    EXPECT_TRUE(tour::LoadedModulePaths(nullptr, L"kernel32.dll").empty());
}

}  // namespace

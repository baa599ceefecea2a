// Runs in a Wine prefix of its own whose Windows directory has no windowsshell.manifest
// (see CMakeLists.txt): without the file the activation context cannot be built.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/text.h"
#include "driver/texts.h"
#include "e2e/scenario.h"
#include "e2e/suite.h"

namespace e2e {

namespace {

class MissingManifest : public testing::Test {
protected:
    void SetUp() override
    {
        WCHAR szDir[MAX_PATH];
        ASSERT_NE(0u, GetSystemWindowsDirectoryW(szDir, MAX_PATH));
        const std::wstring path = std::wstring(szDir) + L"\\windowsshell.manifest";
        ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()))
            << Narrow(path) << " exists: run this suite in the prefix without it";
    }

    const TestFiles m_files{};
};

TEST_F(MissingManifest, StartFailsWithTheManifestOn)
{
    for (bool fMessages : {true, false}) {
        SCOPED_TRACE(fMessages ? "messages on" : "messages off");
        RunScenario(ProgramPath(), {true, fMessages},
                    {"NoManifest", {}, {ExpectBox(L"Unable to activate COMCTL32 assembly", Icon::Error, Owner::None),
                                        ExpectExit(0xFFFFFFFF)}},
                    m_files);
    }
}

// Without the option the file is never looked for.
TEST_F(MissingManifest, StartsWithTheManifestOff)
{
    for (bool fMessages : {true, false}) {
        SCOPED_TRACE(fMessages ? "messages on" : "messages off");
        RunScenario(ProgramPath(), {false, fMessages},
                    {"NoManifest", {}, {MainWindowShows(), Command(1402), ExpectBox(BackgroundColourText(255, 255, 255),
                                                                                    Icon::Information),
                                        CloseMain(), ExpectExit(0)}},
                    m_files);
    }
}

}  // namespace

}  // namespace e2e

/*
 * Runs the whole program inside the test process and compares the recorded order of its platform
 * calls, along with the exit code and the message boxes. A test builds an Observer, sets faults in
 * S() if it needs them, calls Run and then reads S().log. That order matters: constructing an
 * Observer resets S(), so a fault set earlier would be lost, and the log stays readable until the
 * next Observer. Teardown is expected to mirror the preparations, whether the run ends by a close,
 * a failed step or a failed message loop.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "startup_support.h"

namespace startuptest {
namespace {

using Log = std::vector<std::string>;

// The calls of start-up and teardown; the image-list calls belong to the window's content.
Log StartupCalls()
{
    Log calls;
    for (const std::string& line : S().log) {
        if (line.rfind("ImageList", 0) != 0)
            calls.push_back(line);
    }
    return calls;
}

std::wstring RealManifestPath()
{
    WCHAR szDir[MAX_PATH];
    const UINT cch = GetSystemWindowsDirectoryW(szDir, MAX_PATH);
    std::wstring path(szDir, cch);
    if (path.empty() || path.back() != L'\\')
        path += L'\\';
    return path + L"windowsshell.manifest";
}

void ExpectErrorBox(const std::vector<RecordedBox>& boxes, const wchar_t* pszText)
{
    // ASSERT leaves this helper, not the calling test; it keeps boxes[0] from being read when
    // there is no box.
    ASSERT_EQ(boxes.size(), 1u) << "expected only: " << testing::PrintToString(std::wstring(pszText));
    EXPECT_EQ(boxes[0].text, pszText);
    EXPECT_EQ(boxes[0].caption, L"Tarnwell");
    EXPECT_EQ(boxes[0].hwndOwner, nullptr);
    EXPECT_EQ(boxes[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

LPWSTR* WINAPI FailToSplit(LPCWSTR, int*)
{
    return nullptr;
}

ATOM WINAPI FailToRegister(const WNDCLASSW*)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

// Recorded as structure size, class flags in hex and active context: 8 bytes, ICC_LISTVIEW_CLASSES
// (1) and the context that start-up created.
const std::string c_iccListView = "InitCommonControlsEx(8,1) created";

TEST(Startup, NormalCloseTearsDownInReverse)
{
    Observer observer(L"");
    EXPECT_EQ(observer.Run(), 0);
    EXPECT_TRUE(observer.Boxes().empty());
    EXPECT_EQ(StartupCalls(), (Log{"CoInitialize", "GetSystemWindowsDirectoryW", "CreateActCtxW", "ActivateActCtx",
                                   c_iccListView, "WM_QUIT", "DeactivateActCtx", "ReleaseActCtx", "CoUninitialize"}));

    // The recorder copied this string during the call; actctx.lpSource is just a copied pointer
    // and may no longer point to live text.
    EXPECT_EQ(S().source, RealManifestPath());
    EXPECT_EQ(S().actctx.cbSize, sizeof(ACTCTXW));
#ifndef _WIN64
    EXPECT_EQ(S().actctx.cbSize, 32u);
#endif
    EXPECT_EQ(S().actctx.dwFlags, 0u);
    // Nothing but the source: no architecture, language, directory, resource or module.
    EXPECT_EQ(S().actctx.wProcessorArchitecture, 0);
    EXPECT_EQ(S().actctx.wLangId, 0);
    EXPECT_EQ(S().actctx.lpAssemblyDirectory, nullptr);
    EXPECT_EQ(S().actctx.lpResourceName, nullptr);
    EXPECT_EQ(S().actctx.lpApplicationName, nullptr);
    EXPECT_EQ(S().actctx.hModule, nullptr);
    EXPECT_NE(S().hCreated, INVALID_HANDLE_VALUE);
    // The window is gone and its class unregistered, so the program could run again.
    EXPECT_EQ(FindWindowW(L"Tarnwell", nullptr), nullptr);
    WNDCLASSW wc;
    EXPECT_FALSE(GetClassInfoW(g_hInstance, L"Tarnwell", &wc));
}

TEST(Startup, OptionsChooseThePreparations)
{
    struct Case {
        const wchar_t* pszArgs;
        Log calls;
    };
    // The switches act independently: dropping COM removes its pair of calls, dropping the
    // manifest removes the directory query and the four context calls, and with the list view
    // switched off as well nothing remains but the end of the loop.
    const Case rgCases[] = {
        {L"/cominit:off",
         {"GetSystemWindowsDirectoryW", "CreateActCtxW", "ActivateActCtx", c_iccListView, "WM_QUIT",
          "DeactivateActCtx", "ReleaseActCtx"}},
        // Without the manifest the controls bind with whatever context the process has.
        {L"/manifest:off", {"CoInitialize", "InitCommonControlsEx(8,1) none", "WM_QUIT", "CoUninitialize"}},
        {L"/manifest:off /cominit:off /icclv:off", {"WM_QUIT"}},
        {L"/iccstd /icclv:off",
         {"CoInitialize", "GetSystemWindowsDirectoryW", "CreateActCtxW", "ActivateActCtx",
          "InitCommonControlsEx(8,4000) created", "WM_QUIT", "DeactivateActCtx", "ReleaseActCtx", "CoUninitialize"}},
        // actctx is stored and changes nothing.
        {L"/actctx",
         {"CoInitialize", "GetSystemWindowsDirectoryW", "CreateActCtxW", "ActivateActCtx", c_iccListView, "WM_QUIT",
          "DeactivateActCtx", "ReleaseActCtx", "CoUninitialize"}},
    };
    for (const Case& c : rgCases) {
        Observer observer(c.pszArgs);
        EXPECT_EQ(observer.Run(), 0) << testing::PrintToString(std::wstring(c.pszArgs));
        EXPECT_TRUE(observer.Boxes().empty());
        EXPECT_EQ(StartupCalls(), c.calls) << testing::PrintToString(std::wstring(c.pszArgs));
    }
}

TEST(Startup, StandardClassesComeFirstAndUnderTheContext)
{
    Observer observer(L"/iccstd");
    EXPECT_EQ(observer.Run(), 0);
    EXPECT_TRUE(observer.Boxes().empty());
    std::vector<std::string> comctl;
    for (const std::string& line : S().log) {
        if (line.rfind("InitCommonControlsEx", 0) == 0 || line.rfind("ImageList", 0) == 0)
            comctl.push_back(line);
    }
    ASSERT_GE(comctl.size(), 2u);
    EXPECT_EQ(comctl[0], "InitCommonControlsEx(8,4000) created");
    EXPECT_EQ(comctl[1], c_iccListView);
    // Everything the window's content asks of the library also runs under the context.
    for (const std::string& line : comctl)
        EXPECT_NE(line.find(" created"), std::string::npos) << line;
}

TEST(Startup, CoInitializeAlreadyDoneStillOwesOneUninitialize)
{
    // S_OK, not S_FALSE, proves that COM was not yet initialised on this thread. The program's own
    // call then answers S_FALSE, which is logged as CoInitialize=1 and must count as success.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        Observer observer(L"");
        EXPECT_EQ(observer.Run(), 0);
        EXPECT_TRUE(observer.Boxes().empty());
        const Log calls = StartupCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "CoInitialize=1");
        EXPECT_EQ(calls.back(), "CoUninitialize");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "CoUninitialize"), 1);
    }
    // Ours is still owed: the program took exactly its own one.
    CoUninitialize();
    // S_OK needs the count to be back at zero: had the program skipped its uninitialise, this
    // would give S_FALSE. One call too many would not show here, which is why the log is counted
    // above.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(Startup, CoInitializeFailing)
{
    // A multithreaded apartment on this thread makes the real call fail.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        Observer observer(L"");
        EXPECT_EQ(observer.Run(), -1);
        ExpectErrorBox(observer.Boxes(), L"COM initialisation failed");
        // 80010106 is RPC_E_CHANGED_MODE. A failed CoInitialize takes no reference, so no
        // CoUninitialize may follow; one would use up the test's own.
        EXPECT_EQ(StartupCalls(), (Log{"CoInitialize=80010106", "box"}));
        EXPECT_EQ(FindWindowW(L"Tarnwell", nullptr), nullptr);
    }
    CoUninitialize();
}

TEST(Startup, ParserEndsTheRunBeforeAnythingElse)
{
    {
        Observer observer(L"/?");
        EXPECT_EQ(observer.Run(), -1);
        ASSERT_EQ(observer.Boxes().size(), 1u);
        EXPECT_EQ(observer.Boxes()[0].text, ExpectedHelpText());
        EXPECT_EQ(observer.Boxes()[0].uStyle, static_cast<UINT>(MB_OK));
        // The unfiltered log holds nothing but the box, so the command line is parsed before COM
        // or the manifest is touched.
        EXPECT_EQ(S().log, Log{"box"});
        EXPECT_EQ(FindWindowW(L"Tarnwell", nullptr), nullptr);
    }
    {
        Observer observer(L"/manifest:off /bogus");
        EXPECT_EQ(observer.Run(), -1);
        ExpectErrorBox(observer.Boxes(), L"Invalid command-line option: /bogus");
        EXPECT_EQ(S().log, Log{"box"});
    }
    {
        Observer observer(L"");
        // Declared after the Observer, so it is destroyed first. A failed split ends the run
        // without a box, unlike a bad option.
        ScopedSeam<decltype(g_commandLineApi.pfnCommandLineToArgvW)> split(g_commandLineApi.pfnCommandLineToArgvW,
                                                                           FailToSplit);
        EXPECT_EQ(observer.Run(), -1);
        EXPECT_TRUE(observer.Boxes().empty());
        EXPECT_TRUE(S().log.empty());
    }
}

TEST(Startup, WindowsDirectoryLengths)
{
    const std::wstring c_manifest = L"windowsshell.manifest";
    const auto Dir = [](size_t cch, bool fBackslash) {
        std::wstring dir = L"C:\\" + std::wstring(cch - 3 - (fBackslash ? 1 : 0), L'd');
        return fBackslash ? dir + L"\\" : dir;
    };
    struct Case {
        std::wstring directory;
        bool fCreateCalled;
        std::wstring source;
    };
    // The manifest name has 21 characters and MAX_PATH, 260, includes the terminator, which leaves
    // 259. 237 + 1 + 21 just fits; 238 without a backslash comes to 260 and must stop before
    // CreateActCtxW, while 238 with its own backslash fits again.
    const Case rgCases[] = {
        {Dir(237, false), true, Dir(237, false) + L"\\" + c_manifest},
        {Dir(238, false), false, L""},
        {Dir(238, true), true, Dir(238, true) + c_manifest},
        {Dir(239, true), false, L""},
        {Dir(259, false), false, L""},
        {L"C:\\", true, L"C:\\" + c_manifest},
        {L"Q:\\tarnwell", true, L"Q:\\tarnwell\\" + c_manifest},
    };
    for (const Case& c : rgCases) {
        const std::string where = "directory of " + std::to_string(c.directory.size());
        Observer observer(L"");
        S().fFakeDirectory = true;
        S().directory = c.directory;
        // None of these directories holds a manifest, so the activation fails in the end.
        EXPECT_EQ(observer.Run(), -1) << where;
        ExpectErrorBox(observer.Boxes(), L"Unable to activate COMCTL32 assembly");
        Log expected = {"CoInitialize", "GetSystemWindowsDirectoryW"};
        if (c.fCreateCalled)
            expected.push_back("CreateActCtxW");
        expected.push_back("box");
        expected.push_back("CoUninitialize");
        EXPECT_EQ(StartupCalls(), expected) << where;
        if (c.fCreateCalled) {
            EXPECT_EQ(S().source, c.source) << where;
            EXPECT_LE(S().source.size() + 1, static_cast<size_t>(MAX_PATH)) << where;
        }
    }
}

TEST(Startup, ActivationFailures)
{
    struct Case {
        const char* pszName;
        void (*inject)(State&);
        Log calls;
    };
    // The raw results leave the buffer unwritten: 0 is the query's failure, and 300 is a required
    // size larger than MAX_PATH, so neither may be used as a length.
    const Case rgCases[] = {
        {"directory query gives 0", [](State& s) { s.fRawDirResult = true; s.uDirResult = 0; },
         {"CoInitialize", "GetSystemWindowsDirectoryW", "box", "CoUninitialize"}},
        {"directory query needs more room", [](State& s) { s.fRawDirResult = true; s.uDirResult = 300; },
         {"CoInitialize", "GetSystemWindowsDirectoryW", "box", "CoUninitialize"}},
        {"CreateActCtxW fails", [](State& s) { s.fFailCreate = true; },
         {"CoInitialize", "GetSystemWindowsDirectoryW", "CreateActCtxW", "box", "CoUninitialize"}},
        // The context is released at once, before the box, and teardown has nothing more to undo.
        {"ActivateActCtx fails", [](State& s) { s.fFailActivate = true; },
         {"CoInitialize", "GetSystemWindowsDirectoryW", "CreateActCtxW", "ActivateActCtx", "ReleaseActCtx", "box",
          "CoUninitialize"}},
    };
    for (const Case& c : rgCases) {
        // With /iccstd the library would be called right after activation, so its absence from the
        // expected calls shows that a failed activation stops the run there.
        Observer observer(L"/iccstd");
        c.inject(S());
        EXPECT_EQ(observer.Run(), -1) << c.pszName;
        ExpectErrorBox(observer.Boxes(), L"Unable to activate COMCTL32 assembly");
        EXPECT_EQ(StartupCalls(), c.calls) << c.pszName;
    }
}

TEST(Startup, LaterFailuresUndoEverythingInReverse)
{
    const Log teardown = {"DeactivateActCtx", "ReleaseActCtx", "CoUninitialize"};
    const Log prepared = {"CoInitialize", "GetSystemWindowsDirectoryW", "CreateActCtxW", "ActivateActCtx"};
    {
        Observer observer(L"/iccstd");
        S().fFailIccStandard = true;
        EXPECT_EQ(observer.Run(), -1);
        ExpectErrorBox(observer.Boxes(), L"InitCommonControlsEx failed for standard controls");
        // The box comes before teardown, so the context and COM are still in place while it is
        // shown.
        Log expected = prepared;
        expected.push_back("InitCommonControlsEx(8,4000) created");
        expected.push_back("box");
        expected.insert(expected.end(), teardown.begin(), teardown.end());
        EXPECT_EQ(StartupCalls(), expected);
        EXPECT_EQ(FindWindowW(L"Tarnwell", nullptr), nullptr);
    }
    {
        Observer observer(L"");
        ScopedSeam<decltype(g_mainWindowApi.pfnRegisterClassW)> registerClass(g_mainWindowApi.pfnRegisterClassW,
                                                                              FailToRegister);
        EXPECT_EQ(observer.Run(), -1);
        ExpectErrorBox(observer.Boxes(), L"Error registering window class");
        // No InitCommonControlsEx line is expected, since the class is registered before the list
        // view's controls are asked for.
        Log expected = prepared;
        expected.push_back("box");
        expected.insert(expected.end(), teardown.begin(), teardown.end());
        EXPECT_EQ(StartupCalls(), expected);
    }
}

TEST(Startup, LoopEndsWithoutTheClose)
{
    struct Case {
        State::Loop loop;
        int nExitCode;
        const char* pszEnd;
    };
    // The exit code is the quit message's value, or -1 when GetMessageW fails.
    for (const Case& c : {Case{State::Loop::Fail, -1, "GetMessageW=-1"}, Case{State::Loop::Quit7, 7, "WM_QUIT"}}) {
        // No close arrives in these runs, so the window is still there afterwards and the
        // Observer's destructor has to remove it, along with its class, before the next round.
        Observer observer(L"");
        S().loop = c.loop;
        EXPECT_EQ(observer.Run(), c.nExitCode) << c.pszEnd;
        EXPECT_TRUE(observer.Boxes().empty());
        // Teardown is the same for a failed GetMessageW as for a quit. Its -1 is a non-zero BOOL,
        // so a loop that tests just for zero would go on with a message that was not filled in.
        EXPECT_EQ(StartupCalls(), (Log{"CoInitialize", "GetSystemWindowsDirectoryW", "CreateActCtxW", "ActivateActCtx",
                                       c_iccListView, c.pszEnd, "DeactivateActCtx", "ReleaseActCtx", "CoUninitialize"}));
    }
}

}  // namespace
}  // namespace startuptest

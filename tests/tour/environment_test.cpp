// The tour reads each configuration's environment in its own process, once per configuration:
// what a read makes (an activation context, windows, a DC, fonts selected) must not stay.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

#include "common/gdi_objects.h"
#include "common/text.h"
#include "driver/driver.h"
#include "text_file.h"
#include "tour/run/environment.h"
#include "tour/record/same_name.h"
#include "tour/run/steps.h"
#include "tour/suite.h"

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

int ThreadWindows()
{
    int cWindows = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&cWindows));
    return cWindows;
}

HANDLE CurrentActCtx()
{
    HANDLE hActCtx = nullptr;
    if (!GetCurrentActCtx(&hActCtx))
        return INVALID_HANDLE_VALUE;
    if (hActCtx)
        ReleaseActCtx(hActCtx);
    return hActCtx;
}

TEST(TourEnvironment, ReadingItLeavesNoWindowActivationContextOrGdiObjectBehind)
{
    for (const bool fManifest : {false, true}) {
        SCOPED_TRACE(fManifest ? "with the manifest" : "without");
        const HANDLE hActCtxBefore = CurrentActCtx();
        const int cWindowsBefore = ThreadWindows();
        // The first read loads the common controls and the theme, which keep what they make.
        tour::ReadEnvironment(fManifest);
        const int cGdiObjectsBefore = CountGdiObjects();
        const nlohmann::json environment = tour::ReadEnvironment(fManifest);
        EXPECT_EQ(CountGdiObjects(), cGdiObjectsBefore);
        // Read from a list view that was really made, not given up on.
        EXPECT_TRUE(environment["listViewFont"].is_object()) << environment.dump();
        EXPECT_TRUE(environment["visualStyles"].is_boolean()) << environment.dump();
        EXPECT_EQ(ThreadWindows(), cWindowsBefore);
        EXPECT_EQ(CurrentActCtx(), hActCtxBefore);
    }
}

// The width the program's own list view gives a text (LVM_GETSTRINGWIDTHW, measured with the
// font it draws with); the text travels through memory of the program's. -1 when not answered.
int ProgramStringWidth(HANDLE hProcess, HWND hwndListView, const std::wstring& text)
{
    const SIZE_T cb = (text.size() + 1) * sizeof(wchar_t);
    void* pRemote = VirtualAllocEx(hProcess, nullptr, cb, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!pRemote)
        return -1;
    SIZE_T cbWritten = 0;
    DWORD_PTR width = 0;
    const bool fDone = WriteProcessMemory(hProcess, pRemote, text.c_str(), cb, &cbWritten) && cbWritten == cb &&
                       SendMessageTimeoutW(hwndListView, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(pRemote),
                                           SMTO_NORMAL, 5000, &width);
    VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    return fDone ? static_cast<int>(width) : -1;
}

// The width of a text in the font the record names, as a font of that face and height asked
// for here; -1 when the face is not the one the record says the list view got.
int RecordedFontStringWidth(const nlohmann::json& font, const std::wstring& text)
{
    HFONT hFont = CreateFontW(font["requestedHeight"].get<int>(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, Widen(font["requestedFace"].get<std::string>()).c_str());
    HDC hdc = GetDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    WCHAR szFace[LF_FACESIZE] = {};
    SIZE size = {-1, -1};
    if (GetTextFaceW(hdc, ARRAYSIZE(szFace), szFace) == 0 || Narrow(szFace) != font["face"] ||
        !GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size))
        size.cx = -1;
    SelectObject(hdc, hOld);
    ReleaseDC(nullptr, hdc);
    DeleteObject(hFont);
    return size.cx;
}

// The environment is read from a list view of the tour's own: the program's list view must
// measure texts exactly as the font the record names does.
TEST(TourEnvironment, TheRecordedFontIsTheOneTheProgramsListViewMeasuresWith)
{
    const nlohmann::json record = tour_test::TheRecord();
    ASSERT_TRUE(record.is_object());
    const std::vector<tour::Configuration>& configurations = tour::Configurations();
    ASSERT_EQ(record["configurations"].size(), configurations.size());
    // The message road's configurations show no warning box first; both sides of the manifest.
    for (size_t c : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(configurations[c].pszKey);
        const nlohmann::json& font = record["configurations"][c]["environment"]["listViewFont"];
        ASSERT_TRUE(font.is_object());
        e2e::Program program;
        std::string error;
        ASSERT_TRUE(program.Start(tour_test::ProgramPath(), configurations[c].options, &error)) << error;
        HWND hwndMain = program.WaitForMainWindow();
        ASSERT_NE(hwndMain, nullptr);
        HWND hwndListView = FindWindowExW(hwndMain, nullptr, WC_LISTVIEWW, nullptr);
        ASSERT_NE(hwndListView, nullptr);
        for (const std::wstring text : {L"Dog", L"Watermark 0123456789 WMQ iil"}) {
            const int cxProgram = ProgramStringWidth(program.ProcessHandle(), hwndListView, text);
            EXPECT_GT(cxProgram, 0) << Narrow(text);
            EXPECT_EQ(cxProgram, RecordedFontStringWidth(font, text)) << Narrow(text) << " in " << font.dump();
        }
        DWORD dwExitCode = 0;
        EXPECT_TRUE(program.CloseMainWindow() && program.WaitForExit(e2e::c_msExitTimeout, &dwExitCode));
    }
}

// What GDI tells of a realized font and of the files it was loaded from. Undocumented, as
// Windows 8 and Wine have them.
struct FontRealizationInfo {
    DWORD cbSize;
    DWORD dwFlags;
    DWORD dwCacheNumber;
    DWORD dwInstanceId;
    DWORD cFiles;
    WORD wFaceIndex;
    WORD wSimulations;
};

struct FontFileInfo {
    FILETIME writeTime;
    LARGE_INTEGER size;
    WCHAR szPath[1];
};

extern "C" BOOL WINAPI GetFontRealizationInfo(HDC hdc, FontRealizationInfo* pInfo);
extern "C" BOOL WINAPI GetFontFileInfo(DWORD dwInstanceId, DWORD iFile, FontFileInfo* pInfo, SIZE_T cb,
                                       SIZE_T* pcbNeeded);

int CALLBACK CollectFamily(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    reinterpret_cast<std::vector<LOGFONTW>*>(lParam)->push_back(*pLogFont);
    return 1;
}

// The paths of the files the font selected into the DC was loaded from.
std::vector<std::wstring> FontFiles(HDC hdc)
{
    std::vector<std::wstring> files;
    FontRealizationInfo info = {};
    info.cbSize = sizeof(info);
    if (!GetFontRealizationInfo(hdc, &info))
        return files;
    for (DWORD i = 0; i < info.cFiles; ++i) {
        union {
            FontFileInfo info;
            BYTE ab[sizeof(FontFileInfo) + MAX_PATH * 2 * sizeof(WCHAR)];
        } file = {};
        SIZE_T cbNeeded = 0;
        if (GetFontFileInfo(info.dwInstanceId, i, &file.info, sizeof(file), &cbNeeded))
            files.push_back(file.info.szPath);
        else
            files.push_back(L"(no file answered)");
    }
    return files;
}

// The pictures are drawn with the prefix's own fonts alone: every face GDI offers was loaded
// from the Windows Fonts folder, none from the machine's (fontconfig's) font directories.
TEST(TourEnvironment, EveryFaceGdiOffersComesFromTheWindowsFontsFolder)
{
    WCHAR szWindows[MAX_PATH];
    ASSERT_NE(0u, GetWindowsDirectoryW(szWindows, MAX_PATH));
    const std::wstring fonts = std::wstring(szWindows) + L"\\Fonts\\";
    HDC hdc = GetDC(nullptr);
    ASSERT_TRUE(hdc);
    std::vector<LOGFONTW> offered;
    EnumFontFamiliesW(hdc, nullptr, CollectFamily, reinterpret_cast<LPARAM>(&offered));
    EXPECT_FALSE(offered.empty());
    std::set<std::wstring> outside;
    size_t cWithoutFile = 0;
    for (const LOGFONTW& logFont : offered) {
        HFONT hfont = CreateFontIndirectW(&logFont);
        ASSERT_TRUE(hfont);
        HGDIOBJ hfontOld = SelectObject(hdc, hfont);
        const std::vector<std::wstring> files = FontFiles(hdc);
        cWithoutFile += files.empty();
        for (const std::wstring& file : files) {
            // Wine names a file by its NT path ("\??\C:\windows\Fonts\..."), Windows by its DOS path.
            const std::wstring folder = file.substr(0, file.rfind(L'\\') + 1);
            if (folder.size() < fonts.size() ||
                !tour::SameNameIgnoringCase(folder.substr(folder.size() - fonts.size()), fonts))
                outside.insert(file);
        }
        SelectObject(hdc, hfontOld);
        DeleteObject(hfont);
    }
    ReleaseDC(nullptr, hdc);
    EXPECT_EQ(0u, cWithoutFile) << "fonts that named no file";
    std::string list;
    for (const std::wstring& file : outside)
        list += "\n  " + Narrow(file);
    EXPECT_TRUE(outside.empty()) << "fonts loaded from outside the Windows Fonts folder:" << list;
}

}  // namespace

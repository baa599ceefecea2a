// The feature tour: one run of tarnwell.exe per control version, through each background
// feature; after every step a screenshot of the whole screen and the text of every box the
// step produced. Usage: tarnwell_tour <output folder> <tarnwell.exe>   (Unix paths)
// It writes <folder>/steps.tsv: version, step, title, screenshot, window rectangle, boxes.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/driver.h"
#include "common/test_files.h"
#include "res/resource.h"

namespace {

using e2e::Program;

// pszName becomes the first column of steps.tsv and the start of the screenshot names, so it has
// to be fit for a file name. pszOption is the one argument the program is started with.
struct Version {
    const wchar_t* pszName;
    const wchar_t* pszOption;
};

// Run in this order, each in a process of its own, so no setting made in one run carries into the
// next.
const Version c_rgVersions[] = {
    {L"manifest", L"/manifest:on"},
    {L"no-manifest", L"/manifest:off"},
};

// One dialog entry: a control and what to put in it (text, or a check box state).
struct Entry {
    int id;
    // The text is only pointed to, so the string behind it has to outlive the step.
    const wchar_t* pszText;  // null: a check box, checked
};

// What RunVersion does for one row of steps.tsv. With pszDialog set, boxes are collected only
// after the dialog's OK; without it, after each command.
struct Step {
    const wchar_t* pszTitle;
    std::vector<UINT> commands;     // posted in order; a dialog command is answered below
    const wchar_t* pszDialog;       // caption of the dialog the last command opens, or null
    std::vector<Entry> entries;
    bool fClickColumn = false;      // click the header of column 1 (details view)
};

// Both paths must be set before TourSteps runs and stay unchanged after it, because the dialog
// entries keep c_str() pointers into them.
std::wstring g_bitmapPath;   // written by the tour, Windows path
std::wstring g_watermarkPath;

// The steps run in one process and build on each other: a Get reports what the step before it set,
// and a colour stays until its Clear. Moving a step can therefore change the answers and pictures
// of later ones.
std::vector<Step> TourSteps()
{
    // The position gives the step number, so a new row renumbers the screenshots after it. A Get
    // that follows a dialog is a row of its own, since RunVersion posts all the commands of a row
    // before it fills in the dialog.
    return {
        {L"Start: icon view, text background CLR_NONE", {}, nullptr, {}},
        {L"View, Details", {IDM_VIEW_DETAILS}, nullptr, {}},
        {L"View, Small Icons", {IDM_VIEW_SMALLICONS}, nullptr, {}},
        {L"View, List", {IDM_VIEW_LIST}, nullptr, {}},
        {L"View, Tile", {IDM_VIEW_TILE}, nullptr, {}},
        {L"View, Icons", {IDM_VIEW_ICONS}, nullptr, {}},
        {L"Styles, Report", {IDM_STYLE_REPORT}, nullptr, {}},
        {L"Styles, Small Icons", {IDM_STYLE_SMALLICONS}, nullptr, {}},
        {L"Styles, List", {IDM_STYLE_LIST}, nullptr, {}},
        {L"Styles, Icons", {IDM_STYLE_ICONS}, nullptr, {}},
        {L"Background colour 255,224,160, then Get", {IDM_BKCOLOR_SET}, L"Set Background Colour",
         {{IDC_RED, L"255"}, {IDC_GREEN, L"224"}, {IDC_BLUE, L"160"}}},
        {L"(Get)", {IDM_BKCOLOR_GET}, nullptr, {}},
        {L"Background colour Clear, then Get", {IDM_BKCOLOR_CLEAR, IDM_BKCOLOR_GET}, nullptr, {}},
        {L"Window, Redraw: the backdrop shows where the control paints no background", {IDM_WINDOW_REDRAW}, nullptr,
         {}},
        {L"Bitmap image, plain", {IDM_BITMAP_SET}, L"Set Background Image From Bitmap Handle",
         {{IDC_IMAGE, g_bitmapPath.c_str()}, {IDC_XOFFSET, L"0"}, {IDC_YOFFSET, L"0"}}},
        {L"(Image, Get)", {IDM_IMAGE_GET}, nullptr, {}},
        {L"Bitmap image, tiled", {IDM_BITMAP_SET}, L"Set Background Image From Bitmap Handle",
         {{IDC_IMAGE, g_bitmapPath.c_str()}, {IDC_TILE, nullptr}, {IDC_XOFFSET, L"0"}, {IDC_YOFFSET, L"0"}}},
        {L"Bitmap image, tiled with offset 30,40", {IDM_BITMAP_SET}, L"Set Background Image From Bitmap Handle",
         {{IDC_IMAGE, g_bitmapPath.c_str()}, {IDC_TILE, nullptr}, {IDC_TILEOFFSET, nullptr}, {IDC_XOFFSET, L"30"},
          {IDC_YOFFSET, L"40"}}},
        {L"Bitmap image, Null", {IDM_BITMAP_NULL}, nullptr, {}},
        {L"Image, Clear", {IDM_IMAGE_CLEAR}, nullptr, {}},
        {L"URL image", {IDM_URL_SET}, L"Set Background Image From URL",
         {{IDC_IMAGE, L"http://localhost/tarnwell-tour.png"}, {IDC_XOFFSET, L"0"}, {IDC_YOFFSET, L"0"}}},
        {L"URL image, Null", {IDM_URL_NULL}, nullptr, {}},
        {L"Watermark, alpha-blended", {IDM_WATERMARK_SET}, L"Set Watermark",
         {{IDC_IMAGE, g_watermarkPath.c_str()}, {IDC_ALPHABLEND, nullptr}}},
        {L"(Watermark, Get)", {IDM_WATERMARK_GET}, nullptr, {}},
        {L"Watermark, Clear", {IDM_WATERMARK_CLEAR}, nullptr, {}},
        {L"Transparent background on", {IDM_TRANSPARENT_SET}, nullptr, {}},
        {L"Transparent background off", {IDM_TRANSPARENT_CLEAR}, nullptr, {}},
        {L"Details view, click column 1, Get Selected", {IDM_VIEW_DETAILS}, nullptr, {}, true},
        {L"Column colour 0,128,255, then Get", {IDM_SORTCOLOR_SET}, L"Set Background Colour",
         {{IDC_RED, L"0"}, {IDC_GREEN, L"128"}, {IDC_BLUE, L"255"}}},
        {L"(Column, Colour, Get)", {IDM_SORTCOLOR_GET}, nullptr, {}},
        {L"Column colour Clear, then Get", {IDM_SORTCOLOR_CLEAR, IDM_SORTCOLOR_GET}, nullptr, {}},
    };
}

// A picture that shows position, tiling and offsets at a glance: a checker with a red corner.
bool WriteTourBitmap(const std::wstring& path, int cx, int cy, bool fCorner)
{
    return WriteFileBytes(path, BitmapFileBytes(cx, cy, 24, [fCorner](int x, int y) {
        // Tested before the checker, so the red takes the place of the whole first square.
        if (fCorner && x < 16 && y < 16)
            return RGB(255, 0, 0);
        // Squares of 16 pixels. At (20, 5) the sum is 1 + 0, odd, so light; at (20, 20) it is 1 +
        // 1, even, so blue.
        return ((x / 16) + (y / 16)) % 2 == 0 ? RGB(40, 90, 160) : RGB(230, 230, 240);
    }));
}

// Reads and answers every box that shows within a short while; texts in order.
void CollectBoxes(const Program& program, std::vector<std::wstring>* pTexts)
{
    for (;;) {
        // The first box gets the longer wait, as the command may still be at work. Emptiness is
        // that of the step's whole list: once an earlier command of the step has brought a box,
        // later calls start with the short wait as well.
        HWND hwndBox = program.WaitForMessageBox(pTexts->empty() ? 700 : 300);
        if (!hwndBox)
            return;
        // Read before the click, because the box and its text are gone afterwards.
        const e2e::MessageBoxInfo box = e2e::ReadMessageBox(hwndBox);
        pTexts->push_back(std::wstring(L"[") + e2e::Widen(e2e::IconName(box.icon)) + L"] " + box.text);
        e2e::ClickButton(hwndBox, IDOK);
        // Without this wait the next turn could find the same box again and record it twice.
        program.WaitForWindowGone(hwndBox, 3000);
    }
}

// Stops at the first control that cannot be set. The caller then counts a failure and does not
// press OK.
bool FillDialog(HWND hwndDialog, const std::vector<Entry>& entries)
{
    for (const Entry& entry : entries) {
        const bool fOk = entry.pszText ? e2e::SetControlText(hwndDialog, entry.id, entry.pszText)
                                       : e2e::SetCheck(hwndDialog, entry.id, true);
        if (!fOk)
            return false;
    }
    return true;
}

// The header's items sit at the top of the list view in details view; a click there is the
// user's column click.
bool ClickColumnHeader(HWND hwndMain, int iColumn)
{
    // The header is a child of the list view, which is a child of the main window, so the search
    // goes down in two steps.
    HWND hwndListView = FindWindowExW(hwndMain, nullptr, L"SysListView32", nullptr);
    HWND hwndHeader = hwndListView ? FindWindowExW(hwndListView, nullptr, L"SysHeader32", nullptr) : nullptr;
    if (!hwndHeader)
        return false;
    // Client coordinates of the header, taking columns as 100 pixels wide: column 1 covers 100 to
    // 199, and x = 140 falls inside it, clear of the dividers.
    const LPARAM lPos = MAKELPARAM(iColumn * 100 + 40, 8);
    // Posted, not sent: success means only that the messages are queued, so the caller has to wait
    // before it asks for the result of the click.
    return PostMessageW(hwndHeader, WM_LBUTTONDOWN, MK_LBUTTON, lPos) && PostMessageW(hwndHeader, WM_LBUTTONUP, 0, lPos);
}

// Tabs and line breaks separate the fields and rows of steps.tsv, so they may not appear inside a
// field. The backslash is doubled to keep the text reversible: otherwise the path C:\new would
// read back as a line break after "C:".
std::wstring Escape(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t ch : text) {
        if (ch == L'\n')
            out += L"\\n";
        else if (ch == L'\t')
            out += L"\\t";
        else if (ch == L'\\')
            out += L"\\\\";
        else
            out += ch;
    }
    return out;
}

// Returns the number of failures. A program that does not start or shows no main window counts as
// one and writes no rows; a failed dialog is counted and the remaining steps still run.
int RunVersion(const Version& version, const std::wstring& exe, const std::wstring& outDir, FILE* pTsv)
{
    Program program;
    std::string error;
    if (!program.Start(exe, {version.pszOption}, &error)) {
        std::fprintf(stderr, "tour: %s\n", error.c_str());
        return 1;
    }
    HWND hwndMain = program.WaitForMainWindow();
    if (!hwndMain) {
        std::fprintf(stderr, "tour: no main window for %ls\n", version.pszName);
        // The process did start, so it is ended here rather than left running beside the next
        // version.
        program.Kill();
        return 1;
    }
    int nStep = 0;
    int cFailures = 0;
    for (const Step& step : TourSteps()) {
        ++nStep;
        std::vector<std::wstring> boxes;
        // Without a dialog, the boxes of one command are answered before the next is posted, which
        // keeps the texts in command order.
        for (UINT id : step.commands) {
            program.PostCommand(id);
            if (!step.pszDialog)
                CollectBoxes(program, &boxes);
        }
        if (step.pszDialog) {
            HWND hwndDialog = program.WaitForDialog(step.pszDialog);
            if (!hwndDialog || !FillDialog(hwndDialog, step.entries)) {
                std::fprintf(stderr, "tour: step %d: dialog %ls not driven\n", nStep, step.pszDialog);
                ++cFailures;
            } else {
                // Boxes that OK brings up are answered before the wait for the dialog to close,
                // since an open box can keep the dialog from closing.
                e2e::ClickButton(hwndDialog, IDOK);
                CollectBoxes(program, &boxes);
                if (!program.WaitForWindowGone(hwndDialog, 3000)) {
                    std::fprintf(stderr, "tour: step %d: dialog stayed open\n", nStep);
                    // Cancel gets the dialog out of the way of the next step's commands.
                    e2e::ClickButton(hwndDialog, IDCANCEL);
                    ++cFailures;
                }
            }
        }
        if (step.fClickColumn) {
            // The switch to details view was only posted; the header has to be in place before the
            // click.
            program.WaitForIdle();
            ClickColumnHeader(hwndMain, 1);
            // The query must come after the click has been handled, or it would report the column
            // selected before.
            program.WaitForIdle();
            program.PostCommand(IDM_COLUMN_GETSELECTED);
            CollectBoxes(program, &boxes);
        }
        // Lets the window finish its work before the picture is taken.
        program.WaitForIdle(300);
        wchar_t szShot[64];
        // For example manifest-01.bmp; two digits keep the files in step order when sorted by
        // name.
        swprintf(szShot, 64, L"%ls-%02d.bmp", version.pszName, nStep);
        e2e::SaveScreenshot(outDir + L"\\" + szShot);
        RECT rc = {};
        GetWindowRect(hwndMain, &rc);
        std::wstring boxText;
        for (const std::wstring& box : boxes)
            boxText += (boxText.empty() ? L"" : L"\t") + Escape(box);
        // The rectangle is left, top, width, height. The boxes come last because they are joined
        // by tabs: a row has as many extra columns as the step had further boxes, and an empty
        // last field when it had none.
        std::fprintf(pTsv, "%ls\t%d\t%s\t%ls\t%ld,%ld,%ld,%ld\t%s\n", version.pszName, nStep,
                     e2e::Narrow(Escape(step.pszTitle)).c_str(), szShot, rc.left, rc.top, rc.right - rc.left,
                     rc.bottom - rc.top, e2e::Narrow(boxText).c_str());
        // Rows already finished stay in the file even if the tour itself is stopped later.
        std::fflush(pTsv);
    }
    program.CloseMainWindow();
    DWORD dwExitCode = 0;
    // A program that does not close in time, or closes with a code other than 0, is one more
    // failure.
    if (!program.WaitForExit(e2e::c_msExitTimeout, &dwExitCode) || dwExitCode != 0) {
        std::fprintf(stderr, "tour: %ls ended with %lu\n", version.pszName, dwExitCode);
        ++cFailures;
    }
    return cFailures;
}

}  // namespace

// Exit code 2 stands for wrong usage, 1 for a failure in setup or in a step, 0 for a complete
// tour.
int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnwell_tour <output folder> <tarnwell.exe>\n");
        return 2;
    }
    const std::wstring outDir = e2e::WindowsPathFromUnix(argv[1]);
    const std::wstring exe = e2e::WindowsPathFromUnix(argv[2]);
    // Set before the first RunVersion, which builds the steps from these paths.
    g_bitmapPath = outDir + L"\\tour-image.bmp";
    g_watermarkPath = outDir + L"\\tour-watermark.bmp";
    // 96 x 64 gives six by four squares, with the red corner; the watermark has four by four and
    // no corner, so the two can be told apart in a screenshot.
    if (!WriteTourBitmap(g_bitmapPath, 96, 64, true) || !WriteTourBitmap(g_watermarkPath, 64, 64, false)) {
        std::fprintf(stderr, "tour: cannot write the bitmaps into %ls\n", outDir.c_str());
        return 1;
    }
    // Binary mode, so that rows end in a bare line feed.
    FILE* pTsv = _wfopen((outDir + L"\\steps.tsv").c_str(), L"wb");
    if (!pTsv)
        return 1;
    int cFailures = 0;
    // A failed version does not keep the next from running; the failures are summed for the exit
    // code.
    for (const Version& version : c_rgVersions)
        cFailures += RunVersion(version, exe, outDir, pTsv);
    fclose(pTsv);
    return cFailures == 0 ? 0 : 1;
}

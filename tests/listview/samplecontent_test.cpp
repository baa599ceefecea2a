/*
 * Runs AddSampleContent on a real list view, over window messages and over IListView calls, and
 * checks what it leaves in the control and which steps it took. A SampleFixture builds the wrapper
 * for one road; a ScopedImageListSeam then diverts image-list creation, icon adding and
 * destruction to ImageListSeam, whose static counters and handle lists are cleared for each seam.
 * The fixture turns the recorded messages or interface calls into slot numbers, so one expected
 * sequence serves both roads. The failure test cuts that sequence short at a chosen step and
 * checks who destroys the lists. The last test needs no wrapper: it reads the icon resources as
 * raw bytes and as loaded icons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "listview/comctl.h"
#include "listview_doubles.h"
#include "res/resource.h"
#include "support/seam.h"

namespace {

// The real image-list functions, counted, with one call made to fail on demand.
struct ImageListSeam {
    // Counts lists really made, while s_cCreateCalls also counts the call made to fail. All state
    // is static because the replacements are plain function pointers with no context argument.
    static int s_cCreated;
    static int s_iFailCreate;   // 1-based; 0: none
    static int s_iFailReplace;  // 1-based; 0: none
    static int s_cCreateCalls;
    static int s_cReplaceCalls;
    static std::vector<HIMAGELIST> s_created;
    static std::vector<HIMAGELIST> s_destroyed;
    static std::vector<std::vector<int>> s_createArguments;  // cx, cy, flags, initial count, growth

    static HIMAGELIST WINAPI Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
    {
        // Recorded before the failure check, so a call made to fail leaves its arguments too. The
        // cast is needed because braces reject narrowing from UINT to int.
        s_createArguments.push_back({cx, cy, static_cast<int>(flags), cInitial, cGrow});
        // The counter is raised before the comparison, so the first call is number 1 and a setting
        // of 0 never matches.
        if (++s_cCreateCalls == s_iFailCreate)
            return nullptr;
        // Goes through the pointers of Bind() and not through g_overrides, which holds this very
        // function while the seam is up.
        HIMAGELIST himl = ComCtl32::Bind()->pfnImageList_Create(cx, cy, flags, cInitial, cGrow);
        if (himl) {
            ++s_cCreated;
            s_created.push_back(himl);
        }
        return himl;
    }
    static int WINAPI ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
    {
        // One counter runs across both lists. The icons go in small, large, small, large, so call
        // 1 is the first small icon, call 2 the first large one and call 6 the last large one. A
        // result of -1 is how ImageList_ReplaceIcon reports failure.
        if (++s_cReplaceCalls == s_iFailReplace)
            return -1;
        return ComCtl32::Bind()->pfnImageList_ReplaceIcon(himl, i, hicon);
    }
    static BOOL WINAPI Destroy(HIMAGELIST himl)
    {
        // The handle is kept as a value to compare, not to use again. Only destruction through the
        // override is seen here; lists the control destroys by itself do not appear.
        s_destroyed.push_back(himl);
        return ComCtl32::Bind()->pfnImageList_Destroy(himl);
    }
    // Clears the records as well as setting the calls to fail, so it must run before
    // AddSampleContent and not between that call and the checks.
    static void Reset(int iFailCreate, int iFailReplace)
    {
        s_cCreated = s_cCreateCalls = s_cReplaceCalls = 0;
        s_iFailCreate = iFailCreate;
        s_iFailReplace = iFailReplace;
        s_created.clear();
        s_destroyed.clear();
        s_createArguments.clear();
    }
};
int ImageListSeam::s_cCreated;
int ImageListSeam::s_iFailCreate;
int ImageListSeam::s_iFailReplace;
int ImageListSeam::s_cCreateCalls;
int ImageListSeam::s_cReplaceCalls;
std::vector<HIMAGELIST> ImageListSeam::s_created;
std::vector<HIMAGELIST> ImageListSeam::s_destroyed;
std::vector<std::vector<int>> ImageListSeam::s_createArguments;

class ScopedImageListSeam {
public:
    // The tests declare the seam after the fixture, so it is destroyed first and the wrapper goes
    // away after it.
    ScopedImageListSeam()
        : m_create(ComCtl32::g_overrides.pfnImageList_Create, &ImageListSeam::Create),
          m_replace(ComCtl32::g_overrides.pfnImageList_ReplaceIcon, &ImageListSeam::ReplaceIcon),
          m_destroy(ComCtl32::g_overrides.pfnImageList_Destroy, &ImageListSeam::Destroy)
    {
        ImageListSeam::Reset(0, 0);
    }

private:
    ScopedSeam<HIMAGELIST (WINAPI *)(int, int, UINT, int, int)> m_create;
    ScopedSeam<int (WINAPI *)(HIMAGELIST, int, HICON)> m_replace;
    ScopedSeam<BOOL (WINAPI *)(HIMAGELIST)> m_destroy;
};

// An LVM_GETIMAGELIST right after the LVM_SETIMAGELIST of the same type.
bool IsImageListCheck(const LoggedCall& call, const std::vector<LoggedCall>& before)
{
    // Here before holds the calls kept so far, not the whole log. A check is not added to it, so
    // its last entry is still the LVM_SETIMAGELIST. In both messages wParam is the list type, so a
    // query for the other type counts as a step of its own.
    return call.uCode == LVM_GETIMAGELIST && !before.empty() && before.back().uCode == LVM_SETIMAGELIST &&
           before.back().wParam == call.wParam;
}

// A wrapper on the road asked for; the tests' IListView is held on both roads.
struct SampleFixture {
    explicit SampleFixture(BOOL fMessages)
    {
        // Options is global. The road must be set before CreateWrapper runs, and the defaults are
        // put back afterwards so that the choice does not leak into later tests.
        Options = CommandLineOptions();
        Options.messages = fMessages;
        // The double and the spy point at each other, and both links must stand before
        // CreateWrapper is handed the spy.
        listView.m_pSpy = &spy;
        spy.m_pListView = &listView;
        pWrapper.reset(CreateWrapper(parent, &spy));
        Options = CommandLineOptions();
    }
    ~SampleFixture()
    {
        // The members would be destroyed only after this body, too late for the count. Releasing
        // the wrapper by hand first lets the check show that it gave back each reference it took,
        // leaving the one the double starts with.
        pWrapper.reset();
        EXPECT_EQ(listView.m_cRef, 1u);
    }
    // The messages the control saw, split: on the message road each LVM_SETIMAGELIST is
    // followed by the LVM_GETIMAGELIST that tells whether the control took the list; that check
    // is counted apart, not as a step.
    struct SplitLog {
        std::vector<LoggedCall> calls;
        std::vector<WPARAM> checkedTypes;  // the image-list types checked, in order
    };
    SplitLog SplitMessageLog() const
    {
        SplitLog log;
        for (const LoggedCall& call : spy.m_log) {
            if (IsImageListCheck(call, log.calls))
                log.checkedTypes.push_back(call.wParam);
            else
                log.calls.push_back(call);
        }
        return log;
    }
    // The dual-road calls of AddSampleContent as the road saw them.
    std::vector<LoggedCall> Calls() const
    {
        // The double records the interface road; on the message road the spy's log is used,
        // without the image-list checks.
        if (!pWrapper->m_fUseMessages)
            return listView.m_calls;
        return SplitMessageLog().calls;
    }
    std::vector<WPARAM> ImageListChecks() const { return SplitMessageLog().checkedTypes; }
    // As slot numbers.
    std::vector<UINT> Steps() const
    {
        if (!pWrapper->m_fUseMessages)
            return listView.Slots();
        // Message codes are translated to the slot numbers of the matching IListView methods. An
        // unexpected message keeps its own code, which equals none of the expected slots, so it
        // shows up as a mismatch rather than being dropped.
        std::vector<UINT> steps;
        for (const LoggedCall& call : Calls()) {
            switch (call.uCode) {
            case LVM_SETIMAGELIST: steps.push_back(6); break;
            case LVM_INSERTCOLUMNW: steps.push_back(66); break;
            case LVM_INSERTITEMW: steps.push_back(31); break;
            case LVM_SETITEMW: steps.push_back(18); break;
            default: steps.push_back(call.uCode); break;
            }
        }
        return steps;
    }

    // Declaration order matters: pWrapper comes last, so it is built after the window, the spy and
    // the double, and would be destroyed before them.
    CTestParent parent;
    CControlSpy spy;
    CTestListView listView;
    std::unique_ptr<CListViewWrapper> pWrapper;
};

// Both lists complete before either is attached, small first; all columns before the rows;
// each row inserted and completed before the next.
const std::vector<UINT> c_sampleSteps = {6, 6, 66, 66, 66, 31, 18, 18, 31, 18, 18, 31, 18, 18};

// The row travels in wParam and the column in iSubItem; this message needs no mask. The buffer
// starts zeroed, so a call that writes nothing gives an empty string, which differs from each
// expected text.
std::wstring ItemText(HWND hwnd, int iItem, int iSubItem)
{
    WCHAR szText[64] = {};
    LVITEMW item = {};
    item.iSubItem = iSubItem;
    item.pszText = szText;
    item.cchTextMax = ARRAYSIZE(szText);
    SendMessageW(hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&item));
    return szText;
}

// Needs comctl32.dll to be loaded already, since GetModuleHandleW neither loads it nor adds a
// reference. The result is null if the export is not found, so callers check it. The step through
// void* avoids compiler warnings about casts between unlike function types.
template <typename T>
T ComCtlFunction(const char* pszName)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), pszName)));
}

TEST(SampleContent, FillsTheControlOnBothRoads)
{
    // S_FALSE is a success: every list is taken, no step fails.
    const struct {
        BOOL fMessages;
        HRESULT hrSuccess;
    } rgRoads[] = {{TRUE, S_OK}, {FALSE, S_OK}, {FALSE, S_FALSE}};
    for (const auto& road : rgRoads) {
        SCOPED_TRACE(testing::Message() << "messages " << road.fMessages << ", success " << road.hrSuccess);
        SampleFixture fixture(road.fMessages);
        // Stops here if the wrapper took the other road, since the steps would then be read from
        // the wrong record.
        ASSERT_EQ(fixture.pWrapper->m_fUseMessages, road.fMessages);
        fixture.listView.m_hrSuccess = road.hrSuccess;
        ScopedImageListSeam seam;
        ASSERT_TRUE(fixture.pWrapper->AddSampleContent());
        EXPECT_EQ(fixture.Steps(), c_sampleSteps);
        // The small list is checked before the large one, in the order they are attached. On the
        // interface road no such message pair may appear.
        EXPECT_EQ(fixture.ImageListChecks(),
                  road.fMessages ? (std::vector<WPARAM>{LVSIL_SMALL, LVSIL_NORMAL}) : std::vector<WPARAM>{});
        // Indexes 0 and 1 are the image lists, 2 to 4 the columns and 5 to 13 the rows, three
        // calls per row.
        const std::vector<LoggedCall> calls = fixture.Calls();
        // 16 x 16 and 32 x 32, plain colour without a mask, room for the three icons, no growth.
        EXPECT_EQ(ImageListSeam::s_createArguments, (std::vector<std::vector<int>>{{16, 16, 0, 3, 0}, {32, 32, 0, 3, 0}}));
        ASSERT_EQ(ImageListSeam::s_created.size(), 2u);
        EXPECT_EQ(calls[0].wParam, static_cast<WPARAM>(LVSIL_SMALL));
        EXPECT_EQ(calls[0].lParam, reinterpret_cast<LPARAM>(ImageListSeam::s_created[0]));
        EXPECT_EQ(calls[1].wParam, static_cast<WPARAM>(LVSIL_NORMAL));
        EXPECT_EQ(calls[1].lParam, reinterpret_cast<LPARAM>(ImageListSeam::s_created[1]));
        // Row r, sub-items 0 to 2 in order, each call carrying the row's image.
        for (size_t i = 5; i < calls.size(); ++i) {
            // For i = 9, (9 - 5) / 3 is row 1 and (9 - 5) % 3 is sub-item 1, the breed of the
            // second row. The first call of a row inserts it, the next two set its sub-items.
            const LVITEMW& item = calls[i].item;
            EXPECT_EQ(item.mask, static_cast<UINT>(LVIF_TEXT | LVIF_IMAGE)) << i;
            EXPECT_EQ(item.iItem, static_cast<int>(i - 5) / 3) << i;
            EXPECT_EQ(item.iSubItem, static_cast<int>(i - 5) % 3) << i;
            EXPECT_EQ(item.iImage, item.iItem) << i;
        }
        // Once attached, the lists belong to the control, so the wrapper must not have destroyed
        // either.
        EXPECT_TRUE(ImageListSeam::s_destroyed.empty());

        // From here on the control itself is asked, which proves that the calls took effect and
        // were not just recorded.
        HWND hwnd = fixture.pWrapper->m_hwnd;
        EXPECT_EQ(ColumnCount(hwnd), 3);
        const LPCWSTR rgpszTitles[] = {L"Kind", L"Breed", L"Price"};
        for (int iColumn = 0; iColumn < 3; ++iColumn) {
            WCHAR szTitle[16] = {};
            LVCOLUMNW column = {};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.pszText = szTitle;
            column.cchTextMax = ARRAYSIZE(szTitle);
            ASSERT_TRUE(SendMessageW(hwnd, LVM_GETCOLUMNW, static_cast<WPARAM>(iColumn), reinterpret_cast<LPARAM>(&column)));
            EXPECT_EQ(column.cx, 100);
            EXPECT_STREQ(szTitle, rgpszTitles[iColumn]);
        }
        const LPCWSTR rgpszTexts[3][3] = {
            {L"Dog", L"Poodle", L"$300.00"},
            {L"Cat", L"Siamese", L"$100.00"},
            {L"Fish", L"Angel Fish", L"$10.00"},
        };
        ASSERT_EQ(SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0), 3);
        for (int iItem = 0; iItem < 3; ++iItem) {
            for (int iSubItem = 0; iSubItem < 3; ++iSubItem)
                EXPECT_EQ(ItemText(hwnd, iItem, iSubItem), rgpszTexts[iItem][iSubItem]);
            LVITEMW item = {};
            item.mask = LVIF_IMAGE;
            item.iItem = iItem;
            ASSERT_TRUE(SendMessageW(hwnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            EXPECT_EQ(item.iImage, iItem);
        }

        // Fetched straight from the DLL, as these queries are not among the three functions the
        // seam replaces.
        auto pfnGetImageCount = ComCtlFunction<int (WINAPI *)(HIMAGELIST)>("ImageList_GetImageCount");
        auto pfnGetIconSize = ComCtlFunction<BOOL (WINAPI *)(HIMAGELIST, int*, int*)>("ImageList_GetIconSize");
        auto pfnGetFlags = ComCtlFunction<UINT (WINAPI *)(HIMAGELIST)>("ImageList_GetFlags");
        ASSERT_TRUE(pfnGetImageCount && pfnGetIconSize && pfnGetFlags);
        const struct {
            int iList;
            HIMAGELIST himl;
            int cx;
        } rgLists[] = {{LVSIL_SMALL, ImageListSeam::s_created[0], 16}, {LVSIL_NORMAL, ImageListSeam::s_created[1], 32}};
        for (const auto& list : rgLists) {
            HIMAGELIST himl = reinterpret_cast<HIMAGELIST>(SendMessageW(hwnd, LVM_GETIMAGELIST, list.iList, 0));
            EXPECT_EQ(himl, list.himl);
            EXPECT_EQ(pfnGetImageCount(himl), 3);
            int cx = 0, cy = 0;
            EXPECT_TRUE(pfnGetIconSize(himl, &cx, &cy));
            EXPECT_EQ(cx, list.cx);
            EXPECT_EQ(cy, list.cx);
            // Wine reports plain ILC_COLOR as its default depth, ILC_COLOR4; what counts is no mask.
            EXPECT_EQ(pfnGetFlags(himl) & ILC_MASK, 0u);
        }
    }
}

// A failure at each step ends the operation there with FALSE; lists not yet attached are
// destroyed, attached ones stay with the control. A list the control refuses is destroyed at
// once, and the content goes on without it.
TEST(SampleContent, EachFailingStepStopsWithoutLeaks)
{
    // A row sets an image-list failure or a dual-road failure, not both. Trace "first breed": slot
    // 18 fails on its first call, after two lists, three columns and one insert, so cSteps is 7.
    // The icon rows expect two created lists even when the first icon fails, because both lists
    // are made before an icon is added. The refused rows expect all 14 steps, since the content
    // goes on.
    const struct {
        const char* pszName;
        int iFailCreate;
        int iFailReplace;
        UINT uSlot;      // dual-road step that fails: slot number, 0 for none
        int iFailAt;     // its n-th call
        size_t cSteps;   // dual-road steps taken, the failing one included
        int cCreated;
        int iRefused;    // the list the control did not take: 1 small, 2 large, 0 none
    } rgCases[] = {
        {"small list", 1, 0, 0, 0, 0, 0, 0},
        {"large list", 2, 0, 0, 0, 0, 1, 0},
        {"first small icon", 0, 1, 0, 0, 0, 2, 0},
        {"first large icon", 0, 2, 0, 0, 0, 2, 0},
        {"last large icon", 0, 6, 0, 0, 0, 2, 0},
        {"small list refused", 0, 0, 6, 1, 14, 2, 1},
        {"large list refused", 0, 0, 6, 2, 14, 2, 2},
        {"first column", 0, 0, 66, 1, 3, 2, 0},
        {"last column", 0, 0, 66, 3, 5, 2, 0},
        {"first item", 0, 0, 31, 1, 6, 2, 0},
        {"last item", 0, 0, 31, 3, 12, 2, 0},
        {"first breed", 0, 0, 18, 1, 7, 2, 0},
        {"first price", 0, 0, 18, 2, 8, 2, 0},
        {"last price", 0, 0, 18, 6, 14, 2, 0},
    };
    for (BOOL fMessages : {TRUE, FALSE}) {
        for (const auto& c : rgCases) {
            SCOPED_TRACE(testing::Message() << c.pszName << ", messages " << fMessages);
            SampleFixture fixture(fMessages);
            ScopedImageListSeam seam;
            // The seam's constructor has just reset everything with no failure; this sets the one
            // of the current case.
            ImageListSeam::Reset(c.iFailCreate, c.iFailReplace);
            if (c.uSlot != 0 && fMessages) {
                // Each message reports failure in its own way. LVM_SETIMAGELIST returns the
                // previous list, so 0 also comes back from a first attach that worked; that is why
                // the message road asks the control afterwards.
                const struct {
                    UINT uSlot;
                    UINT uMessage;
                    LRESULT lFailure;
                } rgMessages[] = {{6, LVM_SETIMAGELIST, 0},
                                  {18, LVM_SETITEMW, FALSE},
                                  {31, LVM_INSERTITEMW, -1},
                                  {66, LVM_INSERTCOLUMNW, -1}};
                for (const auto& m : rgMessages) {
                    if (m.uSlot == c.uSlot) {
                        fixture.spy.m_uFailMessage = m.uMessage;
                        fixture.spy.m_lFailResult = m.lFailure;
                    }
                }
                fixture.spy.m_iFailAt = c.iFailAt;
            } else if (c.uSlot != 0) {
                // The double already counts by slot number, so this road needs no translation.
                fixture.listView.m_uFailSlot = c.uSlot;
                fixture.listView.m_iFailAt = c.iFailAt;
            }

            // Only a refused list still ends in success. The comparison is with exactly 1 or 0,
            // not with zero or nonzero.
            EXPECT_EQ(fixture.pWrapper->AddSampleContent(), c.iRefused != 0);
            // The expected steps are a prefix of the full sequence, the failing call included, and
            // empty when cSteps is 0.
            const std::vector<UINT> expected(c_sampleSteps.begin(), c_sampleSteps.begin() + static_cast<ptrdiff_t>(c.cSteps));
            EXPECT_EQ(fixture.Steps(), expected);
            EXPECT_EQ(ImageListSeam::s_cCreated, c.cCreated);
            HWND hwnd = fixture.pWrapper->m_hwnd;
            // No step taken means the failure came while the lists were being built, so both were
            // still the wrapper's to destroy.
            if (c.cSteps == 0) {
                // Each created list destroyed once, the later one first.
                EXPECT_EQ(ImageListSeam::s_destroyed,
                          std::vector<HIMAGELIST>(ImageListSeam::s_created.rbegin(), ImageListSeam::s_created.rend()));
                EXPECT_EQ(SendMessageW(hwnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
                // Fewer than two lists may exist here, and the loop below indexes both.
                continue;
            }
            // Attached: the control destroys them with itself. Refused: ours, destroyed.
            const int rgTypes[] = {LVSIL_SMALL, LVSIL_NORMAL};
            std::vector<HIMAGELIST> destroyed;
            // Counts from 1 to match iRefused, hence the index iList - 1. The fixture is still
            // alive, so attached lists can be queried and only a refused one is expected among
            // those destroyed.
            for (int iList = 1; iList <= 2; ++iList) {
                HIMAGELIST himl = ImageListSeam::s_created[iList - 1];
                const bool fRefused = iList == c.iRefused;
                if (fRefused)
                    destroyed.push_back(himl);
                EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(hwnd, LVM_GETIMAGELIST, rgTypes[iList - 1], 0)),
                          fRefused ? nullptr : himl) << iList;
            }
            EXPECT_EQ(ImageListSeam::s_destroyed, destroyed);
        }
    }
}

#pragma pack(push, 2)
// The layout of an RT_GROUP_ICON resource: this 6-byte header, then one entry per image.
struct GroupIconDir {
    WORD idReserved;
    WORD idType;
    WORD idCount;
};
// With 2-byte packing an entry takes 14 bytes. Default alignment would pad it to 16 because of the
// DWORD, and the size check in the test would fail.
struct GroupIconEntry {
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    // The id of the RT_ICON resource that holds the image's bits, not an offset as in an .ico
    // file.
    WORD nId;
};
#pragma pack(pop)

// Returns null, with *pcb untouched, if the resource is not found. The bytes belong to the loaded
// module, are read-only and are not freed by the caller.
const BYTE* LockResourceBytes(LPCWSTR pszName, LPCWSTR pszType, DWORD* pcb)
{
    HRSRC hrsrc = FindResourceW(g_hInstance, pszName, pszType);
    if (!hrsrc)
        return nullptr;
    *pcb = SizeofResource(g_hInstance, hrsrc);
    return static_cast<const BYTE*>(LockResource(LoadResource(g_hInstance, hrsrc)));
}

TEST(SampleContent, IconsAre32By32With16ColoursAndAMask)
{
    for (UINT id : {IDI_DOG, IDI_CAT, IDI_FISH}) {
        SCOPED_TRACE(id);
        DWORD cbGroup = 0;
        const BYTE* pGroup = LockResourceBytes(MAKEINTRESOURCEW(id), RT_GROUP_ICON, &cbGroup);
        ASSERT_NE(pGroup, nullptr);
        // 6 + 14 = 20 bytes, so the group has room for exactly one image.
        ASSERT_EQ(cbGroup, sizeof(GroupIconDir) + sizeof(GroupIconEntry));
        const GroupIconDir* pDir = reinterpret_cast<const GroupIconDir*>(pGroup);
        EXPECT_EQ(pDir->idReserved, 0);
        EXPECT_EQ(pDir->idType, 1);
        ASSERT_EQ(pDir->idCount, 1);
        const GroupIconEntry* pEntry = reinterpret_cast<const GroupIconEntry*>(pDir + 1);
        EXPECT_EQ(pEntry->bWidth, 32);
        EXPECT_EQ(pEntry->bHeight, 32);
        EXPECT_EQ(pEntry->bColorCount, 16);
        EXPECT_EQ(pEntry->wPlanes, 1);
        EXPECT_EQ(pEntry->wBitCount, 4);

        DWORD cbImage = 0;
        const BYTE* pImage = LockResourceBytes(MAKEINTRESOURCEW(pEntry->nId), RT_ICON, &cbImage);
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(cbImage, pEntry->dwBytesInRes);
        // An icon image starts directly with its header, with no file header before it. The parts
        // add up to 40 + 64 + 512 + 128 = 744 bytes; a 1-bit mask row of 32 pixels fills 4 bytes.
        const BITMAPINFOHEADER* pHeader = reinterpret_cast<const BITMAPINFOHEADER*>(pImage);
        EXPECT_EQ(pHeader->biWidth, 32);
        EXPECT_EQ(pHeader->biHeight, 64);  // the colour image and the mask
        EXPECT_EQ(pHeader->biBitCount, 4);
        // Header, 16 palette entries, 4-bit image, 1-bit mask.
        EXPECT_EQ(cbImage, 40u + 16 * 4 + 32 * 16 + 32 * 4);

        // LoadIconW gives a shared icon, which must not be destroyed.
        HICON hIcon = LoadIconW(g_hInstance, MAKEINTRESOURCEW(id));
        ASSERT_NE(hIcon, nullptr);
        ICONINFO info = {};
        // GetIconInfo makes new bitmaps for the caller, so both are deleted at the end of the
        // loop.
        ASSERT_TRUE(GetIconInfo(hIcon, &info));
        EXPECT_TRUE(info.fIcon);
        ASSERT_NE(info.hbmColor, nullptr);
        ASSERT_NE(info.hbmMask, nullptr);
        BITMAP bmColor = {}, bmMask = {};
        ASSERT_TRUE(GetObjectW(info.hbmColor, sizeof(bmColor), &bmColor));
        ASSERT_TRUE(GetObjectW(info.hbmMask, sizeof(bmMask), &bmMask));
        EXPECT_EQ(bmColor.bmWidth, 32);
        EXPECT_EQ(bmColor.bmHeight, 32);
        EXPECT_EQ(bmMask.bmWidth, 32);
        EXPECT_EQ(bmMask.bmHeight, 32);
        EXPECT_EQ(bmMask.bmBitsPixel, 1);

        // The loaded colour bitmap has the screen's depth, so the 4 bits show as its colours:
        // each pixel is one of the 16 standard palette colours.
        HDC hdc = CreateCompatibleDC(nullptr);
        // Asks for 32 bits per pixel, so each pixel fills one DWORD and no colour table is
        // returned. The positive height gives the rows bottom-up, which does not matter as each
        // pixel is judged alone.
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 32;
        bmi.bmiHeader.biHeight = 32;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        std::vector<DWORD> pixels(32 * 32);
        ASSERT_EQ(GetDIBits(hdc, info.hbmColor, 0, 32, pixels.data(), &bmi, DIB_RGB_COLORS), 32);
        // The palette follows the header, so biSize is the offset to it.
        const RGBQUAD* pPalette = reinterpret_cast<const RGBQUAD*>(pImage + pHeader->biSize);
        int cOffPalette = 0;
        for (DWORD pixel : pixels) {
            bool fFound = false;
            for (int i = 0; i < 16; ++i) {
                const RGBQUAD& q = pPalette[i];
                // The mask drops the unused top byte. A pixel is laid out as 0xRRGGBB, so a
                // palette entry of red 255, green 0, blue 0 must equal 0xFF0000.
                fFound = fFound || (pixel & 0xFFFFFF) == ((DWORD(q.rgbRed) << 16) | (DWORD(q.rgbGreen) << 8) | q.rgbBlue);
            }
            // Counted rather than checked one by one, so a wrong image gives one failure instead
            // of up to 1024.
            cOffPalette += fFound ? 0 : 1;
        }
        EXPECT_EQ(cOffPalette, 0);

        // The mask is set in the transparent margin and clear on the picture's square.
        HGDIOBJ hbmOld = SelectObject(hdc, info.hbmMask);
        // In the monochrome mask a set bit reads as white and a clear bit as black. Two opposite
        // corners of the image and two of the square are sampled.
        EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(hdc, 31, 31), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(hdc, 2, 2), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(hdc, 29, 29), RGB(0, 0, 0));
        // The mask must be out of the DC before it is deleted, as GDI does not delete a bitmap
        // that is still selected.
        SelectObject(hdc, hbmOld);
        DeleteDC(hdc);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

}  // namespace

// Runs in a process of its own (ISOLATED in CMakeLists.txt): nothing may have bound COMCTL32
// before, so that the first call here is the one that binds it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "listview/comctl.h"
#include "support/seam.h"

namespace {

int g_cLoads = 0;
HMODULE g_hLoaded = nullptr;
std::map<std::string, int> g_lookups;

HMODULE WINAPI CountLoad(LPCWSTR pszName)
{
    ++g_cLoads;
    g_hLoaded = LoadLibraryW(pszName);
    return g_hLoaded;
}

FARPROC WINAPI CountLookup(HMODULE hModule, LPCSTR pszName)
{
    EXPECT_EQ(g_hLoaded, hModule);
    ++g_lookups[pszName];
    return GetProcAddress(hModule, pszName);
}

TEST(ComCtl32Binding, LibraryLoadedAndEachFunctionLookedUpOncePerProcess)
{
    ScopedSeam<ComCtl32::Loader> seam(ComCtl32::g_loader, {CountLoad, CountLookup});
    const ComCtl32::Functions* pBound = nullptr;
    // Every function, more than once, each answering as the library does.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
        EXPECT_TRUE(ComCtl32::InitCommonControlsEx(&icc));
        HIMAGELIST himl = ComCtl32::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
        ASSERT_NE(nullptr, himl);
        EXPECT_EQ(0, ComCtl32::ImageList_ReplaceIcon(himl, -1, LoadIconW(nullptr, IDI_APPLICATION)));
        EXPECT_TRUE(ComCtl32::ImageList_Destroy(himl));
        const ComCtl32::Functions* pFunctions = ComCtl32::Bind();
        ASSERT_NE(nullptr, pFunctions);
        EXPECT_TRUE(!pBound || pBound == pFunctions);
        pBound = pFunctions;
    }
    EXPECT_EQ(1, g_cLoads);
    EXPECT_EQ(GetModuleHandleW(L"comctl32.dll"), g_hLoaded);
    const std::map<std::string, int> once = {
        {"InitCommonControlsEx", 1}, {"ImageList_Create", 1}, {"ImageList_ReplaceIcon", 1}, {"ImageList_Destroy", 1}};
    EXPECT_EQ(once, g_lookups);
}

}  // namespace

/*
 * Forwards four common-controls calls to COMCTL32.dll. Each wrapper tries its entry in g_overrides
 * first, then asks Bind for the table of library addresses, and returns the function's own failure
 * value when there is no table. Bind fills the table through g_loader, so a replaced loader has an
 * effect only until the first successful bind.
 */
#include "listview/comctl.h"

namespace ComCtl32 {

Functions g_overrides = {};
Loader g_loader = {LoadLibraryW, GetProcAddress};

namespace {

template <typename T>
bool Resolve(HMODULE hModule, const char* pszName, T* ppfn)
{
    *ppfn = reinterpret_cast<T>(reinterpret_cast<void*>(g_loader.pfnGetProcAddress(hModule, pszName)));
    return *ppfn != nullptr;
}

}  // namespace

const Functions* Bind()
{
    // Only success is remembered: after a failed load or lookup s_fBound stays false and the next
    // call tries again.
    static Functions s_functions = {};
    static bool s_fBound = false;
    if (s_fBound)
        return &s_functions;

    // The module handle is kept for the life of the process: nothing frees it.
    HMODULE hModule = g_loader.pfnLoadLibraryW(L"COMCTL32.dll");
    if (!hModule)
        return nullptr;
    // Filled in a local and copied once all four names are found, so a library that lacks one
    // never leaves a half-filled table behind.
    Functions functions;
    if (!Resolve(hModule, "InitCommonControlsEx", &functions.pfnInitCommonControlsEx) ||
        !Resolve(hModule, "ImageList_Create", &functions.pfnImageList_Create) ||
        !Resolve(hModule, "ImageList_ReplaceIcon", &functions.pfnImageList_ReplaceIcon) ||
        !Resolve(hModule, "ImageList_Destroy", &functions.pfnImageList_Destroy))
        return nullptr;
    s_functions = functions;
    s_fBound = true;
    return &s_functions;
}

// Without the library each call fails as the function itself reports failure.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    if (g_overrides.pfnInitCommonControlsEx)
        return g_overrides.pfnInitCommonControlsEx(picce);
    const Functions* pFunctions = Bind();
    return pFunctions ? pFunctions->pfnInitCommonControlsEx(picce) : FALSE;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    if (g_overrides.pfnImageList_Create)
        return g_overrides.pfnImageList_Create(cx, cy, flags, cInitial, cGrow);
    const Functions* pFunctions = Bind();
    return pFunctions ? pFunctions->pfnImageList_Create(cx, cy, flags, cInitial, cGrow) : nullptr;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    if (g_overrides.pfnImageList_ReplaceIcon)
        return g_overrides.pfnImageList_ReplaceIcon(himl, i, hicon);
    // Failure is -1 and not 0, because 0 is the index of the first icon.
    const Functions* pFunctions = Bind();
    return pFunctions ? pFunctions->pfnImageList_ReplaceIcon(himl, i, hicon) : -1;
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    if (g_overrides.pfnImageList_Destroy)
        return g_overrides.pfnImageList_Destroy(himl);
    const Functions* pFunctions = Bind();
    return pFunctions ? pFunctions->pfnImageList_Destroy(himl) : FALSE;
}

}  // namespace ComCtl32

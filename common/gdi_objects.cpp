/*
 * Counts the process's GDI objects, and tries out the probe method on known numbers of brushes
 * before its results are relied on.
 */
#include "common/gdi_objects.h"

#include <initializer_list>

int CountGdiObjects()
{
    // Cleared because a stale ERROR_CALL_NOT_IMPLEMENTED would send a genuine 0 into the scan.
    SetLastError(0);
    const DWORD cReported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (cReported != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
        return static_cast<int>(cReported);
    int cObjects = 0;
    for (ULONG_PTR iHandle = 1; iHandle < 0x10000; ++iHandle)
        cObjects += GetObjectType(reinterpret_cast<HGDIOBJ>(iHandle)) != 0;
    return cObjects;
}

HGDIOBJ MakeAndDeleteProbeObject()
{
    HGDIOBJ h = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(h);
    // Already deleted: the value serves only as a number to compare.
    return h;
}

bool GdiProbeWorks()
{
    for (int cObjects : {0, 1, 5}) {
        const long cSeen = GdiObjectsMadeBy([cObjects] {
            for (int i = 0; i < cObjects; ++i)
                DeleteObject(CreateSolidBrush(RGB(1, 2, 3)));
        });
        // With five brushes the second probe's count is 6 ahead, and 6 - 1 = 5.
        if (cSeen != cObjects)
            return false;
    }
    HBRUSH hbrKept = nullptr;
    const long cKept = GdiObjectsMadeBy([&hbrKept] { hbrKept = CreateSolidBrush(RGB(1, 2, 3)); });
    DeleteObject(hbrKept);
    return cKept == c_cGdiObjectKept;
}

// Counting the GDI objects of the own process where the platform will not: Wine does not
// implement GetGuiResources (it answers 0 with ERROR_CALL_NOT_IMPLEMENTED).
#pragma once
#include <windows.h>

// Live GDI objects: GetGuiResources where it works; else every bare handle index asked for its
// type, which Wine's handle table accepts.
int CountGdiObjects();

// A freed handle slot is handed out again by the next creation, with its 8-bit reuse count in
// the top byte advanced by one; so two probe objects around fn tell how many objects fn made,
// deleted again or not. c_cGdiObjectKept when fn kept one (the slot stayed taken).
constexpr long c_cGdiObjectKept = 0x10000;
HGDIOBJ MakeAndDeleteProbeObject();

template <typename F>
long GdiObjectsMadeBy(F fn)
{
    const UINT_PTR a = reinterpret_cast<UINT_PTR>(MakeAndDeleteProbeObject());
    fn();
    const UINT_PTR b = reinterpret_cast<UINT_PTR>(MakeAndDeleteProbeObject());
    if ((a & 0xFFFF) != (b & 0xFFFF))
        return c_cGdiObjectKept;
    return static_cast<long>(((b >> 24) - (a >> 24)) & 0xFF) - 1;
}

// Whether the probe counts right here: checked on 0, 1 and 5 objects made and one kept.
bool GdiProbeWorks();

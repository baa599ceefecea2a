#include "driver/screen_reader.h"

#include "common/dib.h"

namespace e2e {

ScreenReader::~ScreenReader()
{
    Release();
}

void ScreenReader::Release()
{
    if (m_hdcMemory) {
        SelectObject(m_hdcMemory, m_hbmFirst);
        DeleteDC(m_hdcMemory);
    }
    if (m_hbm)
        DeleteObject(m_hbm);
    m_hdcMemory = nullptr;
    m_hbm = nullptr;
    m_hbmFirst = nullptr;
    m_pBits = nullptr;
    m_cx = m_cy = 0;
}

// A DIB section of cx by cy selected into the memory DC; the one there is kept when it has
// that size.
bool ScreenReader::Fit(int cx, int cy)
{
    if (m_hbm && m_cx == cx && m_cy == cy)
        return true;
    Release();
    void* pBits = nullptr;
    m_hbm = CreateTopDownDib(cx, cy, &pBits);
    m_hdcMemory = CreateCompatibleDC(nullptr);
    if (!m_hbm || !m_hdcMemory) {
        Release();
        return false;
    }
    m_hbmFirst = SelectObject(m_hdcMemory, m_hbm);
    m_pBits = static_cast<const uint32_t*>(pBits);
    m_cx = cx;
    m_cy = cy;
    return true;
}

bool ScreenReader::ReadClient(HWND hwnd, int* pcx, int* pcy, std::vector<uint32_t>* pPixels)
{
    RECT rc;
    if (!GetClientRect(hwnd, &rc) || rc.right <= 0 || rc.bottom <= 0)
        return false;
    POINT ptOrigin = {0, 0};
    if (!ClientToScreen(hwnd, &ptOrigin) || !Fit(rc.right, rc.bottom))
        return false;
    // From the screen: a window DC of another process cannot be a BitBlt source.
    HDC hdcScreen = GetDC(nullptr);
    if (!hdcScreen)
        return false;
    const bool fCopied = BitBlt(m_hdcMemory, 0, 0, m_cx, m_cy, hdcScreen, ptOrigin.x, ptOrigin.y, SRCCOPY) != FALSE;
    GdiFlush();
    ReleaseDC(nullptr, hdcScreen);
    if (!fCopied)
        return false;
    const size_t cPixels = static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy);
    pPixels->resize(cPixels);
    uint32_t* pOut = pPixels->data();
    // The DIB's top byte is no colour; the screen may leave anything there.
    for (size_t i = 0; i < cPixels; ++i)
        pOut[i] = m_pBits[i] & 0x00FFFFFFu;
    *pcx = m_cx;
    *pcy = m_cy;
    return true;
}

}  // namespace e2e

// Records every message box the program shows, in place of showing it.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct RecordedBox {
    HWND hwndOwner;
    std::wstring text;
    std::wstring caption;
    UINT uStyle;
};

// While alive, boxes go to the record instead of the screen; each is answered with IDOK.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<RecordedBox>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    static int WINAPI Record(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uStyle);

    std::vector<RecordedBox> m_boxes;
    int (WINAPI *m_pfnPrevious)(HWND, LPCWSTR, LPCWSTR, UINT);
    BoxRecorder* m_pPrevious;
};

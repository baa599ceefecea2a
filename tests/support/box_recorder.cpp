/*
 * Puts Record in the program's message box pointer and appends each box to the newest recorder;
 * nested recorders must end in reverse order to restore the earlier one.
 */
#include "support/box_recorder.h"

#include "app/report.h"

namespace {
BoxRecorder* g_pActive = nullptr;
}

BoxRecorder::BoxRecorder() : m_pfnPrevious(g_pfnMessageBoxW), m_pPrevious(g_pActive)
{
    g_pActive = this;
    g_pfnMessageBoxW = Record;
}

BoxRecorder::~BoxRecorder()
{
    g_pfnMessageBoxW = m_pfnPrevious;
    g_pActive = m_pPrevious;
}

int WINAPI BoxRecorder::Record(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uStyle)
{
    // A wstring cannot be built from null, so null becomes empty text.
    g_pActive->m_boxes.push_back({hwndOwner, pszText ? pszText : L"", pszCaption ? pszCaption : L"", uStyle});
    return IDOK;
}

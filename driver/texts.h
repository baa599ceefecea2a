// The program's texts as the end-to-end cases and the tour's checks expect to read them.
#pragma once

#include <string>

namespace e2e {

constexpr wchar_t c_szColourCaption[] = L"Set Background Colour";
constexpr wchar_t c_szBitmapCaption[] = L"Set Background Image From Bitmap Handle";
constexpr wchar_t c_szUrlCaption[] = L"Set Background Image From URL";
constexpr wchar_t c_szWatermarkCaption[] = L"Set Watermark";
constexpr wchar_t c_szSetBkImageFalse[] = L"SetBkImage returned FALSE";
constexpr wchar_t c_szGetBkImageFalse[] = L"GetBkImage returned FALSE";
constexpr wchar_t c_szSetSortColorFalse[] = L"SetSortColor returned FALSE";
constexpr wchar_t c_szNoBackgroundColour[] = L"No Background colour";
constexpr wchar_t c_szDefaultColumnColour[] = L"Default Selected Column colour";
constexpr wchar_t c_szNoColumnSelected[] = L"No column selected";
// The warning at start-up with /messages:off when the control has no IListView.
constexpr wchar_t c_szNoInterface[] =
    L"No IListView interface found - falling back to sending window messages. "
    L"To avoid this warning, run without /messages:off.";

inline std::wstring BackgroundColourText(int r, int g, int b)
{
    return L"Background colour is " + std::to_wstring(r) + L"," + std::to_wstring(g) + L"," + std::to_wstring(b);
}

inline std::wstring SelectedColumnText(int column)
{
    return L"Selected column is " + std::to_wstring(column);
}

}  // namespace e2e

// The program's texts as the end-to-end cases expect to read them.
#pragma once

namespace e2e {

constexpr wchar_t c_szColourCaption[] = L"Set Background Colour";
constexpr wchar_t c_szBitmapCaption[] = L"Set Background Image From Bitmap Handle";
constexpr wchar_t c_szUrlCaption[] = L"Set Background Image From URL";
constexpr wchar_t c_szWatermarkCaption[] = L"Set Watermark";
constexpr wchar_t c_szSetBkImageFalse[] = L"SetBkImage returned FALSE";
constexpr wchar_t c_szGetBkImageFalse[] = L"GetBkImage returned FALSE";

}  // namespace e2e

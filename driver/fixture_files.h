// Files the end-to-end cases hand to the program: the shared fixture folder and bitmap files,
// with the byte-string helpers the bad-input cases spoil headers with.
#pragma once

#include <windows.h>

#include <string>

#include "common/test_files.h"

namespace e2e {

using FixtureFolder = ::TestFolder;

bool WriteBytes(const std::wstring& path, const std::string& bytes);

// An uncompressed bottom-up 24-bit bitmap file of one colour.
std::string SolidBitmapBytes(int cx, int cy, COLORREF clr);

constexpr size_t c_cbHeaders = c_cbBitmapHeaders;

void PutWord(std::string* pBytes, size_t ib, WORD w);
void PutDword(std::string* pBytes, size_t ib, DWORD dw);

}  // namespace e2e

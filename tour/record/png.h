// PNG files through WIC, and a hash of a picture's pixels. COM must be initialised by the
// caller. Pixels are 0x00RRGGBB, rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool WritePng(const std::wstring& path, int cx, int cy, const std::vector<uint32_t>& pixels);
// The PNG file WritePng would write, as bytes.
bool EncodePng(int cx, int cy, const std::vector<uint32_t>& pixels, std::vector<unsigned char>* pBytes);
bool ReadPng(const std::wstring& path, int* pcx, int* pcy, std::vector<uint32_t>* pPixels);

// The size a PNG file's header claims, each at most INT_MAX, read without decoding; false, and
// 0 x 0, when the bytes start no PNG.
bool PngClaimedSize(const std::vector<unsigned char>& bytes, int* pcx, int* pcy);

// A PNG file's bytes, as ReadPng reads a file. *pcx and *pcy are the size the file's header
// claims whenever it has one, so that a caller can tell a picture larger than cxyMax (refused
// before a decoder sees it) from one that is no PNG.
bool DecodePng(const std::vector<unsigned char>& bytes, unsigned cxyMax, int* pcx, int* pcy,
               std::vector<uint32_t>* pPixels);

// SHA-256 (BCrypt) over the width and height as 32-bit little-endian numbers, then every pixel
// as 32-bit little-endian 0x00RRGGBB; lower-case hex. Empty when the hash could not be made.
std::string PixelHash(int cx, int cy, const std::vector<uint32_t>& pixels);

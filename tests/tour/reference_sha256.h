// SHA-256 by another route than the tour's (the CryptoAPI, not BCrypt), so that a check of a
// hash the tour wrote does not share the tour's own mistakes.
#pragma once
#include <windows.h>
#include <wincrypt.h>

#include <cstdint>
#include <string>
#include <vector>

// Lower-case hex; empty when the CryptoAPI fails.
inline std::string ReferenceSha256(const std::vector<BYTE>& bytes)
{
    HCRYPTPROV hProv = 0;
    if (!CryptAcquireContextW(&hProv, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
        return std::string();
    HCRYPTHASH hHash = 0;
    BYTE digest[32];
    DWORD cb = sizeof(digest);
    const bool fDone = CryptCreateHash(hProv, CALG_SHA_256, 0, 0, &hHash) &&
                       CryptHashData(hHash, bytes.data(), static_cast<DWORD>(bytes.size()), 0) &&
                       CryptGetHashParam(hHash, HP_HASHVAL, digest, &cb, 0);
    if (hHash)
        CryptDestroyHash(hHash);
    CryptReleaseContext(hProv, 0);
    if (!fDone)
        return std::string();
    std::string hex;
    for (BYTE b : digest) {
        static const char c_szHex[] = "0123456789abcdef";
        hex += c_szHex[b >> 4];
        hex += c_szHex[b & 15];
    }
    return hex;
}

// The picture hash as png.h documents it: width and height, then every pixel as 0x00RRGGBB,
// each a 32-bit little-endian number.
inline std::string ReferencePixelHash(int cx, int cy, const std::vector<uint32_t>& pixels)
{
    std::vector<BYTE> bytes;
    const auto put = [&bytes](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    };
    put(static_cast<uint32_t>(cx));
    put(static_cast<uint32_t>(cy));
    for (uint32_t pixel : pixels)
        put(pixel & 0x00FFFFFF);
    return ReferenceSha256(bytes);
}

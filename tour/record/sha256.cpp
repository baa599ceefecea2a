#include "tour/record/sha256.h"

CSha256::CSha256()
{
    m_fFailed = BCryptOpenAlgorithmProvider(&m_hAlgorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0 ||
                BCryptCreateHash(m_hAlgorithm, &m_hHash, nullptr, 0, nullptr, 0, 0) != 0;
}

CSha256::~CSha256()
{
    if (m_hHash)
        BCryptDestroyHash(m_hHash);
    if (m_hAlgorithm)
        BCryptCloseAlgorithmProvider(m_hAlgorithm, 0);
}

void CSha256::Add(const void* pv, size_t cb)
{
    // BCryptHashData takes a ULONG count: large inputs go in slices.
    const BYTE* pb = static_cast<const BYTE*>(pv);
    while (!m_fFailed && cb > 0) {
        const ULONG cbSlice = cb > 0x40000000 ? 0x40000000 : static_cast<ULONG>(cb);
        m_fFailed = BCryptHashData(m_hHash, const_cast<BYTE*>(pb), cbSlice, 0) != 0;
        pb += cbSlice;
        cb -= cbSlice;
    }
}

std::string CSha256::Hex()
{
    BYTE digest[32] = {};
    if (m_fFailed || BCryptFinishHash(m_hHash, digest, sizeof(digest), 0) != 0) {
        m_fFailed = true;
        return std::string();
    }
    // A finished hash takes no more data.
    m_fFailed = true;
    static const char c_szHex[] = "0123456789abcdef";
    std::string hex;
    for (BYTE b : digest) {
        hex += c_szHex[b >> 4];
        hex += c_szHex[b & 15];
    }
    return hex;
}

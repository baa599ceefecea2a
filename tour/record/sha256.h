// SHA-256 through BCrypt, fed in pieces, as lower-case hex.
#pragma once
#include <windows.h>
#include <bcrypt.h>

#include <string>

class CSha256 {
public:
    CSha256();
    ~CSha256();
    CSha256(const CSha256&) = delete;
    CSha256& operator=(const CSha256&) = delete;

    void Add(const void* pv, size_t cb);
    // The digest of everything added; empty when BCrypt failed at any point.
    std::string Hex();

private:
    BCRYPT_ALG_HANDLE m_hAlgorithm = nullptr;
    BCRYPT_HASH_HANDLE m_hHash = nullptr;
    bool m_fFailed = false;
};

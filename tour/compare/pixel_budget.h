// The pixels one comparison may decode (and encode, for the pictures it makes): records within
// every bound of their own could otherwise name pictures that take hours to decode. Each
// decoding is charged before it starts, at the size the picture's header claims.
#pragma once
#include <stdexcept>
#include <string>

namespace tour {

// 16 pictures of the largest size a record may hold, or the pictures of about 32 records like
// the kept reference (about 8.2 million pixels each): about 7 s of decoding here.
constexpr unsigned long long c_cPixelsDecodedMax = 256ULL * 1024 * 1024;

}  // namespace tour

class CPixelBudget {
public:
    explicit CPixelBudget(unsigned long long cPixelsMax = tour::c_cPixelsDecodedMax) : m_cPixelsMax(cPixelsMax) {}

    // False, charging nothing, when cPixels more would pass the bound.
    bool Charge(unsigned long long cPixels);
    unsigned long long Max() const { return m_cPixelsMax; }

private:
    unsigned long long m_cPixelsMax;
    unsigned long long m_cPixelsSpent = 0;
};

// What a comparison throws once its budget would be passed: the comparison gives no result.
class PixelBudgetExceeded : public std::runtime_error {
public:
    explicit PixelBudgetExceeded(const std::string& what) : std::runtime_error(what) {}
};

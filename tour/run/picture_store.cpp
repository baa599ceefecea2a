/*
 * Names pictures by hash and writes a PNG the first time a hash comes up. Recently seen pictures
 * stay in memory in order of last use, so a repeat is found by comparing pixels and moves to the
 * front.
 */
#include "tour/run/picture_store.h"

#include <algorithm>

#include "common/text.h"
#include "tour/record/png.h"

CPictureStore::CPictureStore(const std::wstring& folder, size_t cbKeptMax) : m_folder(folder), m_cbKeptMax(cbKeptMax)
{
}

std::string CPictureStore::HashOf(int cx, int cy, const std::vector<uint32_t>& pixels)
{
    // Pixel for pixel: only the very same picture is given a hash it was not hashed for.
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& kept) {
        return kept.cx == cx && kept.cy == cy && kept.pixels == pixels;
    });
    if (it != m_kept.end()) {
        Kept found = std::move(*it);
        m_kept.erase(it);
        m_kept.push_front(std::move(found));
        return m_kept.front().hash;
    }
    std::string hash = PixelHash(cx, cy, pixels);
    const size_t cb = pixels.size() * sizeof(uint32_t);
    // A picture larger than the whole bound would push out all the others and still not fit.
    if (hash.empty() || cb > m_cbKeptMax)
        return hash;
    // Drops from the back, the picture unseen for longest, until the new one fits.
    while (!m_kept.empty() && m_cbKept + cb > m_cbKeptMax) {
        m_cbKept -= m_kept.back().pixels.size() * sizeof(uint32_t);
        m_kept.pop_back();
    }
    m_kept.push_front({cx, cy, pixels, hash});
    m_cbKept += cb;
    return hash;
}

std::string CPictureStore::Keep(int cx, int cy, const std::vector<uint32_t>& pixels, std::string* pProblem)
{
    const std::string hash = HashOf(cx, cy, pixels);
    if (hash.empty()) {
        *pProblem = "the picture could not be hashed";
        return std::string();
    }
    if (!m_written.count(hash)) {
        if (!WritePng(m_folder + L"\\" + Widen(hash) + L".png", cx, cy, pixels)) {
            *pProblem = "the picture could not be written";
            return std::string();
        }
        // Noted only after a successful write, so a failed one is tried again next time.
        m_written.insert(hash);
    }
    return hash;
}

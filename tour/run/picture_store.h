// The pictures of one tour: each written once, named by its hash. Most pictures are one the
// tour has taken before (a step that changes nothing shows what the step before it showed,
// and each configuration shows much the same as the others), so the pictures seen last are
// kept and one taken again is known by its pixels instead of being hashed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

class CPictureStore {
public:
    // folder: where the PNG files go (a Windows path, existing). cbKeptMax bounds the pixels
    // kept for recognising pictures again; the default holds the dozen or so that a tour of
    // the program's default window shows.
    explicit CPictureStore(const std::wstring& folder, size_t cbKeptMax = 64 * 1024 * 1024);

    // The hash of the picture (PixelHash), its file <hash>.png written unless this store has
    // written it before. Empty, with *pProblem, when it could not be hashed or written.
    std::string Keep(int cx, int cy, const std::vector<uint32_t>& pixels, std::string* pProblem);

private:
    struct Kept {
        int cx;
        int cy;
        std::vector<uint32_t> pixels;
        std::string hash;
    };
    std::string HashOf(int cx, int cy, const std::vector<uint32_t>& pixels);

    const std::wstring m_folder;
    const size_t m_cbKeptMax;
    std::set<std::string> m_written;
    std::deque<Kept> m_kept;  // the one seen last first
    size_t m_cbKept = 0;
};

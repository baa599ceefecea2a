// The tour's pictures: a picture taken again is known by its pixels, never by less.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/test_files.h"
#include "common/text.h"
#include "text_file.h"
#include "tour/run/picture_store.h"
#include "tour/record/png.h"

namespace {

// Makes a picture of one colour. Any single pixel changed afterwards is then the sole difference
// between two pictures.
std::vector<uint32_t> Filled(int cx, int cy, uint32_t pixel)
{
    // The cast comes first so that the product is worked out in size_t and not in int.
    return std::vector<uint32_t>(static_cast<size_t>(cx) * cy, pixel);
}

TEST(PictureStore, EveryPictureGetsItsOwnHashWhateverItFollows)
{
    TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Room for two of these pictures, so that the kept ones are also given up and seen anew.
    const int cx = 40, cy = 30;
    // One picture is 40 * 30 * 4 = 4800 bytes, so the limit is 9600. The list below holds four
    // different pictures and comes back to two of them, each after three others have come between.
    CPictureStore store(folder.Path(), 2 * cx * cy * sizeof(uint32_t));
    const std::vector<uint32_t> base = Filled(cx, cy, 0x102030);
    std::vector<uint32_t> lastDiffers = base;
    lastDiffers.back() ^= 1;
    std::vector<uint32_t> firstDiffers = base;
    // Flips the lowest bit of the third byte, 0x102030 to 0x112030, which stays within the 24 bits
    // that PixelHash counts.
    firstDiffers.front() ^= 0x010000;
    const struct {
        const char* pszWhat;
        int cx, cy;
        const std::vector<uint32_t>* pPixels;
    } pictures[] = {
        {"first", cx, cy, &base},
        {"same again", cx, cy, &base},
        {"last pixel differs", cx, cy, &lastDiffers},
        {"same pixels, other shape", cy, cx, &base},
        {"first pixel differs", cx, cy, &firstDiffers},
        {"first again, after it was given up", cx, cy, &base},
        {"last pixel differs, again", cx, cy, &lastDiffers},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.pszWhat);
        std::string problem;
        const std::string hash = store.Keep(picture.cx, picture.cy, *picture.pPixels, &problem);
        // The expected hash is worked out from the picture alone, so an answer that depended on
        // the pictures kept before would show here.
        EXPECT_EQ(PixelHash(picture.cx, picture.cy, *picture.pPixels), hash);
        EXPECT_TRUE(problem.empty()) << problem;
        int cxRead = 0, cyRead = 0;
        std::vector<uint32_t> read;
        ASSERT_TRUE(ReadPng(folder.File(Widen(hash) + L".png"), &cxRead, &cyRead, &read));
        EXPECT_EQ(picture.cx, cxRead);
        EXPECT_EQ(*picture.pPixels, read);
    }
}

TEST(PictureStore, WritesEachFileOnceAndSaysWhenItCannot)
{
    TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CPictureStore store(folder.Path());
    const std::vector<uint32_t> pixels = Filled(8, 6, 0xABCDEF);
    std::string problem;
    const std::string hash = store.Keep(8, 6, pixels, &problem);
    const std::wstring file = folder.File(Widen(hash) + L".png");
    ASSERT_TRUE(Exists(file));
    // A picture already written is not written again.
    ASSERT_TRUE(DeleteFileW(file.c_str()));
    EXPECT_EQ(hash, store.Keep(8, 6, pixels, &problem));
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(problem.empty());

    // The folder "missing" is never made, so the write fails. Keep then answers with an empty hash
    // and gives the reason in problem.
    CPictureStore nowhere(folder.File(L"missing"));
    EXPECT_EQ("", nowhere.Keep(8, 6, pixels, &problem));
    EXPECT_EQ("the picture could not be written", problem);
}

}  // namespace

// Pictures go through WIC to a file and back unchanged, and the hash tells pictures apart.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/test_files.h"
#include "reference_sha256.h"
#include "tour/record/png.h"

namespace {

// Every channel of every pixel different, so that a swapped channel or a shifted row shows.
std::vector<uint32_t> Pattern(int cx, int cy)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x)
            pixels.push_back(static_cast<uint32_t>(((x * 37) & 0xFF) << 16 | ((y * 53) & 0xFF) << 8 | ((x + y) & 0xFF)));
    }
    return pixels;
}

TEST(Png, RoundTripKeepsEveryPixel)
{
    TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Widths whose rows are not a multiple of four bytes at 24 bits, and a single pixel.
    const struct {
        int cx, cy;
    } sizes[] = {{1, 1}, {3, 2}, {5, 7}, {64, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        const std::wstring path = folder.File(L"p" + std::to_wstring(size.cx) + L".png");
        const std::vector<uint32_t> pixels = Pattern(size.cx, size.cy);
        ASSERT_TRUE(WritePng(path, size.cx, size.cy, pixels));
        int cx = 0;
        int cy = 0;
        std::vector<uint32_t> read;
        ASSERT_TRUE(ReadPng(path, &cx, &cy, &read));
        EXPECT_EQ(size.cx, cx);
        EXPECT_EQ(size.cy, cy);
        EXPECT_EQ(pixels, read);
    }
}

TEST(Png, RefusesWhatIsNoPicture)
{
    TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The pixel count must match the size.
    EXPECT_FALSE(WritePng(folder.File(L"short.png"), 2, 2, std::vector<uint32_t>(3)));
    EXPECT_FALSE(WritePng(folder.File(L"empty.png"), 0, 0, {}));
    int cx = 0;
    int cy = 0;
    std::vector<uint32_t> read;
    // A bitmap file decodes with WIC too, but it is not a PNG.
    const std::wstring bmp = folder.Write(L"picture.bmp", SolidBitmapFileBytes(4, 4, 24, RGB(1, 2, 3)));
    ASSERT_FALSE(bmp.empty());
    EXPECT_FALSE(ReadPng(bmp, &cx, &cy, &read));
    const std::wstring text = folder.Write(L"text.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    EXPECT_FALSE(ReadPng(text, &cx, &cy, &read));
    EXPECT_FALSE(ReadPng(folder.File(L"missing.png"), &cx, &cy, &read));
}

TEST(PixelHash, TellsPicturesApartAndAgreesOnEqualOnes)
{
    const std::vector<uint32_t> pixels = Pattern(3, 2);
    const std::string hash = PixelHash(3, 2, pixels);
    ASSERT_EQ(64u, hash.size());
    EXPECT_EQ(std::string::npos, hash.find_first_not_of("0123456789abcdef"));
    EXPECT_EQ(hash, PixelHash(3, 2, Pattern(3, 2)));
    // The same pixels in another shape, one pixel changed by one step, and the unused top byte.
    EXPECT_NE(hash, PixelHash(2, 3, pixels));
    std::vector<uint32_t> changed = pixels;
    changed[5] ^= 1;
    EXPECT_NE(hash, PixelHash(3, 2, changed));
    std::vector<uint32_t> topByte = pixels;
    topByte[0] |= 0xFF000000u;
    EXPECT_EQ(hash, PixelHash(3, 2, topByte));
}

TEST(PixelHash, IsSha256OverSizeAndPixels)
{
    // 1x1, pixel 0: the bytes 01 00 00 00 01 00 00 00 00 00 00 00, hashed here by another route
    // (the CryptoAPI) so that the documented layout is what PixelHash hashes.
    const std::string expected = ReferenceSha256({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(expected, PixelHash(1, 1, {0}));
    // Pictures that fill the hash's pieces exactly, leave the last one short, and span several,
    // with every channel and the top byte in use.
    for (int cx : {64, 97, 131}) {
        std::vector<uint32_t> pixels = Pattern(cx, 128);
        for (uint32_t& pixel : pixels)
            pixel |= 0xA5000000u;
        EXPECT_EQ(ReferencePixelHash(cx, 128, pixels), PixelHash(cx, 128, pixels)) << cx << "x128";
    }
}

}  // namespace

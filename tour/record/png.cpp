/*
 * Writes, reads and hashes pictures, leaving the PNG format itself to WIC. WritePng and EncodePng
 * check the size against the pixel count and share EncodePngTo, one into a file, the other into
 * memory. ReadPng and DecodePng share FirstPngFrame and CopyFramePixels, but DecodePng first reads
 * the size from the header bytes, so that an oversized claim is refused before a decoder is made.
 * Each call makes its own factory and keeps nothing afterwards.
 */
#include "tour/record/png.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <climits>

#include "tour/record/sha256.h"

namespace {

// Releases a COM pointer at the end of its scope.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (m_p)
            m_p->Release();
    }
    // A copy would hold the same pointer without an AddRef, and the two destructors would release
    // it twice.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    // For calls that return an interface through a T**. The old pointer is overwritten without a
    // Release, so this is for a ComPtr that is still null.
    T** Out() { return &m_p; }

private:
    T* m_p = nullptr;
};

bool MakeFactory(ComPtr<IWICImagingFactory>* pFactory)
{
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(pFactory->Out())));
}

// A picture of 3 x 2 needs exactly 6 pixels. The sign tests come first, so no negative number
// reaches the casts to size_t.
bool SizeFits(int cx, int cy, size_t cPixels)
{
    return cx > 0 && cy > 0 && cx <= 0x8000 && cy <= 0x8000 &&
           static_cast<size_t>(cx) * static_cast<size_t>(cy) == cPixels;
}

// The frame's pixels as 0x00RRGGBB, its size already read and checked by the caller.
bool CopyFramePixels(IWICImagingFactory* pFactory, IWICBitmapFrameDecode* pFrame, UINT cx, UINT cy,
                     std::vector<uint32_t>* pPixels)
{
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(pFactory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(pFrame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return false;
    // Filled locally and swapped out at the end, so a failed conversion leaves *pPixels as it was.
    std::vector<uint32_t> pixels(static_cast<size_t>(cx) * cy);
    // 32bppBGR in memory is 0x??RRGGBB per little-endian word; the top byte is unused.
    if (FAILED(converter->CopyPixels(nullptr, cx * 4, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return false;
    for (uint32_t& pixel : pixels)
        pixel &= 0x00FFFFFF;
    pPixels->swap(pixels);
    return true;
}

// The first frame of the PNG the stream holds, and its size; anything but a PNG fails.
bool FirstPngFrame(IWICImagingFactory* pFactory, IStream* pStream, ComPtr<IWICBitmapFrameDecode>* pFrame, UINT* pcx,
                   UINT* pcy)
{
    // The factory picks the decoder by content, so a JPEG or BMP would get one too; comparing the
    // container format lets only PNG through.
    ComPtr<IWICBitmapDecoder> decoder;
    GUID container = {};
    return SUCCEEDED(pFactory->CreateDecoderFromStream(pStream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                       decoder.Out())) &&
           SUCCEEDED(decoder->GetContainerFormat(&container)) && container == GUID_ContainerFormatPng &&
           SUCCEEDED(decoder->GetFrame(0, pFrame->Out())) && SUCCEEDED((*pFrame)->GetSize(pcx, pcy));
}

bool EncodePngTo(IWICImagingFactory* pFactory, IStream* pStream, int cx, int cy, const std::vector<uint32_t>& pixels)
{
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    // WIC wants this order: the encoder initialised on the stream, a frame created and
    // initialised, then its size and format, then the pixels, and last the commits, frame before
    // encoder.
    if (FAILED(pFactory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) ||
        FAILED(encoder->Initialize(pStream, WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.Out(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->SetSize(static_cast<UINT>(cx), static_cast<UINT>(cy))))
        return false;
    // 24-bit BGR: the encoder writes RGB without alpha, so no pixel depends on the unused byte.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may put the nearest supported format in place of the one asked for. The bytes
    // below are laid out for BGR only, so a substitute counts as failure.
    if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR)
        return false;
    // Rows are packed without padding: 5 pixels take 15 bytes. At the largest size SizeFits
    // allows, the whole buffer is 98304 * 32768 = 3221225472 bytes, which a UINT still holds.
    const UINT cbRow = static_cast<UINT>(cx) * 3;
    std::vector<BYTE> bytes(static_cast<size_t>(cbRow) * static_cast<size_t>(cy));
    // 0x00112233 becomes the bytes 33 22 11: blue, green, red.
    for (size_t i = 0; i < pixels.size(); ++i) {
        bytes[i * 3] = static_cast<BYTE>(pixels[i]);
        bytes[i * 3 + 1] = static_cast<BYTE>(pixels[i] >> 8);
        bytes[i * 3 + 2] = static_cast<BYTE>(pixels[i] >> 16);
    }
    const bool fWritten = SUCCEEDED(frame->WritePixels(static_cast<UINT>(cy), cbRow,
                                                       static_cast<UINT>(bytes.size()), bytes.data())) &&
                          SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    return fWritten;
}

}  // namespace

bool WritePng(const std::wstring& path, int cx, int cy, const std::vector<uint32_t>& pixels)
{
    // Checked before the stream opens the file, so a picture whose size and pixels disagree leaves
    // the file at path alone.
    if (!SizeFits(cx, cy, pixels.size()))
        return false;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    return MakeFactory(&factory) && SUCCEEDED(factory->CreateStream(stream.Out())) &&
           SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
           EncodePngTo(factory.Get(), stream.Get(), cx, cy, pixels);
}

bool EncodePng(int cx, int cy, const std::vector<uint32_t>& pixels, std::vector<unsigned char>* pBytes)
{
    if (!SizeFits(cx, cy, pixels.size()))
        return false;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    STATSTG stat = {};
    // TRUE lets the stream free its memory with its last reference. Stat tells how many bytes the
    // encoder wrote.
    if (!MakeFactory(&factory) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out())) ||
        !EncodePngTo(factory.Get(), stream.Get(), cx, cy, pixels) || FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
        stat.cbSize.QuadPart == 0 || stat.cbSize.QuadPart > 0x7FFFFFFF)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    // Encoding moved the stream's position, so the read needs it back at the start.
    const LARGE_INTEGER start = {};
    ULONG cbRead = 0;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &cbRead)) || cbRead != bytes.size())
        return false;
    pBytes->swap(bytes);
    return true;
}

bool ReadPng(const std::wstring& path, int* pcx, int* pcy, std::vector<uint32_t>* pPixels)
{
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT cx = 0;
    UINT cy = 0;
    // The pixels are copied last, so a failure leaves all three results alone. A size above
    // INT_MAX turns negative in the cast and SizeFits refuses it.
    if (!MakeFactory(&factory) || FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_READ)) ||
        !FirstPngFrame(factory.Get(), stream.Get(), &frame, &cx, &cy) ||
        !SizeFits(static_cast<int>(cx), static_cast<int>(cy), static_cast<size_t>(cx) * cy) ||
        !CopyFramePixels(factory.Get(), frame.Get(), cx, cy, pPixels))
        return false;
    *pcx = static_cast<int>(cx);
    *pcy = static_cast<int>(cy);
    return true;
}

namespace {

// The size a PNG file claims in its first chunk. Read here rather than from WIC, since a
// decoder may decode the whole picture before it tells the size.
bool PngHeaderSize(const std::vector<unsigned char>& bytes, uint32_t* pcx, uint32_t* pcy)
{
    // The PNG signature of 8 bytes, then the first chunk's length, 13, and its type, IHDR.
    static const unsigned char c_rgbStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                               'I',  'H', 'D', 'R'};
    // The 16 bytes compared and two 4-byte numbers: 24 bytes must be there, as big32 reads up to
    // index 23.
    if (bytes.size() < sizeof(c_rgbStart) + 8 || !std::equal(c_rgbStart, c_rgbStart + sizeof(c_rgbStart), bytes.begin()))
        return false;
    // PNG numbers are big-endian: 00 00 04 00 is 1024.
    const auto big32 = [&bytes](size_t i) {
        return static_cast<uint32_t>(bytes[i]) << 24 | static_cast<uint32_t>(bytes[i + 1]) << 16 |
               static_cast<uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
    };
    *pcx = big32(16);
    *pcy = big32(20);
    return true;
}

}  // namespace

bool PngClaimedSize(const std::vector<unsigned char>& bytes, int* pcx, int* pcy)
{
    // PngHeaderSize leaves these at 0 when it fails. A claim of 0xFFFFFFFF is cut to 2147483647
    // below, where a plain cast would give -1.
    uint32_t cxClaimed = 0;
    uint32_t cyClaimed = 0;
    const bool fPng = PngHeaderSize(bytes, &cxClaimed, &cyClaimed);
    *pcx = static_cast<int>(std::min<uint32_t>(cxClaimed, INT_MAX));
    *pcy = static_cast<int>(std::min<uint32_t>(cyClaimed, INT_MAX));
    return fPng;
}

bool DecodePng(const std::vector<unsigned char>& bytes, unsigned cxyMax, int* pcx, int* pcy,
               std::vector<uint32_t>* pPixels)
{
    if (!PngClaimedSize(bytes, pcx, pcy))
        return false;
    const auto cxClaimed = static_cast<uint32_t>(*pcx);
    const auto cyClaimed = static_cast<uint32_t>(*pcy);
    // With cxyMax 4096, a header claiming 5000 x 10 stops here with *pcx already 5000, which tells
    // the caller why.
    if (cxClaimed == 0 || cyClaimed == 0 || cxClaimed > cxyMax || cyClaimed > cxyMax)
        return false;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT cx = 0;
    UINT cy = 0;
    // The memory stream reads the caller's bytes in place, without a copy, so they must outlive
    // it; the stream ends with this call.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF || !MakeFactory(&factory) ||
        FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))) ||
        !FirstPngFrame(factory.Get(), stream.Get(), &frame, &cx, &cy))
        return false;
    // The decoder must agree with the header, or the limit tested above would not bound the buffer
    // that CopyFramePixels allocates.
    return cx == cxClaimed && cy == cyClaimed && CopyFramePixels(factory.Get(), frame.Get(), cx, cy, pPixels);
}

std::string PixelHash(int cx, int cy, const std::vector<uint32_t>& pixels)
{
    // Written out a slice at a time: a byte at a time into one buffer of the whole picture
    // took longer than the hash itself.
    constexpr size_t c_cPixelsPerSlice = 4096;
    BYTE slice[c_cPixelsPerSlice * 4];
    const auto put = [](BYTE* pb, uint32_t value) {
        pb[0] = static_cast<BYTE>(value);
        pb[1] = static_cast<BYTE>(value >> 8);
        pb[2] = static_cast<BYTE>(value >> 16);
        pb[3] = static_cast<BYTE>(value >> 24);
    };
    CSha256 sha;
    // The size goes in first, so that 2 x 3 and 3 x 2 pictures with the same pixels get different
    // hashes.
    put(slice, static_cast<uint32_t>(cx));
    put(slice + 4, static_cast<uint32_t>(cy));
    sha.Add(slice, 8);
    // 10000 pixels go in as slices of 4096, 4096 and 1808.
    for (size_t first = 0; first < pixels.size(); first += c_cPixelsPerSlice) {
        const size_t c = std::min(c_cPixelsPerSlice, pixels.size() - first);
        for (size_t i = 0; i < c; ++i)
            put(slice + 4 * i, pixels[first + i] & 0x00FFFFFF);
        sha.Add(slice, 4 * c);
    }
    return sha.Hex();
}

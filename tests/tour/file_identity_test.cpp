// A file's identity: the SHA-256 of its bytes and the machine its PE header names, read from
// files made here and from this test program itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "common/test_files.h"
#include "tour/record/file_identity.h"

namespace {

using nlohmann::json;

// A DOS header that points at ibPe, then (when it fits) "PE\0\0" and the machine there.
std::vector<BYTE> PeHeaders(WORD machine, LONG ibPe = 0x40, size_t cbFile = 0)
{
    std::vector<BYTE> bytes(cbFile ? cbFile : static_cast<size_t>(ibPe) + 4 + sizeof(IMAGE_FILE_HEADER), 0);
    IMAGE_DOS_HEADER dos = {};
    dos.e_magic = IMAGE_DOS_SIGNATURE;
    dos.e_lfanew = ibPe;
    std::memcpy(bytes.data(), &dos, sizeof(dos));
    if (static_cast<size_t>(ibPe) + 6 <= bytes.size()) {
        std::memcpy(bytes.data() + ibPe, "PE\0\0", 4);
        std::memcpy(bytes.data() + ibPe + 4, &machine, sizeof(machine));
    }
    return bytes;
}

TEST(FileIdentity, NamesTheMachineOfThePeHeader)
{
    std::vector<BYTE> noSignature = PeHeaders(IMAGE_FILE_MACHINE_I386);
    noSignature[0x41] = 'X';
    const struct {
        const wchar_t* pszName;
        std::vector<BYTE> bytes;
        json architecture;
    } cases[] = {
        {L"i386.exe", PeHeaders(IMAGE_FILE_MACHINE_I386), "i686"},
        {L"amd64.exe", PeHeaders(IMAGE_FILE_MACHINE_AMD64), "x86_64"},
        {L"armnt.exe", PeHeaders(IMAGE_FILE_MACHINE_ARMNT), "0x01c4"},
        // Headers beyond the first read of the file.
        {L"arm64-far.exe", PeHeaders(IMAGE_FILE_MACHINE_ARM64, 0x3000), "0xaa64"},
        {L"machine-cut-off.exe", PeHeaders(IMAGE_FILE_MACHINE_I386, 0x40, 0x40 + 5), nullptr},
        {L"pe-offset-past-the-end.exe", PeHeaders(IMAGE_FILE_MACHINE_I386, 0x7FFFFFF0, 0x80), nullptr},
        {L"pe-offset-negative.exe", PeHeaders(IMAGE_FILE_MACHINE_I386, -8, 0x80), nullptr},
        {L"no-pe-signature.exe", noSignature, nullptr},
        {L"shorter-than-a-dos-header.exe", {'M', 'Z', 0x40, 0}, nullptr},
        {L"empty.exe", {}, nullptr},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        const json identity = FileIdentity(folder.Write(c.pszName, c.bytes));
        EXPECT_EQ(identity["architecture"], c.architecture) << identity.dump();
        EXPECT_EQ(identity["size"], c.bytes.size()) << identity.dump();
    }
}

TEST(FileIdentity, HashesEveryByteOfTheFile)
{
    TestFolder folder;
    // The standard's own examples, and a file longer than one read whose last byte changes.
    EXPECT_EQ(FileIdentity(folder.Write(L"empty", {}))["sha256"],
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(FileIdentity(folder.Write(L"abc", {'a', 'b', 'c'}))["sha256"],
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::vector<BYTE> large(200 * 1024 + 3, 'x');
    const json first = FileIdentity(folder.Write(L"large", large));
    large.back() = 'y';
    const json second = FileIdentity(folder.Write(L"large", large));
    EXPECT_EQ(first["sha256"].get<std::string>().size(), 64u);
    EXPECT_NE(first["sha256"], second["sha256"]);
}

TEST(FileIdentity, OfThisProgramAndOfAMissingFile)
{
    WCHAR szPath[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, szPath, MAX_PATH), 0u);
    const json self = FileIdentity(szPath);
    EXPECT_EQ(self["file"], "tarnwell_tour_page_test.exe");
    EXPECT_EQ(self["architecture"], sizeof(void*) == 8 ? "x86_64" : "i686");
    EXPECT_TRUE(self["size"].is_number_unsigned());

    TestFolder folder;
    EXPECT_EQ(FileIdentity(folder.File(L"gone.exe")),
              (json{{"file", "gone.exe"}, {"size", nullptr}, {"sha256", nullptr}, {"architecture", nullptr}}));
}

}  // namespace

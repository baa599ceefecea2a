// The built program itself: no load-time import of COMCTL32 (it is bound after the activation
// context is active) and no manifest of its own (only that context chooses the controls).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifndef TARNWELL_EXE_PATH
#error TARNWELL_EXE_PATH names the built tarnwell.exe (tests/app/CMakeLists.txt)
#endif

namespace {

// Checks the built program as a file, without running it. One test follows the PE headers to the
// import table: ReadWholeFile loads the bytes, PeImage::Imports collects the section headers, and
// Offset uses them to turn image addresses into file positions, so the sections must be read
// before an address is resolved. Another searches the raw bytes for runtime messages. The last
// maps the file as a resource module and compares resource types and ids with fixed lists.
const wchar_t c_szExePath[] = L"" TARNWELL_EXE_PATH;

// Returns an empty vector when the file cannot be opened, the read fails or fewer bytes arrive
// than expected. An empty file gives the same result, so callers treat empty as unreadable.
std::vector<BYTE> ReadWholeFile(const wchar_t* pszPath)
{
    std::vector<BYTE> bytes;
    HANDLE hFile = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(hFile, nullptr));
    DWORD cbRead = 0;
    if (!ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &cbRead, nullptr) || cbRead != bytes.size())
        bytes.clear();
    CloseHandle(hFile);
    return bytes;
}

// The file's import directory, read from the bytes rather than through the loader.
class PeImage {
public:
    explicit PeImage(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

    template <typename T>
    bool Read(size_t offset, T* pValue) const
    {
        // Subtracting instead of adding keeps a huge offset from wrapping round and passing. With
        // 100 bytes, offset 98 can hold a WORD (2 bytes left) but not a DWORD.
        if (offset > m_bytes.size() || m_bytes.size() - offset < sizeof(T))
            return false;
        std::memcpy(pValue, m_bytes.data() + offset, sizeof(T));
        return true;
    }

    // Fills machine and the names of the imported DLLs; false if the headers do not parse.
    bool Imports(WORD* pMachine, std::vector<std::string>* pNames) const
    {
        IMAGE_DOS_HEADER dos;
        DWORD signature;
        IMAGE_FILE_HEADER file;
        WORD magic;
        if (!Read(0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || !Read(dos.e_lfanew, &signature) ||
            signature != IMAGE_NT_SIGNATURE || !Read(dos.e_lfanew + 4, &file))
            return false;
        *pMachine = file.Machine;
        const size_t offOptional = dos.e_lfanew + 4 + sizeof(IMAGE_FILE_HEADER);
        if (!Read(offOptional, &magic))
            return false;
        IMAGE_DATA_DIRECTORY imports;
        // The 32-bit and 64-bit optional headers place the data directories at different offsets,
        // so the magic decides which structure is laid over the bytes. The import entry exists
        // only if NumberOfRvaAndSizes exceeds its index.
        if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
            IMAGE_OPTIONAL_HEADER32 optional;
            if (!Read(offOptional, &optional) || optional.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
                return false;
            imports = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        } else if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
            IMAGE_OPTIONAL_HEADER64 optional;
            if (!Read(offOptional, &optional) || optional.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
                return false;
            imports = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        } else {
            return false;
        }

        // The section table starts after the optional header's recorded size. With e_lfanew 0x80
        // the optional header is at 0x80 + 4 + 20 = 0x98, and a recorded size of 0xE0 puts the
        // sections at 0x178.
        const size_t offSections = offOptional + file.SizeOfOptionalHeader;
        for (WORD i = 0; i < file.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER section;
            if (!Read(offSections + i * sizeof(section), &section))
                return false;
            m_sections.push_back(section);
        }

        pNames->clear();
        // A program without an import table is a valid result: true, with no names.
        if (imports.VirtualAddress == 0)
            return true;
        size_t offDescriptor;
        if (!Offset(imports.VirtualAddress, &offDescriptor))
            return false;
        for (;; offDescriptor += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            IMAGE_IMPORT_DESCRIPTOR descriptor;
            if (!Read(offDescriptor, &descriptor))
                return false;
            // A descriptor without a name ends the table; the directory's recorded size is not
            // consulted.
            if (descriptor.Name == 0)
                return true;
            size_t offName;
            if (!Offset(descriptor.Name, &offName))
                return false;
            std::string name;
            for (char ch; Read(offName + name.size(), &ch) && ch != '\0';)
                name += ch;
            pNames->push_back(name);
        }
    }

private:
    // Finds the section that covers the address and carries the distance from its start over to
    // the file. With a section at 0x1000 whose raw data is at 0x400, address 0x1234 becomes 0x400
    // + 0x234 = 0x634.
    bool Offset(DWORD rva, size_t* pOffset) const
    {
        for (const IMAGE_SECTION_HEADER& section : m_sections) {
            const DWORD cb = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
            if (rva >= section.VirtualAddress && rva - section.VirtualAddress < cb) {
                *pOffset = section.PointerToRawData + (rva - section.VirtualAddress);
                return true;
            }
        }
        return false;
    }

    std::vector<BYTE> m_bytes;
    mutable std::vector<IMAGE_SECTION_HEADER> m_sections;
};

std::string Lower(std::string text)
{
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

TEST(BuildCheck, ProgramImportsNoCommonControls)
{
    PeImage image(ReadWholeFile(c_szExePath));
    WORD machine = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(image.Imports(&machine, &names)) << "cannot read the headers of the program";
#ifdef _WIN64
    EXPECT_EQ(machine, IMAGE_FILE_MACHINE_AMD64);
#else
    EXPECT_EQ(machine, IMAGE_FILE_MACHINE_I386);
#endif
    bool fKernel32 = false;
    for (const std::string& name : names) {
        // The case of DLL names in an import table varies, so both comparisons use lower case.
        EXPECT_NE(Lower(name), "comctl32.dll");
        fKernel32 = fKernel32 || Lower(name) == "kernel32.dll";
    }
    // The walk found the table: every program imports KERNEL32.
    EXPECT_TRUE(fKernel32) << names.size() << " imports read";
}

// The program throws nothing: libstdc++'s terminate machinery, with the unwinder, the
// demangler and the thread library behind it, has no place in the image. Its messages tell
// whether it came in, whichever compiler built the program.
TEST(BuildCheck, ProgramCarriesNoTerminateMachinery)
{
    const std::vector<BYTE> bytes = ReadWholeFile(c_szExePath);
    // An unreadable file must stop here, because searching no bytes finds no message and would
    // pass.
    ASSERT_FALSE(bytes.empty()) << "cannot read the program";
    for (const char* pszMessage : {"terminate called after throwing", "pure virtual method called"}) {
        const auto it = std::search(bytes.begin(), bytes.end(), pszMessage, pszMessage + std::strlen(pszMessage));
        EXPECT_EQ(it, bytes.end()) << pszMessage;
    }
}

// For an integer id the pointer value is the id itself, so it is stored as a number and not
// dereferenced. A string name would leave an address that matches no expected id. Returning TRUE
// continues the enumeration.
BOOL CALLBACK CollectType(HMODULE, LPWSTR pszType, LONG_PTR lParam)
{
    reinterpret_cast<std::vector<UINT_PTR>*>(lParam)->push_back(reinterpret_cast<UINT_PTR>(pszType));
    return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam)
{
    reinterpret_cast<std::vector<UINT_PTR>*>(lParam)->push_back(reinterpret_cast<UINT_PTR>(pszName));
    return TRUE;
}

TEST(BuildCheck, ResourcesAreMenuDialogsAndIconsWithoutAManifest)
{
    HMODULE hModule = LoadLibraryExW(c_szExePath, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(hModule, nullptr) << GetLastError();
    EXPECT_EQ(FindResourceW(hModule, MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
    EXPECT_EQ(FindResourceW(hModule, MAKEINTRESOURCEW(2), RT_MANIFEST), nullptr);

    std::vector<UINT_PTR> types;
    EnumResourceTypesW(hModule, CollectType, reinterpret_cast<LONG_PTR>(&types));
    std::sort(types.begin(), types.end());
    const auto Id = [](LPCWSTR psz) { return reinterpret_cast<UINT_PTR>(psz); };
    // The whole list is compared, so an additional type fails too, including a manifest under an
    // id not looked up above.
    EXPECT_EQ(types, (std::vector<UINT_PTR>{Id(RT_ICON), Id(RT_MENU), Id(RT_DIALOG), Id(RT_GROUP_ICON)}));

    const std::map<UINT_PTR, std::vector<UINT_PTR>> expected = {
        {Id(RT_MENU), {1}},
        {Id(RT_DIALOG), {2400, 2403, 2405, 2409}},
        {Id(RT_GROUP_ICON), {200, 201, 202}},
    };
    for (const auto& [type, ids] : expected) {
        std::vector<UINT_PTR> names;
        EnumResourceNamesW(hModule, reinterpret_cast<LPCWSTR>(type), CollectName, reinterpret_cast<LONG_PTR>(&names));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, ids) << "resource type " << type;
    }
    // One image in each of the three icons.
    std::vector<UINT_PTR> icons;
    // The resource compiler numbers the single images itself, so only their count is checked.
    EnumResourceNamesW(hModule, RT_ICON, CollectName, reinterpret_cast<LONG_PTR>(&icons));
    EXPECT_EQ(icons.size(), 3u);
    FreeLibrary(hModule);
}

}  // namespace

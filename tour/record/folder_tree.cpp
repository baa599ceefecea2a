/*
 * Creates a folder and its missing parents through the shell, counting the answers for an existing
 * one as success.
 */
#include "tour/record/folder_tree.h"

#include <windows.h>
#include <shlobj.h>

namespace tour {

bool MakeFolderTree(const std::wstring& folder)
{
    const int nResult = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return nResult == ERROR_SUCCESS || nResult == ERROR_ALREADY_EXISTS || nResult == ERROR_FILE_EXISTS;
}

}  // namespace tour

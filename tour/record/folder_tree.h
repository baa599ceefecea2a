// Making the folders the tour writes into.
#pragma once
#include <string>

namespace tour {

// Makes the folder and those it lies in; one that exists already counts as made. A full path.
bool MakeFolderTree(const std::wstring& folder);

}  // namespace tour

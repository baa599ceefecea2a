// Reading a tour record back: from the record file or the folder that holds it, checked
// against the format before anyone relies on a field.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The record file an argument names: the argument itself, or record.json in it when it is a
// folder.
std::wstring RecordFileOf(const std::wstring& fileOrFolder);

// Loads and checks a record. The argument names record.json or its folder. On failure
// *pError says what is wrong and names the file; nothing else is touched.
bool LoadRecord(const std::wstring& argFileOrFolder, nlohmann::json* pRecord, std::wstring* pRecordPath,
                std::wstring* pError);

// Whether loaded records fit on one comparison page together: their configuration keys and
// step keys, each counted once across all of them, within the bounds of record_limits.h.
// On failure *pError says which bound.
bool RecordsFitTogether(const std::vector<const nlohmann::json*>& records, std::wstring* pError);

// The folder a record's picture paths are relative to.
std::wstring RecordFolder(const std::wstring& recordPath);

// A picture's path in the record ("pictures/a.png") as a Windows path under the folder.
std::wstring PicturePath(const std::wstring& folder, const std::string& file);

// A record kept on disk (the tour's, the reference) read as the comparison reads it, and copied,
// changed or not, into a folder of the test's own: record.json and the pictures it names.
#pragma once
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "common/test_files.h"
#include "common/text.h"
#include "text_file.h"
#include "tour/record/folder_tree.h"
#include "tour/record/record_read.h"

// The record of a folder (or file) as LoadRecord reads it; a failure of the test when it is not.
inline nlohmann::json LoadOrFail(const std::wstring& folder)
{
    nlohmann::json record;
    std::wstring path, error;
    EXPECT_TRUE(LoadRecord(folder, &record, &path, &error)) << Narrow(folder) << ": " << Narrow(error);
    return record;
}

// Each picture the record names, from the folder it was read from into folder (its folders made).
inline void CopyRecordPictures(const nlohmann::json& record, const std::wstring& from, const std::wstring& folder)
{
    std::set<std::string> files;
    for (const nlohmann::json& configuration : record["configurations"]) {
        for (const nlohmann::json& step : configuration["steps"]) {
            if (step["picture"].is_object())
                files.insert(step["picture"]["file"].get<std::string>());
        }
    }
    ASSERT_TRUE(tour::MakeFolderTree(folder + L"\\pictures"));
    for (const std::string& file : files) {
        const std::wstring target = PicturePath(folder, file);
        ASSERT_TRUE(tour::MakeFolderTree(RecordFolder(target)));
        ASSERT_TRUE(CopyFileW(PicturePath(from, file).c_str(), target.c_str(), FALSE)) << Narrow(target);
    }
}

inline bool WriteRecordFile(const nlohmann::json& record, const std::wstring& folder)
{
    return WriteFileBytes(folder + L"\\record.json", Bytes(record.dump(2)));
}

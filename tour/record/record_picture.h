// A record's picture as the comparison reads it from the record's folder: the file opened
// without following a link out of the folder, bounded in size, decoded and checked against
// the width, height and hash the record gives, so that no other file is shown or copied and
// a replaced picture is not taken at its record's word.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct RecordPicture {
    std::vector<unsigned char> bytes;  // the PNG file as read
    int cx = 0;
    int cy = 0;
    std::vector<uint32_t> pixels;
};

// picture is a step's "picture" object of a record that LoadRecord accepted. False, with
// *pWhy saying why ("leaves the record's folder", "does not match its hash", ...), when the
// file is not the picture the record describes.
bool ReadRecordPicture(const std::wstring& folder, const nlohmann::json& picture, RecordPicture* pPicture,
                       std::string* pWhy);

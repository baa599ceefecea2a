// The tour's page: index.html beside the record, a matrix of answers at the top and each
// step's pictures and box texts below.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

// Writes folder\index.html for a record (as LoadRecord accepts it). Pictures are referenced
// by the record's relative paths, so the folder stays self-contained.
bool WriteIndexPage(const nlohmann::json& record, const std::wstring& folder, std::wstring* pError);

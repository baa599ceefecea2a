// The comparison page's own copies of the records' pictures, so that compare.html does not
// point into the records' folders. Only a picture that is what its record says is copied, from
// the bytes that were checked, and each file once however many steps show it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CPictureCopies {
public:
    explicit CPictureCopies(const std::wstring& outFolder) : m_outFolder(outFolder) {}

    // Copies a step's picture of a record in folder to outFolder\compare-pictures\<side>\ and
    // returns the copy's path relative to the page; empty, with *pWhy, when there is none.
    std::string Copy(const std::wstring& folder, const nlohmann::json& picture, const std::string& side,
                     std::string* pWhy);

    // Writes a difference picture the comparison drew (against the baseline, for the record
    // of side) beside the copies and returns its path relative to the page; empty when it
    // cannot be written.
    // A picture shown at many steps is written once.
    std::string WriteDifference(const std::shared_ptr<const std::vector<unsigned char>>& pPng, const std::string& side);

private:
    std::wstring m_outFolder;
    std::map<std::pair<const void*, std::string>, std::string> m_differences;  // by picture and side
    std::map<std::string, std::string> m_whyNot;  // by the copy's path: empty once copied
};

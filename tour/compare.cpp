#include "tour/compare.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "driver/driver.h"
#include "tour/answer.h"
#include "tour/compare_page.h"
#include "tour/html.h"
#include "tour/png.h"
#include "tour/record_read.h"

namespace {

using nlohmann::json;

std::string PictureHash(const json& step)
{
    const json& picture = step.at("picture");
    return picture.is_null() ? std::string() : picture.at("hash").get<std::string>();
}

void ComparePictures(const json& stepA, const std::wstring& folderA, const json& stepB, const std::wstring& folderB,
                     StepComparison* pResult)
{
    const json& pictureA = stepA.at("picture");
    const json& pictureB = stepB.at("picture");
    if (pictureA.is_null() && pictureB.is_null())
        return;
    if (pictureA.is_null() || pictureB.is_null()) {
        pResult->fPicturesDiffer = true;
        pResult->pictureNote = pictureA.is_null() ? "no picture in A" : "no picture in B";
        return;
    }
    if (PictureHash(stepA) == PictureHash(stepB))
        return;
    int cxA = 0, cyA = 0, cxB = 0, cyB = 0;
    std::vector<uint32_t> pixelsA, pixelsB;
    const bool fReadA = ReadPng(PicturePath(folderA, pictureA.at("file").get<std::string>()), &cxA, &cyA, &pixelsA);
    const bool fReadB = ReadPng(PicturePath(folderB, pictureB.at("file").get<std::string>()), &cxB, &cyB, &pixelsB);
    if (!fReadA || !fReadB) {
        pResult->fPicturesDiffer = true;
        pResult->pictureNote = !fReadA ? "picture of A cannot be read" : "picture of B cannot be read";
        return;
    }
    if (cxA != cxB || cyA != cyB) {
        // Pictures of different sizes have no pixels in common to compare.
        pResult->fPicturesDiffer = true;
        pResult->cPixelsDiffering = std::max(static_cast<long long>(cxA) * cyA, static_cast<long long>(cxB) * cyB);
        pResult->pictureNote = "size " + std::to_string(cxA) + "x" + std::to_string(cyA) + " against " +
                               std::to_string(cxB) + "x" + std::to_string(cyB) + ": every pixel counts as differing";
        return;
    }
    long long cDiffering = 0;
    for (size_t i = 0; i < pixelsA.size(); ++i)
        cDiffering += (pixelsA[i] & 0x00FFFFFF) != (pixelsB[i] & 0x00FFFFFF) ? 1 : 0;
    // Equal pixels under unequal hashes (a record made with another hash) are the same picture.
    pResult->cPixelsDiffering = cDiffering;
    pResult->fPicturesDiffer = cDiffering > 0;
}

// Console text goes out as the console's own wide text; redirected output as UTF-8.
void PrintLine(FILE* pFile, const std::wstring& line)
{
    HANDLE hOut = GetStdHandle(pFile == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD dwMode = 0;
    if (hOut != INVALID_HANDLE_VALUE && GetConsoleMode(hOut, &dwMode)) {
        std::fflush(pFile);
        const std::wstring text = line + L"\r\n";
        DWORD cchWritten = 0;
        WriteConsoleW(hOut, text.c_str(), static_cast<DWORD>(text.size()), &cchWritten, nullptr);
        return;
    }
    std::fputs((e2e::Narrow(line) + "\n").c_str(), pFile);
    std::fflush(pFile);
}

std::wstring StepName(const StepComparison& step)
{
    return e2e::Widen(step.configKey + " / " + step.stepKey + " (" + step.stepTitle + ")");
}

void PrintList(const std::wstring& heading, const std::vector<std::wstring>& lines)
{
    PrintLine(stdout, heading + (lines.empty() ? L": none" : L":"));
    for (const std::wstring& line : lines)
        PrintLine(stdout, L"  " + line);
}

}  // namespace

Comparison CompareRecords(const json& recordA, const std::wstring& folderA, const json& recordB,
                          const std::wstring& folderB)
{
    Comparison comparison;
    const auto add = [&comparison](const json& configuration, const json& step) -> StepComparison& {
        StepComparison result;
        result.configKey = configuration.at("key").get<std::string>();
        result.configTitle = configuration.at("title").get<std::string>();
        result.stepKey = step.at("key").get<std::string>();
        result.stepTitle = step.at("title").get<std::string>();
        comparison.steps.push_back(result);
        return comparison.steps.back();
    };
    // Where each (configuration, step) of B is, so A's order leads and B's extras follow.
    std::map<std::pair<std::string, std::string>, const json*> stepsB;
    for (const json& configuration : recordB.at("configurations")) {
        for (const json& step : configuration.at("steps"))
            stepsB[{configuration.at("key").get<std::string>(), step.at("key").get<std::string>()}] = &step;
    }
    for (const json& configuration : recordA.at("configurations")) {
        for (const json& step : configuration.at("steps")) {
            StepComparison& result = add(configuration, step);
            result.pStepA = &step;
            const auto it = stepsB.find({result.configKey, result.stepKey});
            if (it == stepsB.end())
                continue;
            result.pStepB = it->second;
            stepsB.erase(it);
            // A step that could not be driven as planned has no answer to agree with.
            result.fAnswersDiffer = AnswerKey(step) != AnswerKey(*result.pStepB);
            ComparePictures(step, folderA, *result.pStepB, folderB, &result);
        }
    }
    for (const json& configuration : recordB.at("configurations")) {
        for (const json& step : configuration.at("steps")) {
            if (stepsB.count({configuration.at("key").get<std::string>(), step.at("key").get<std::string>()}))
                add(configuration, step).pStepB = &step;
        }
    }
    return comparison;
}

int RunComparison(const std::wstring& argA, const std::wstring& argB, const std::wstring& outFolder)
{
    json recordA, recordB;
    std::wstring pathA, pathB, error;
    if (!LoadRecord(argA, &recordA, &pathA, &error) || !LoadRecord(argB, &recordB, &pathB, &error)) {
        PrintLine(stderr, L"tarnwell-tour: " + error);
        return 2;
    }
    const ComparedRecord a = {&recordA, pathA, RecordFolder(pathA)};
    const ComparedRecord b = {&recordB, pathB, RecordFolder(pathB)};
    const Comparison comparison = CompareRecords(recordA, a.folder, recordB, b.folder);

    std::vector<std::wstring> answers, pictures, onlyA, onlyB;
    for (const StepComparison& step : comparison.steps) {
        if (!step.pStepB)
            onlyA.push_back(StepName(step));
        else if (!step.pStepA)
            onlyB.push_back(StepName(step));
        if (step.fAnswersDiffer)
            answers.push_back(StepName(step));
        if (step.fPicturesDiffer) {
            std::string how = step.cPixelsDiffering >= 0 ? Counted(step.cPixelsDiffering, "pixel", "pixels") : "";
            if (!step.pictureNote.empty())
                how += (how.empty() ? "" : "; ") + step.pictureNote;
            pictures.push_back(StepName(step) + L": " + e2e::Widen(how));
        }
    }
    if (!WriteComparePage(a, b, comparison, outFolder, &error)) {
        PrintLine(stderr, L"tarnwell-tour: " + error);
        return 2;
    }
    PrintLine(stdout, L"A: " + pathA);
    PrintLine(stdout, L"B: " + pathB);
    PrintList(L"answers differ", answers);
    PrintList(L"pictures differ", pictures);
    PrintList(L"only in A", onlyA);
    PrintList(L"only in B", onlyB);
    const bool fAgree = answers.empty() && pictures.empty() && onlyA.empty() && onlyB.empty();
    PrintLine(stdout, std::wstring(fAgree ? L"the records agree" : L"the records differ") + L"; written " +
                          outFolder + L"\\compare.html");
    return fAgree ? 0 : 1;
}

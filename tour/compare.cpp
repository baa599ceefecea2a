#include "tour/compare.h"

#include <algorithm>
#include <map>

#include "tour/answer.h"
#include "tour/png.h"
#include "tour/record_read.h"

namespace {

using nlohmann::json;

std::string PictureHash(const json& step)
{
    // The "picture" member must be there, null for a step without one: at() throws when it is
    // missing.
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

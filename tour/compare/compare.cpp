#include "tour/compare/compare.h"

#include <algorithm>
#include <map>
#include <set>

#include "tour/compare/pixel_comparison.h"
#include "tour/record/answer.h"
#include "tour/record/exit_code_text.h"
#include "tour/record/record_read.h"

namespace {

using nlohmann::json;

// pPixels: the pairs already counted, which many steps show.
void ComparePictures(const json& stepA, const std::wstring& folderA, const json& stepB, const std::wstring& folderB,
                     const CompareOptions& options, CPictureChecks* pChecks, CPixelComparisons* pPixels,
                     StepComparison* pResult)
{
    // Every picture is read and checked, whether or not its hash is the other side's: a
    // record's hash is only its word for the file.
    pResult->pictureA = pChecks->Check(folderA, stepA.at("picture"), true);
    pResult->pictureB = pChecks->Check(folderB, stepB.at("picture"), false);
    const CheckedPicture& a = pResult->pictureA;
    const CheckedPicture& b = pResult->pictureB;
    if (!a.fClaimed && !b.fClaimed)
        return;
    if (!a.fClaimed || !b.fClaimed) {
        pResult->fPicturesDiffer = true;
        pResult->pictureNote = !a.fClaimed ? "no picture in A" : "no picture in B";
        return;
    }
    if (!a.IsGood() || !b.IsGood()) {
        pResult->fPicturesDiffer = true;
        pResult->pictureNote = !a.IsGood() ? "picture of A " + a.problem : "picture of B " + b.problem;
        return;
    }
    if (a.claim.hash == b.claim.hash)
        return;
    if (pPixels->Find(a, stepA.at("picture"), b, stepB.at("picture"), pResult))
        return;
    const DecodedPicture* pA = pChecks->Pixels(folderA, a);
    const DecodedPicture* pB = pChecks->Pixels(folderB, b);
    if (!pA || !pB) {
        pResult->fPicturesDiffer = true;
        pResult->pictureNote = "picture of " + std::string(!pA ? "A" : "B") + " changed since it was checked";
        return;
    }
    if (pA->cx != pB->cx || pA->cy != pB->cy) {
        // Pictures of different sizes have no pixels in common to compare.
        pResult->fPicturesDiffer = true;
        pResult->cPixelsDiffering =
            std::max(static_cast<long long>(pA->cx) * pA->cy, static_cast<long long>(pB->cx) * pB->cy);
        pResult->pictureNote = "size " + std::to_string(pA->cx) + "x" + std::to_string(pA->cy) + " against " +
                               std::to_string(pB->cx) + "x" + std::to_string(pB->cy) +
                               ": every pixel counts as differing";
        return;
    }
    ComparePixels(*pA, stepA.at("picture"), *pB, stepB.at("picture"), options, pChecks->Budget(), pResult);
    pPixels->Keep(a, stepA.at("picture"), b, stepB.at("picture"), *pResult);
}

// The known fields, then any other field either environment has.
std::vector<std::string> EnvironmentFieldsOf(const json& environmentA, const json& environmentB)
{
    std::vector<std::string> fields = EnvironmentFields();
    std::set<std::string> seen(fields.begin(), fields.end());
    for (const json* pEnvironment : {&environmentA, &environmentB}) {
        for (auto it = pEnvironment->begin(); it != pEnvironment->end(); ++it) {
            if (seen.insert(it.key()).second)
                fields.push_back(it.key());
        }
    }
    return fields;
}

bool HasEnvironment(const json& configuration)
{
    const auto it = configuration.find("environment");
    return it != configuration.end() && it->is_object();
}

void CompareConfigurations(const json& configA, const json& configB, ConfigurationComparison* pResult)
{
    pResult->fProblemDiffers =
        tour::ProblemKey(configA.value("problem", json())) != tour::ProblemKey(configB.value("problem", json()));
    if (!HasEnvironment(configA) || !HasEnvironment(configB)) {
        pResult->fEnvironmentUnknown = true;
        return;
    }
    const auto itA = configA.find("environment");
    const auto itB = configB.find("environment");
    for (const std::string& field : EnvironmentFieldsOf(*itA, *itB)) {
        // A field one record lacks differs from any value the other has.
        const auto valueA = itA->find(field);
        const auto valueB = itB->find(field);
        const bool fInA = valueA != itA->end(), fInB = valueB != itB->end();
        if (fInA != fInB || (fInA && *valueA != *valueB))
            pResult->environmentDiffers.push_back(field);
    }
}

std::vector<ConfigurationComparison> CompareConfigurationsOf(const json& recordA, const json& recordB)
{
    std::vector<ConfigurationComparison> result;
    const auto find = [&result](const std::string& key) {
        return std::find_if(result.begin(), result.end(),
                            [&key](const ConfigurationComparison& c) { return c.key == key; });
    };
    for (const json& configuration : recordA.at("configurations")) {
        ConfigurationComparison compared;
        compared.key = configuration.at("key").get<std::string>();
        compared.title = configuration.at("title").get<std::string>();
        compared.pConfigA = &configuration;
        result.push_back(compared);
    }
    for (const json& configuration : recordB.at("configurations")) {
        const std::string key = configuration.at("key").get<std::string>();
        auto it = find(key);
        if (it == result.end()) {
            ConfigurationComparison compared;
            compared.key = key;
            compared.title = configuration.at("title").get<std::string>();
            result.push_back(compared);
            it = result.end() - 1;
        }
        it->pConfigB = &configuration;
        if (it->pConfigA)
            CompareConfigurations(*it->pConfigA, configuration, &*it);
    }
    return result;
}

// pChecks: the files already read, so that the baseline's are decoded once for all records.
Comparison CompareRecordsWith(const json& recordA, const std::wstring& folderA, const json& recordB,
                              const std::wstring& folderB, const CompareOptions& options, CPictureChecks* pChecks,
                              CPixelComparisons* pPixels)
{
    Comparison comparison;
    comparison.configurations = CompareConfigurationsOf(recordA, recordB);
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
            if (it == stepsB.end()) {
                // Shown on the page as the only side.
                result.pictureA = pChecks->Check(folderA, step.at("picture"), true);
                continue;
            }
            result.pStepB = it->second;
            stepsB.erase(it);
            // A step that could not be driven as planned has no answer to agree with.
            result.fAnswersDiffer = AnswerKey(step) != AnswerKey(*result.pStepB);
            ComparePictures(step, folderA, *result.pStepB, folderB, options, pChecks, pPixels, &result);
        }
    }
    for (const json& configuration : recordB.at("configurations")) {
        for (const json& step : configuration.at("steps")) {
            if (!stepsB.count({configuration.at("key").get<std::string>(), step.at("key").get<std::string>()}))
                continue;
            StepComparison& result = add(configuration, step);
            result.pStepB = &step;
            result.pictureB = pChecks->Check(folderB, step.at("picture"), false);
        }
    }
    return comparison;
}

}  // namespace

Comparison CompareRecords(const json& recordA, const std::wstring& folderA, const json& recordB,
                          const std::wstring& folderB, const CompareOptions& options)
{
    // The record files are not read here: only their folders matter.
    return CompareWithBaseline({{&recordA, std::wstring(), folderA}, {&recordB, std::wstring(), folderB}}, options)
        .front();
}

const std::vector<std::string>& EnvironmentFields()
{
    static const std::vector<std::string> c_fields = {"fontSmoothing", "fontSmoothingType", "dpiX",         "dpiY",
                                                      "colourDepth",   "screen",            "visualStyles", "listViewFont"};
    return c_fields;
}

std::vector<Comparison> CompareWithBaseline(const std::vector<ComparedRecord>& records, const CompareOptions& options)
{
    CPixelBudget budget;
    CPictureChecks checks(&budget);
    CPixelComparisons pixels;
    std::vector<Comparison> comparisons;
    for (size_t i = 1; i < records.size(); ++i) {
        comparisons.push_back(CompareRecordsWith(*records[0].pRecord, records[0].folder, *records[i].pRecord,
                                                 records[i].folder, options, &checks, &pixels));
        checks.ForgetPixels();
    }
    return comparisons;
}

int ComparisonOutcome(const Comparison& comparison)
{
    bool fPictures = false;
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        if (!configuration.pConfigA || !configuration.pConfigB || configuration.fProblemDiffers)
            return c_nAnswersDiffer;
    }
    for (const StepComparison& step : comparison.steps) {
        if (!InBoth(step) || step.fAnswersDiffer)
            return c_nAnswersDiffer;
        fPictures = fPictures || step.fPicturesDiffer;
    }
    return fPictures ? c_nOnlyPicturesDiffer : c_nRecordsAgree;
}

int ComparisonOutcome(const std::vector<Comparison>& comparisons)
{
    int nOutcome = c_nRecordsAgree;
    for (const Comparison& comparison : comparisons) {
        const int n = ComparisonOutcome(comparison);
        if (n == c_nAnswersDiffer)
            return n;
        if (n == c_nOnlyPicturesDiffer)
            nOutcome = n;
    }
    return nOutcome;
}

std::vector<std::string> EnvironmentDifferences(const Comparison& comparison)
{
    std::vector<std::string> fields;
    std::set<std::string> differing;
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        for (const std::string& field : configuration.environmentDiffers) {
            if (differing.insert(field).second)
                fields.push_back(field);
        }
    }
    // In the record's order of fields, whichever configuration named them first.
    std::vector<std::string> ordered;
    std::set<std::string> placed;
    for (const std::string& field : EnvironmentFields()) {
        if (differing.count(field) && placed.insert(field).second)
            ordered.push_back(field);
    }
    for (const std::string& field : fields) {
        if (placed.insert(field).second)
            ordered.push_back(field);
    }
    return ordered;
}

bool EnvironmentUnknown(const Comparison& comparison)
{
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        if (configuration.pConfigA && configuration.pConfigB && configuration.fEnvironmentUnknown)
            return true;
    }
    return false;
}

std::string EnvironmentNote(const Comparison& comparison, const std::string& nameA, const std::string& nameB)
{
    // A record may name many fields of its own: the first few stand for them on every line.
    constexpr size_t c_cFieldsNamed = 8;
    std::string note;
    const std::vector<std::string> fields = EnvironmentDifferences(comparison);
    for (size_t i = 0; i < fields.size() && i < c_cFieldsNamed; ++i)
        note += (note.empty() ? "" : ", ") + fields[i];
    if (fields.size() > c_cFieldsNamed)
        note += " and " + std::to_string(fields.size() - c_cFieldsNamed) + " more";
    if (!note.empty())
        note = "the pictures may differ because " + note + " differ";
    if (!EnvironmentUnknown(comparison))
        return note;
    bool fUnknownA = false, fUnknownB = false;
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        if (!configuration.pConfigA || !configuration.pConfigB)
            continue;
        fUnknownA = fUnknownA || !HasEnvironment(*configuration.pConfigA);
        fUnknownB = fUnknownB || !HasEnvironment(*configuration.pConfigB);
    }
    const std::string unknown = fUnknownA && fUnknownB
                                    ? "the environments of " + nameA + " and " + nameB +
                                          " are unknown, so the pictures may differ for a reason they would show"
                                    : "the environment of " + (fUnknownA ? nameA : nameB) +
                                          " is unknown, so the pictures may differ for a reason it would show";
    return note + (note.empty() ? "" : "; ") + unknown;
}

std::string RecordLetter(size_t iRecord)
{
    return iRecord < 26 ? std::string(1, static_cast<char>('A' + iRecord)) : "R" + std::to_string(iRecord + 1);
}

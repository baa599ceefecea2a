#include "tour/compare/compare.h"

#include <algorithm>
#include <map>

#include "tour/record/answer.h"
#include "tour/record/exit_code_text.h"
#include "tour/record/record_picture.h"
#include "tour/record/record_read.h"

namespace {

using nlohmann::json;

std::string PictureHash(const json& step)
{
    const json& picture = step.at("picture");
    return picture.is_null() ? std::string() : picture.at("hash").get<std::string>();
}

// Every picture is read and checked once, whether or not its hash is the other side's: a
// record's hash is only its word for the file.
class CPictureChecks {
public:
    // Empty when the picture is the one the record describes, else why not.
    const std::string& Problem(const std::wstring& folder, const json& picture)
    {
        const std::wstring path = PicturePath(folder, picture.at("file").get<std::string>());
        const auto it = m_problems.find(path);
        if (it != m_problems.end())
            return it->second;
        RecordPicture read;
        std::string why;
        ReadRecordPicture(folder, picture, &read, &why);
        return m_problems[path] = why;
    }

private:
    std::map<std::wstring, std::string> m_problems;
};

void ComparePictures(const json& stepA, const std::wstring& folderA, const json& stepB, const std::wstring& folderB,
                     CPictureChecks* pChecks, StepComparison* pResult)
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
    const std::string& problemA = pChecks->Problem(folderA, pictureA);
    const std::string& problemB = pChecks->Problem(folderB, pictureB);
    if (!problemA.empty() || !problemB.empty()) {
        pResult->fPicturesDiffer = true;
        pResult->pictureNote = !problemA.empty() ? "picture of A " + problemA : "picture of B " + problemB;
        return;
    }
    if (PictureHash(stepA) == PictureHash(stepB))
        return;
    RecordPicture a, b;
    std::string why;
    if (!ReadRecordPicture(folderA, pictureA, &a, &why) || !ReadRecordPicture(folderB, pictureB, &b, &why)) {
        // Changed since it was checked a moment ago.
        pResult->fPicturesDiffer = true;
        pResult->pictureNote = "picture " + why;
        return;
    }
    if (a.cx != b.cx || a.cy != b.cy) {
        // Pictures of different sizes have no pixels in common to compare.
        pResult->fPicturesDiffer = true;
        pResult->cPixelsDiffering = std::max(static_cast<long long>(a.cx) * a.cy, static_cast<long long>(b.cx) * b.cy);
        pResult->pictureNote = "size " + std::to_string(a.cx) + "x" + std::to_string(a.cy) + " against " +
                               std::to_string(b.cx) + "x" + std::to_string(b.cy) + ": every pixel counts as differing";
        return;
    }
    long long cDiffering = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        cDiffering += a.pixels[i] != b.pixels[i] ? 1 : 0;
    pResult->cPixelsDiffering = cDiffering;
    pResult->fPicturesDiffer = cDiffering > 0;
}

// The known fields, then any other field either environment has.
std::vector<std::string> EnvironmentFieldsOf(const json& environmentA, const json& environmentB)
{
    std::vector<std::string> fields = EnvironmentFields();
    for (const json* pEnvironment : {&environmentA, &environmentB}) {
        for (auto it = pEnvironment->begin(); it != pEnvironment->end(); ++it) {
            if (std::find(fields.begin(), fields.end(), it.key()) == fields.end())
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

}  // namespace

namespace {

// pChecks: the pictures already read, so that the baseline's are checked once for all records.
Comparison CompareRecordsWith(const json& recordA, const std::wstring& folderA, const json& recordB,
                              const std::wstring& folderB, CPictureChecks* pChecks)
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
            if (it == stepsB.end())
                continue;
            result.pStepB = it->second;
            stepsB.erase(it);
            // A step that could not be driven as planned has no answer to agree with.
            result.fAnswersDiffer = AnswerKey(step) != AnswerKey(*result.pStepB);
            ComparePictures(step, folderA, *result.pStepB, folderB, pChecks, &result);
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

}  // namespace

Comparison CompareRecords(const json& recordA, const std::wstring& folderA, const json& recordB,
                          const std::wstring& folderB)
{
    CPictureChecks checks;
    return CompareRecordsWith(recordA, folderA, recordB, folderB, &checks);
}

const std::vector<std::string>& EnvironmentFields()
{
    static const std::vector<std::string> c_fields = {"fontSmoothing", "fontSmoothingType", "dpiX",         "dpiY",
                                                      "colourDepth",   "screen",            "visualStyles", "listViewFont"};
    return c_fields;
}

std::vector<Comparison> CompareWithBaseline(const std::vector<ComparedRecord>& records)
{
    CPictureChecks checks;
    std::vector<Comparison> comparisons;
    for (size_t i = 1; i < records.size(); ++i)
        comparisons.push_back(CompareRecordsWith(*records[0].pRecord, records[0].folder, *records[i].pRecord,
                                                 records[i].folder, &checks));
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
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        for (const std::string& field : configuration.environmentDiffers) {
            if (std::find(fields.begin(), fields.end(), field) == fields.end())
                fields.push_back(field);
        }
    }
    // In the record's order of fields, whichever configuration named them first.
    std::vector<std::string> ordered;
    for (const std::string& field : EnvironmentFields()) {
        if (std::find(fields.begin(), fields.end(), field) != fields.end())
            ordered.push_back(field);
    }
    for (const std::string& field : fields) {
        if (std::find(ordered.begin(), ordered.end(), field) == ordered.end())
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
    std::string note;
    const std::vector<std::string> fields = EnvironmentDifferences(comparison);
    for (const std::string& field : fields)
        note += (note.empty() ? "" : ", ") + field;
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

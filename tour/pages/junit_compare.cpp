/*
 * Turns finished comparisons into one JUnit XML text. ComparisonJUnit writes the head with a
 * property per record, then a Suite for each configuration of each comparison, then the tail.
 * Suite judges the configuration itself first and then the steps that carry its key, handing the
 * same result list to CountJUnitCase and to JUnitTestCase, so that the suite's totals and its
 * testcases agree. An empty result list means the testcase passed. Steps and configurations are
 * reached through pointers that are null where a record lacks them.
 */
#include "tour/pages/junit_compare.h"

#include "common/text.h"
#include "tour/pages/compare_sections.h"
#include "tour/pages/junit_xml.h"
#include "tour/pages/picture_counts.h"

namespace {

using nlohmann::json;

// A missing field (read with a null default), a stored null and a value of another type all give
// "none"; get() on a non-string would throw.
std::string TextOrNone(const json& value) { return value.is_string() ? value.get<std::string>() : "none"; }

// Every box's icon and text, and the step's problem.
std::string StepAnswerText(const json* pStep)
{
    if (!pStep)
        return "absent";
    // BoxesText ends with a line break even when there is no box, so the problem starts its own
    // line: "no box", then "problem: stuck".
    const std::string text = BoxesText(*pStep);
    const json problem = pStep->value("problem", json());
    return problem.is_string() ? text + "problem: " + problem.get<std::string>() + "\n" : text;
}

std::vector<JUnitResult> StepResults(const StepComparison& step, const std::string& nameA, const std::string& nameB)
{
    std::vector<JUnitResult> results;
    // A step that one record lacks has nothing to compare, so it gives the single "missing"
    // failure and skips the answer and picture checks.
    if (!InBoth(step)) {
        const std::string& name = step.pStepA ? nameA : nameB;
        results.push_back({JUnitResult::Kind::Failure, "missing", "the step is only in " + name,
                           "only " + name + " toured this step"});
        return results;
    }
    // The two checks are independent: a step can carry both an "answer" and a "picture" failure,
    // which CountJUnitCase still counts as one failed testcase.
    if (step.fAnswersDiffer)
        results.push_back({JUnitResult::Kind::Failure, "answer", "the answers differ",
                           nameA + ":\n" + StepAnswerText(step.pStepA) + nameB + ":\n" + StepAnswerText(step.pStepB)});
    if (step.fPicturesDiffer)
        results.push_back({JUnitResult::Kind::Failure, "picture", "the pictures differ: " + PictureDifferenceText(step),
                           PictureDifferenceText(step)});
    return results;
}

std::vector<JUnitResult> ConfigurationResults(const ConfigurationComparison& configuration, const std::string& nameA,
                                              const std::string& nameB)
{
    std::vector<JUnitResult> results;
    // Both pointers must be set before the problems are read, because the other branch
    // dereferences both.
    if (!configuration.pConfigA || !configuration.pConfigB) {
        const std::string& name = configuration.pConfigA ? nameA : nameB;
        results.push_back({JUnitResult::Kind::Failure, "missing", "the configuration is only in " + name,
                           "only " + name + " toured this configuration"});
    } else if (configuration.fProblemDiffers) {
        results.push_back({JUnitResult::Kind::Failure, "answer", "the configuration's problem differs",
                           nameA + ": " + TextOrNone(configuration.pConfigA->value("problem", json())) + "\n" + nameB +
                               ": " + TextOrNone(configuration.pConfigB->value("problem", json())) + "\n"});
    }
    return results;
}

std::string Comctl32Of(const json* pConfiguration)
{
    // "absent" means the record lacks the configuration; "none" means the configuration is there
    // without a version string.
    return pConfiguration ? TextOrNone(pConfiguration->value("comctl32", json())) : "absent";
}

std::string Suite(const Comparison& comparison, const ConfigurationComparison& configuration,
                  const std::string& nameA, const std::string& nameB, bool fManyRecords,
                  const CompareOptions& options)
{
    // With several comparisons the record's name goes into the class name, so that the same step
    // compared in two records stays two testcases: "tarnwell.B.key" and "tarnwell.C.key".
    const std::string classname = "tarnwell." + (fManyRecords ? nameB + "." : std::string()) + configuration.key;
    JUnitSuiteCounts counts;
    std::string testcases;
    const std::vector<JUnitResult> own = ConfigurationResults(configuration, nameA, nameB);
    // The configuration's own testcase is counted too, so a suite with three steps reports four
    // tests.
    CountJUnitCase(own, &counts);
    testcases += JUnitTestCase(classname, "configuration", -1, own, configuration.title);
    for (const StepComparison& step : comparison.steps) {
        // comparison.steps is one flat list over all configurations, so each suite picks out its
        // own by key.
        if (step.configKey != configuration.key)
            continue;
        const std::vector<JUnitResult> results = StepResults(step, nameA, nameB);
        CountJUnitCase(results, &counts);
        std::string out = step.stepTitle;
        // This note goes to system-out only and adds no result, so it alone does not make the
        // testcase fail.
        if (OnlyContentDiffers(step))
            out += "\npictures differ only in the header, icons and labels" +
                   std::string(options.fBackgroundOnly ? " (agree under /pictures:background): " : ": ") +
                   PictureDifferenceText(step);
        testcases += JUnitTestCase(classname, step.stepKey, -1, results, out);
    }
    const std::string properties =
        JUnitProperties({{"comctl32 " + nameA, Comctl32Of(configuration.pConfigA)},
                         {"comctl32 " + nameB, Comctl32Of(configuration.pConfigB)},
                         {"pictures", options.fBackgroundOnly ? "background" : "all"}});
    const std::string name = (fManyRecords ? nameB + " against " + nameA + ": " : std::string()) +
                             configuration.title + " (" + configuration.key + ")";
    return JUnitTestSuite(name, counts, properties, testcases);
}

}  // namespace

std::string ComparisonJUnit(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                            const CompareOptions& options)
{
    std::vector<std::pair<std::string, std::string>> properties;
    for (size_t i = 0; i < records.size(); ++i)
        properties.push_back({"record " + RecordLetter(i), Narrow(records[i].path) + ": " +
                                                               PlatformName(*records[i].pRecord)});
    std::string xml = JUnitHead(properties);
    for (size_t i = 0; i < comparisons.size(); ++i) {
        // A single comparison gets plain names; from two on, each suite and class name also
        // carries its record's letter.
        for (const ConfigurationComparison& configuration : comparisons[i].configurations)
            xml += Suite(comparisons[i], configuration, RecordLetter(0), RecordLetter(i + 1), comparisons.size() > 1,
                         options);
    }
    return xml + JUnitTail();
}

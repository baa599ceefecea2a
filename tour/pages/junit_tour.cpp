/*
 * Turns the record of one tour run into JUnit XML. For each configuration TourJUnit builds the
 * testcases first, counting each as it goes, because the suite's opening tag needs the totals;
 * only then is the suite appended between the shared head and tail. Problems become errors, not
 * failures, and a step or configuration without one passes.
 */
#include "tour/pages/junit_tour.h"

#include "tour/pages/html.h"
#include "tour/pages/junit_xml.h"

namespace {

using nlohmann::json;

// Anything but a string, a missing field's null default included, becomes "unknown" instead of
// making get() throw.
std::string TextOrUnknown(const json& value) { return value.is_string() ? value.get<std::string>() : "unknown"; }

std::vector<JUnitResult> ProblemResults(const json& problem)
{
    if (!problem.is_string())
        return {};
    // The type stays empty, which makes JUnitTestCase leave out the type attribute.
    return {{JUnitResult::Kind::Error, "", problem.get<std::string>(), problem.get<std::string>()}};
}

}  // namespace

std::string TourJUnit(const json& record, const std::vector<std::vector<double>>& stepSeconds)
{
    const std::string platform = PlatformText(record);
    // at() throws when the record has no "program", while a missing "sha256" only gives "unknown".
    const std::string program = TextOrUnknown(record.at("program").value("sha256", json()));
    std::string xml = JUnitHead({{"platform", platform}, {"program sha256", program}});
    const json& configurations = record.at("configurations");
    for (size_t iConfiguration = 0; iConfiguration < configurations.size(); ++iConfiguration) {
        const json& configuration = configurations[iConfiguration];
        const std::string key = configuration.at("key").get<std::string>();
        const std::string classname = "tarnwell." + key;
        JUnitSuiteCounts counts;
        std::string testcases;
        const std::vector<JUnitResult> own = ProblemResults(configuration.value("problem", json()));
        CountJUnitCase(own, &counts);
        testcases += JUnitTestCase(classname, "configuration", -1, own, configuration.at("title").get<std::string>());
        const json& steps = configuration.at("steps");
        for (size_t iStep = 0; iStep < steps.size(); ++iStep) {
            const json& step = steps[iStep];
            const std::vector<JUnitResult> results = ProblemResults(step.value("problem", json()));
            CountJUnitCase(results, &counts);
            // Both indexes are checked, so stepSeconds may be empty or shorter than the record.
            // With {{0.5}}, the first step gets time="0.500" and the second gets -1, hence no time
            // attribute.
            const double seconds = iConfiguration < stepSeconds.size() && iStep < stepSeconds[iConfiguration].size()
                                       ? stepSeconds[iConfiguration][iStep]
                                       : -1;
            testcases += JUnitTestCase(classname, step.at("key").get<std::string>(), seconds, results,
                                       step.at("title").get<std::string>() + "\n" + BoxesText(step));
        }
        const std::string properties =
            JUnitProperties({{"platform", platform},
                             {"program sha256", program},
                             {"comctl32", TextOrUnknown(configuration.value("comctl32", json()))},
                             {"comctl32 path", TextOrUnknown(configuration.value("comctl32_path", json()))}});
        xml += JUnitTestSuite(configuration.at("title").get<std::string>() + " (" + key + ")", counts, properties,
                              testcases);
    }
    return xml + JUnitTail();
}

/*
 * Runs a comparison from the command line: it loads the named records, compares each later one
 * with the first, writes the page and the optional JUnit file, and prints the result.
 * RunComparison drives this, and its unusable lambda is the way out on the failures it detects,
 * clearing earlier or partial results before it returns c_nUnusable. A CCompareOutputs object
 * carries what may be removed and what must be spared, so inputs are registered with it before
 * anything is written or deleted. The printing helpers take UTF-8 text and widen it on the way
 * out.
 */
#include "tour/compare_command.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <new>

#include "common/text.h"
#include "tour/compare/compare.h"
#include "tour/compare_outputs.h"
#include "tour/pages/compare_sections.h"
#include "tour/pages/html.h"
#include "tour/pages/junit_compare.h"
#include "tour/pages/junit_file.h"
#include "tour/pages/picture_counts.h"
#include "tour/options.h"
#include "tour/record/record_read.h"

namespace {

using nlohmann::json;

constexpr int c_nUnusable = 2;

// Console text goes out as the console's own wide text; redirected output as UTF-8.
void PrintLine(FILE* pFile, const std::wstring& line)
{
    HANDLE hOut = GetStdHandle(pFile == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD dwMode = 0;
    // GetConsoleMode succeeds for a console handle and fails for a file or pipe, which is how
    // redirected output is told apart.
    if (hOut != INVALID_HANDLE_VALUE && GetConsoleMode(hOut, &dwMode)) {
        // WriteConsoleW bypasses the C runtime's buffer, so text still waiting there is pushed out
        // first to keep the lines in order.
        std::fflush(pFile);
        const std::wstring text = line + L"\r\n";
        DWORD cchWritten = 0;
        WriteConsoleW(hOut, text.c_str(), static_cast<DWORD>(text.size()), &cchWritten, nullptr);
        return;
    }
    std::fputs((Narrow(line) + "\n").c_str(), pFile);
    std::fflush(pFile);
}

void PrintLine(const std::string& line) { PrintLine(stdout, Widen(line)); }

std::string StepName(const StepComparison& step)
{
    return step.configKey + " / " + step.stepKey + " (" + step.stepTitle + ")";
}

// A record may hold thousands of steps that differ, with names of thousands of bytes: the
// console shows the first of them, each cut short, and how many more there are.
constexpr size_t c_cLinesListed = 40;
constexpr size_t c_cchLineShown = 200;

std::string Shortened(const std::string& line)
{
    // The limit counts bytes of UTF-8, not characters, and the dots come on top of the cut text.
    if (line.size() <= c_cchLineShown)
        return line;
    return Utf8Start(line, c_cchLineShown) + "...";
}

void PrintList(const std::string& indent, const std::string& heading, const std::vector<std::string>& lines)
{
    PrintLine(indent + heading + (lines.empty() ? ": none" : ":"));
    // With 45 lines, 40 are printed and then "and 5 more"; with exactly 40 there is no closing
    // line.
    for (size_t i = 0; i < lines.size() && i < c_cLinesListed; ++i)
        PrintLine(indent + "  " + Shortened(lines[i]));
    if (lines.size() > c_cLinesListed)
        PrintLine(indent + "  and " + std::to_string(lines.size() - c_cLinesListed) + " more");
}

// The lists of what differs between the baseline (nameA) and another record (nameB).
void PrintComparison(const Comparison& comparison, const std::string& nameA, const std::string& nameB,
                     const std::string& indent)
{
    std::vector<std::string> answers, pictures, contentOnly, onlyA, onlyB, problems;
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        if (configuration.fProblemDiffers)
            problems.push_back(configuration.key + " (" + configuration.title + ")");
    }
    for (const StepComparison& step : comparison.steps) {
        // Being in one record only and the answer and picture flags are tested apart, so one step
        // can appear in several lists.
        if (!step.pStepB)
            onlyA.push_back(StepName(step));
        else if (!step.pStepA)
            onlyB.push_back(StepName(step));
        if (step.fAnswersDiffer)
            answers.push_back(StepName(step));
        // A step goes into at most one of the two picture lists. The second is for steps whose
        // content pixels differ while fPicturesDiffer stayed false, as ComparePixels leaves it
        // under fBackgroundOnly.
        if (step.fPicturesDiffer)
            pictures.push_back(StepName(step) + ": " + PictureDifferenceText(step));
        else if (OnlyContentDiffers(step))
            contentOnly.push_back(StepName(step) + ": " + PictureDifferenceText(step));
    }
    PrintList(indent, "answers differ", answers);
    PrintList(indent, "configurations whose problem differs", problems);
    PrintList(indent, "pictures differ", pictures);
    if (!contentOnly.empty())
        PrintList(indent, "pictures differ only in the header, icons and labels", contentOnly);
    PrintList(indent, "only in " + nameA, onlyA);
    PrintList(indent, "only in " + nameB, onlyB);
    const std::string note = EnvironmentNote(comparison, nameA, nameB);
    PrintLine(indent + "environments: " + (note.empty() ? "the same" : note));
}

std::string OutcomeText(int nOutcome, const CompareOptions& options)
{
    switch (nOutcome) {
    case c_nRecordsAgree:
        return options.fBackgroundOnly ? "the records agree (pictures compared by their backgrounds)"
                                       : "the records agree";
    case c_nOnlyPicturesDiffer:
        return options.fBackgroundOnly ? "the records answer alike; only pictures' backgrounds differ"
                                       : "the records answer alike; only pictures differ";
    // Every outcome other than the two above lands here, so a new outcome code needs its own case
    // to be worded differently.
    default: return "the records differ";
    }
}

// A comparison that ends with 2 leaves no page of an earlier one claiming a result, and none of
// the copies it made itself.
int Unusable(const std::wstring& error, const CCompareOutputs& outputs)
{
    PrintLine(stderr, L"tarnwell-tour: " + error);
    outputs.RemoveAll();
    return c_nUnusable;
}

// Nor a JUnit file of an earlier one, when the tour wrote it and it is none of the records.
void RemoveEarlierJUnitFile(const std::wstring& junitPath, const std::vector<std::wstring>& args)
{
    if (junitPath.empty())
        return;
    std::vector<std::wstring> inputs;
    for (const std::wstring& arg : args)
        inputs.push_back(RecordFileOf(arg));
    RemoveTourJUnitFile(junitPath, inputs);
}

}  // namespace

void RemoveEarlierComparePage(const std::vector<std::wstring>& args, const std::wstring& outFolder,
                              const std::wstring& junitPath)
{
    CCompareOutputs outputs(outFolder);
    // The records must be added before RemovePage, which spares a file only if it is known as an
    // input. They are not loaded here, so the pictures they name are not known.
    for (const std::wstring& arg : args)
        outputs.AddNamedRecord(arg);
    outputs.RemovePage();
    RemoveEarlierJUnitFile(junitPath, args);
}

int RunComparison(const std::vector<std::wstring>& args, const std::wstring& outFolder,
                  const CompareCommandOptions& options)
{
    CCompareOutputs outputs(outFolder, options.junitPath);
    // The JUnit file is handled here because CCompareOutputs::RemoveAll deals with the page and
    // the picture copies, not with the JUnit path.
    const auto unusable = [&](const std::wstring& error) {
        RemoveEarlierJUnitFile(options.junitPath, args);
        return Unusable(error, outputs);
    };
    // Done ahead of the first check that can fail, because unusable deletes page files and must
    // already know which of them are records.
    for (const std::wstring& arg : args)
        outputs.AddNamedRecord(arg);
    if (args.size() < 2 || args.size() > tour::c_cCompareRecordsMax)
        return unusable(L"/compare takes 2 to " + std::to_wstring(tour::c_cCompareRecordsMax) +
                            L" records, not " + std::to_wstring(args.size()));
    // Sized once and never grown: records and pointers both hold addresses of its elements, which
    // a reallocation would leave dangling.
    std::vector<json> loaded(args.size());
    std::vector<ComparedRecord> records;
    for (size_t i = 0; i < args.size(); ++i) {
        std::wstring path, error;
        if (!LoadRecord(args[i], &loaded[i], &path, &error))
            return unusable(error);
        records.push_back({&loaded[i], path, RecordFolder(path)});
    }
    std::vector<const json*> pointers;
    for (const json& record : loaded)
        pointers.push_back(&record);
    std::wstring togetherError;
    if (!RecordsFitTogether(pointers, &togetherError))
        return unusable(togetherError);
    // This fills in the pictures as inputs and the places of their copies, so it must come before
    // OutputOnInput and NoteCopiesBefore, which both walk those places.
    outputs.AddRecords(records);
    const std::wstring onInput = outputs.OutputOnInput();
    if (!onInput.empty())
        return unusable(onInput);
    // The last step before writing begins: a later failure compares write times with these to tell
    // this run's copies from those that were there already.
    outputs.NoteCopiesBefore();
    std::vector<Comparison> comparisons;
    try {
        comparisons = CompareWithBaseline(records, options.compare);
        std::wstring error;
        if (!WriteComparePage(records, comparisons, outFolder, &error))
            return unusable(error);
        if (!options.junitPath.empty() &&
            !WriteJUnitFile(options.junitPath, ComparisonJUnit(records, comparisons, options.compare), &error))
            return unusable(error);
    } catch (const std::bad_alloc&) {
        // The bounds LoadRecord checks keep records far below this: it is the machine's memory.
        return unusable(L"not enough memory to compare the records");
    } catch (const std::exception& e) {
        return unusable(Widen(e.what()));
    }

    for (size_t i = 0; i < records.size(); ++i)
        PrintLine(stdout, Widen(RecordLetter(i) + ": ") + records[i].path);
    const int nOutcome = ComparisonOutcome(comparisons);
    if (records.size() == 2) {
        PrintComparison(comparisons[0], "A", "B", "");
    } else {
        // comparisons[i] belongs to records[i + 1], hence the shifted letter: with three records,
        // comparisons[0] is B against A and comparisons[1] is C against A.
        for (size_t i = 0; i < comparisons.size(); ++i) {
            const std::string note = EnvironmentNote(comparisons[i], RecordLetter(0), RecordLetter(i + 1));
            PrintLine(RecordLetter(i + 1) + " against " + RecordLetter(0) + ": " +
                      OutcomeText(ComparisonOutcome(comparisons[i]), options.compare) +
                      (note.empty() ? "" : "; " + note));
            PrintComparison(comparisons[i], RecordLetter(0), RecordLetter(i + 1), "  ");
        }
    }
    // Two records: the environments' note on the summary line; more: on each record's line above.
    std::string summary = OutcomeText(nOutcome, options.compare);
    const std::string note = records.size() == 2 ? EnvironmentNote(comparisons[0], "A", "B") : std::string();
    summary += note.empty() ? "" : "; " + note;
    PrintLine(stdout, Widen(summary + "; written ") + outFolder + L"\\compare.html" +
                          (options.junitPath.empty() ? L"" : L" and " + options.junitPath));
    // The outcome over all the comparisons is also what the caller gets, so the summary line and
    // the return value agree.
    return nOutcome;
}

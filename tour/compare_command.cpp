#include "tour/compare_command.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <new>

#include "common/text.h"
#include "tour/compare/compare.h"
#include "tour/compare/pixel_budget.h"
#include "tour/compare_output.h"
#include "tour/compare_outputs.h"
#include "tour/pages/compare_sections.h"
#include "tour/pages/html.h"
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
    if (hOut != INVALID_HANDLE_VALUE && GetConsoleMode(hOut, &dwMode)) {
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
    if (line.size() <= c_cchLineShown)
        return line;
    size_t cch = c_cchLineShown;
    while (cch > 0 && (static_cast<unsigned char>(line[cch]) & 0xC0) == 0x80)
        --cch;  // not inside a UTF-8 sequence
    return line.substr(0, cch) + "...";
}

void PrintList(const std::string& indent, const std::string& heading, const std::vector<std::string>& lines)
{
    PrintLine(indent + heading + (lines.empty() ? ": none" : ":"));
    for (size_t i = 0; i < lines.size() && i < c_cLinesListed; ++i)
        PrintLine(indent + "  " + Shortened(lines[i]));
    if (lines.size() > c_cLinesListed)
        PrintLine(indent + "  and " + std::to_string(lines.size() - c_cLinesListed) + " more");
}

// The lists of what differs between the baseline (nameA) and another record (nameB).
void PrintComparison(const Comparison& comparison, const std::string& nameA, const std::string& nameB,
                     const std::string& indent)
{
    std::vector<std::string> answers, pictures, onlyA, onlyB, problems;
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        if (configuration.fProblemDiffers)
            problems.push_back(configuration.key + " (" + configuration.title + ")");
    }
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
            pictures.push_back(StepName(step) + ": " + how);
        }
    }
    PrintList(indent, "answers differ", answers);
    PrintList(indent, "configurations whose problem differs", problems);
    PrintList(indent, "pictures differ", pictures);
    PrintList(indent, "only in " + nameA, onlyA);
    PrintList(indent, "only in " + nameB, onlyB);
    const std::string note = EnvironmentNote(comparison, nameA, nameB);
    PrintLine(indent + "environments: " + (note.empty() ? "the same" : note));
}

std::string OutcomeText(int nOutcome)
{
    switch (nOutcome) {
    case c_nRecordsAgree: return "the records agree";
    case c_nOnlyPicturesDiffer: return "the records answer alike; only pictures differ";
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

}  // namespace

void RemoveEarlierComparePage(const std::vector<std::wstring>& args, const std::wstring& outFolder)
{
    CCompareOutputs outputs(outFolder);
    for (const std::wstring& arg : args)
        outputs.AddNamedRecord(arg);
    outputs.RemovePage();
}

int RunComparison(const std::vector<std::wstring>& args, const std::wstring& outFolder)
{
    CCompareOutputs outputs(outFolder);
    for (const std::wstring& arg : args)
        outputs.AddNamedRecord(arg);
    if (args.size() < 2 || args.size() > tour::c_cCompareRecordsMax)
        return Unusable(L"/compare takes 2 to " + std::to_wstring(tour::c_cCompareRecordsMax) +
                            L" records, not " + std::to_wstring(args.size()),
                        outputs);
    std::vector<json> loaded(args.size());
    std::vector<ComparedRecord> records;
    for (size_t i = 0; i < args.size(); ++i) {
        std::wstring path, error;
        if (!LoadRecord(args[i], &loaded[i], &path, &error))
            return Unusable(error, outputs);
        records.push_back({&loaded[i], path, RecordFolder(path)});
    }
    std::vector<const json*> pointers;
    for (const json& record : loaded)
        pointers.push_back(&record);
    std::wstring togetherError;
    if (!RecordsFitTogether(pointers, &togetherError))
        return Unusable(togetherError, outputs);
    outputs.AddRecords(records);
    const std::wstring onInput = outputs.OutputOnInput();
    if (!onInput.empty())
        return Unusable(onInput, outputs);
    outputs.NoteCopiesBefore();
    std::vector<Comparison> comparisons;
    try {
        comparisons = CompareWithBaseline(records);
        std::wstring error;
        if (!WriteComparePage(records, comparisons, outFolder, &error))
            return Unusable(error, outputs);
    } catch (const std::bad_alloc&) {
        // The bounds LoadRecord checks keep records far below this: it is the machine's memory.
        return Unusable(L"not enough memory to compare the records", outputs);
    } catch (const PixelBudgetExceeded& e) {
        return Unusable(Widen(e.what()), outputs);
    } catch (const std::exception& e) {
        return Unusable(Widen(e.what()), outputs);
    }

    for (size_t i = 0; i < records.size(); ++i)
        PrintLine(stdout, Widen(RecordLetter(i) + ": ") + records[i].path);
    const int nOutcome = ComparisonOutcome(comparisons);
    if (records.size() == 2) {
        PrintComparison(comparisons[0], "A", "B", "");
    } else {
        for (size_t i = 0; i < comparisons.size(); ++i) {
            const std::string note = EnvironmentNote(comparisons[i], RecordLetter(0), RecordLetter(i + 1));
            PrintLine(RecordLetter(i + 1) + " against " + RecordLetter(0) + ": " +
                      OutcomeText(ComparisonOutcome(comparisons[i])) + (note.empty() ? "" : "; " + note));
            PrintComparison(comparisons[i], RecordLetter(0), RecordLetter(i + 1), "  ");
        }
    }
    // Two records: the environments' note on the summary line; more: on each record's line above.
    std::string summary = OutcomeText(nOutcome);
    const std::string note = records.size() == 2 ? EnvironmentNote(comparisons[0], "A", "B") : std::string();
    summary += note.empty() ? "" : "; " + note;
    PrintLine(stdout, Widen(summary + "; written ") + outFolder + L"\\compare.html");
    return nOutcome;
}

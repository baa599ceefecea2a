#include "tour/compare_command.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "common/text.h"
#include "tour/compare.h"
#include "tour/compare_page.h"
#include "tour/html.h"
#include "tour/record_read.h"

namespace {

using nlohmann::json;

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

std::wstring StepName(const StepComparison& step)
{
    return Widen(step.configKey + " / " + step.stepKey + " (" + step.stepTitle + ")");
}

void PrintList(const std::wstring& heading, const std::vector<std::wstring>& lines)
{
    PrintLine(stdout, heading + (lines.empty() ? L": none" : L":"));
    for (const std::wstring& line : lines)
        PrintLine(stdout, L"  " + line);
}

}  // namespace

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
            pictures.push_back(StepName(step) + L": " + Widen(how));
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

// What the tour's two pages share: escaping, the style sheet, the answer cell and a step's figure.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

std::string HtmlEscape(const std::string& text);
// "1 pixel", "3 pixels".
std::string Counted(long long count, const char* pszOne, const char* pszMany);
// A relative path ("pictures/a b.png") as a URL path, each part percent-encoded.
std::string UrlPath(const std::string& path);

// "<!DOCTYPE html>...<body>" with the shared inline style sheet, the page's own rules after it,
// and the title.
std::string PageStart(const std::string& title, const char* pszPageStyle = "");
std::string PageEnd();

// The platform line: "Windows 10.0.19045, Wine 8.0".
std::string PlatformText(const nlohmann::json& record);
// The program line: "tarnwell.exe, 45568 bytes".
std::string ProgramText(const nlohmann::json& record);

// A matrix cell's content for a step: its answer in words (a colour swatch where one is
// reported) and its problem, if any.
std::string AnswerCellHtml(const nlohmann::json& step);
// Every box of the step, exact text with line breaks kept, or "no box".
std::string BoxTextsHtml(const nlohmann::json& step);
// A figure: its caption, then bodyHtml.
std::string FigureHtml(const std::string& caption, const std::string& bodyHtml);
// A step's picture as a link to itself, for 1:1; file is its path from the page.
std::string PictureLinkHtml(const nlohmann::json& picture, const std::string& file, const std::string& alt);
std::string PictureLinkHtml(unsigned long long cx, unsigned long long cy, const std::string& file,
                            const std::string& alt);
// A step's figure: the caption, pictureHtml where the picture goes, why the step was not
// driven (when it was not) and every box's text.
std::string StepFigureHtml(const std::string& caption, const std::string& pictureHtml, const nlohmann::json& step);

// The page as UTF-8 into path (created or replaced), through path.partial.
bool WritePageFile(const std::wstring& path, const std::string& html, std::wstring* pError);

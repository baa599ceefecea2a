// index.html as a reader meets it: texts escaped with their line breaks, the cells that differ
// across a row marked, the same picture marked alike.
#include <gtest/gtest.h>

#include "common/test_files.h"
#include "common/text.h"
#include "record_fixture.h"
#include "text_file.h"
#include "tour/pages/page.h"

namespace {

using nlohmann::json;

// The matrix rows of the page, each "<tr...</tr>".
std::vector<std::string> MatrixRows(const std::string& html)
{
    std::vector<std::string> rows;
    const size_t iBody = html.find("<tbody>");
    const size_t iEnd = html.find("</tbody>");
    for (size_t i = html.find("<tr", iBody); i != std::string::npos && i < iEnd; i = html.find("<tr", i + 1))
        rows.push_back(html.substr(i, html.find("</tr>", i) - i));
    return rows;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t c = 0;
    for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1))
        ++c;
    return c;
}

class PageTest : public ::testing::Test {
protected:
    std::string Write()
    {
        EXPECT_TRUE(SaveRecord(m_record, m_folder.Path()));
        std::wstring error;
        EXPECT_TRUE(WriteIndexPage(m_record, m_folder.Path(), &error)) << Narrow(error);
        return ReadText(m_folder.File(L"index.html"));
    }

    TestFolder m_folder;
    json m_record = MakeRecord(3, 3);
};

TEST_F(PageTest, BoxTextsAreEscapedWithTheirLineBreaks)
{
    StepOf(m_record, 1, 2)["boxes"][0]["text"] = "ulFlags <b> & \"x\"\nsecond line";
    StepOf(m_record, 2, 1)["problem"] = "dialog <Set> not driven";
    const std::string html = Write();
    EXPECT_NE(html.find("<pre>[information] ulFlags &lt;b&gt; &amp; &quot;x&quot;\nsecond line</pre>"),
              std::string::npos);
    EXPECT_EQ(html.find("<b> &"), std::string::npos);
    EXPECT_NE(html.find("not driven: dialog &lt;Set&gt; not driven"), std::string::npos);
}

TEST_F(PageTest, TheCellThatAnswersOtherwiseIsMarked)
{
    StepOf(m_record, 2, 1)["boxes"][0]["text"] = "Background colour is 1,2,3";
    const std::vector<std::string> rows = MatrixRows(Write());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Count(rows[0], "class=\"odd\""), 0u);
    EXPECT_EQ(Count(rows[2], "class=\"odd\""), 0u);
    // The third configuration's cell, and only it: the other two agree.
    EXPECT_EQ(Count(rows[1], "<td class=\"odd\">"), 1u);
    EXPECT_LT(rows[1].find("Answer 1"), rows[1].find("<td class=\"odd\">"));
    EXPECT_NE(rows[1].find("<td class=\"odd\"><span class=\"swatch\" style=\"background:#010203\"></span>colour 1,2,3"),
              std::string::npos);
    EXPECT_NE(rows[1].find("<tr class=\"differs\">"), std::string::npos);
}

TEST_F(PageTest, PictureMarksShowWhichPicturesAreTheSame)
{
    std::vector<uint32_t> pixels = PicturePixels(StepOf(m_record, 0, 2));
    pixels[5] = 0x123456;
    ASSERT_TRUE(SaveRecord(m_record, m_folder.Path()));
    ASSERT_TRUE(ReplacePicture(&StepOf(m_record, 0, 2), m_folder.Path(), 8, 6, pixels));
    StepOf(m_record, 1, 0)["picture"] = nullptr;
    const std::vector<std::string> rows = MatrixRows(Write());
    ASSERT_EQ(rows.size(), 3u);
    // start: A, none, A; step-2: the first configuration's picture is the odd one out.
    EXPECT_EQ(Count(rows[0], "title=\"picture A\">A</span>"), 2u);
    EXPECT_EQ(Count(rows[0], "title=\"no picture\">&ndash;</span>"), 1u);
    EXPECT_EQ(Count(rows[2], "<span class=\"pic odd\" title=\"picture A\">A</span>"), 1u);
    EXPECT_EQ(Count(rows[2], "<span class=\"pic\" title=\"picture B\">B</span>"), 2u);
    EXPECT_EQ(Count(rows[1], "odd"), 0u);
}

// The cells of a matrix row, each "<td...</td>".
std::vector<std::string> Cells(const std::string& row)
{
    std::vector<std::string> cells;
    for (size_t i = row.find("<td"); i != std::string::npos; i = row.find("<td", i + 1))
        cells.push_back(row.substr(i, row.find("</td>", i) - i));
    return cells;
}

// Four configurations, one step: each pattern gives the step's answers (or pictures) by letter,
// a letter per configuration, and the cells that differ from most of the row. A tie goes to the
// value the earlier configuration holds.
TEST_F(PageTest, FourConfigurationsMarkTheCellsOutsideTheMajority)
{
    const struct {
        const char* pszPattern;
        const char* pszMarked;  // '*' for a marked cell
    } patterns[] = {
        {"AAAA", "...."}, {"AAAB", "...*"}, {"BAAA", "*..."}, {"AABB", "..**"}, {"ABBA", ".**."},
        {"ABAB", ".*.*"}, {"BBAA", "..**"}, {"ABCC", "**.."}, {"ABCD", ".***"}, {"ABBC", "*..*"},
    };
    for (const bool fPictures : {false, true}) {
        for (const auto& pattern : patterns) {
            SCOPED_TRACE(std::string(fPictures ? "pictures " : "answers ") + pattern.pszPattern);
            m_record = MakeRecord(4, 1);
            for (int i = 0; i < 4; ++i) {
                const std::string letter(1, pattern.pszPattern[i]);
                if (fPictures)
                    StepOf(m_record, i, 0)["picture"]["hash"] = std::string(64, "0123"[letter[0] - 'A']);
                else
                    StepOf(m_record, i, 0)["boxes"][0]["text"] = "Answer " + letter;
            }
            const std::vector<std::string> rows = MatrixRows(Write());
            ASSERT_EQ(rows.size(), 1u);
            const std::vector<std::string> cells = Cells(rows[0]);
            ASSERT_EQ(cells.size(), 4u);
            std::string marked;
            for (const std::string& cell : cells) {
                const bool fMarked = fPictures ? cell.find("class=\"pic odd\"") != std::string::npos
                                               : cell.rfind("<td class=\"odd\">", 0) == 0;
                marked += fMarked ? '*' : '.';
                // Only the kind of cell changed is marked.
                EXPECT_EQ(cell.find(fPictures ? "<td class=\"odd\">" : "pic odd"), std::string::npos) << cell;
            }
            EXPECT_EQ(marked, pattern.pszMarked);
        }
    }
}

TEST_F(PageTest, EachPictureLinksToItsFileAtFullSize)
{
    StepOf(m_record, 0, 1)["picture"]["file"] = "pictures/a b#1.png";
    const std::string html = Write();
    EXPECT_NE(html.find("<a href=\"pictures/a%20b%231.png\"><img src=\"pictures/a%20b%231.png\" width=\"8\" "
                        "height=\"6\""),
              std::string::npos);
    EXPECT_EQ(Count(html, "<img "), 9u);
    EXPECT_NE(html.find("Windows 6.1.7601, Wine 8.0"), std::string::npos);
    EXPECT_NE(html.find("tarnwell.exe, 45568 bytes"), std::string::npos);
    EXPECT_EQ(Count(html, "COMCTL32 6.0.2600.2982"), 6u);  // the header's list and the matrix's columns
}

}  // namespace

// index.html as a reader meets it: texts escaped with their line breaks, the cells that differ
// across a row marked, the same picture marked alike, each picture's changed part as its
// thumbnail, numbers kept whole.
#include <gtest/gtest.h>

#include "common/test_files.h"
#include "common/text.h"
#include "record_fixture.h"
#include "text_file.h"
#include "tour/pages/number_runs.h"
#include "tour/pages/page.h"
#include "tour/pages/thumbnail.h"

namespace {

using nlohmann::json;

// The matrix rows of the page, each "<tr...</tr>".
std::vector<std::string> MatrixRows(const std::string& html)
{
    std::vector<std::string> rows;
    const size_t iBody = html.find("<tbody>");
    const size_t iEnd = html.find("</tbody>");
    // The search starts at the table body and stops at its end, so header rows and later tables
    // stay out. A page without a body gives no rows, because a find from npos finds nothing. Each
    // piece stops just before its closing tag.
    for (size_t i = html.find("<tr", iBody); i != std::string::npos && i < iEnd; i = html.find("<tr", i + 1))
        rows.push_back(html.substr(i, html.find("</tr>", i) - i));
    return rows;
}

class PageTest : public ::testing::Test {
protected:
    std::string Write()
    {
        EXPECT_TRUE(SaveRecord(m_record, m_folder.Path()));
        std::wstring error;
        EXPECT_TRUE(WriteIndexPage(m_record, m_folder.Path(), &error)) << Narrow(error);
        return WithoutNumberRuns(ReadText(m_folder.File(L"index.html")));
    }

    TestFolder m_folder;
    // Three configurations by three steps. StepOf takes the configuration first and then the step,
    // both from zero; a configuration is a column of the matrix and a step is a row.
    json m_record = MakeRecord(3, 3);
};

TEST_F(PageTest, BoxTextsAreEscapedWithTheirLineBreaks)
{
    StepOf(m_record, 1, 2)["boxes"][0]["text"] = "ulFlags <b> & \"x\"\nsecond line";
    StepOf(m_record, 2, 1)["problem"] = "dialog <Set> not driven";
    const std::string html = Write();
    EXPECT_NE(html.find("<pre>[information] ulFlags &lt;b&gt; &amp; &quot;x&quot;\nsecond line</pre>"),
              std::string::npos);
    // Searches the whole page, so the raw text may not turn up outside the pre element either.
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
    EXPECT_EQ(Count(rows[1], "<td class=\"odd\""), 1u);
    EXPECT_LT(rows[1].find("Answer 1"), rows[1].find("<td class=\"odd\""));
    EXPECT_NE(rows[1].find("<td class=\"odd\" data-config=\"configuration three\"><span class=\"swatch\" "
                           "style=\"background:#010203\"></span>colour 1,2,3"),
              std::string::npos);
    EXPECT_NE(rows[1].find("<tr class=\"differs\">"), std::string::npos);
}

TEST_F(PageTest, PictureMarksShowWhichPicturesAreTheSame)
{
    std::vector<uint32_t> pixels = PicturePixels(StepOf(m_record, 0, 2));
    // One changed pixel is enough to make it another picture.
    pixels[5] = 0x123456;
    ASSERT_TRUE(SaveRecord(m_record, m_folder.Path()));
    ASSERT_TRUE(ReplacePicture(&StepOf(m_record, 0, 2), m_folder.Path(), 8, 6, pixels));
    StepOf(m_record, 1, 0)["picture"] = nullptr;
    const std::vector<std::string> rows = MatrixRows(Write());
    ASSERT_EQ(rows.size(), 3u);
    // start: A, none, A; step-2: the first configuration's picture is the odd one out.
    EXPECT_EQ(Count(rows[0], "title=\"picture A\">A</span>"), 2u);
    EXPECT_EQ(Count(rows[0], "title=\"no picture\">&ndash;</span>"), 1u);
    // Letters are given in the order of the columns within a row, so the first configuration has A
    // even though it is the odd one. The two that agree share B and stay unmarked.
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
                                               : cell.rfind("<td class=\"odd\"", 0) == 0;
                marked += fMarked ? '*' : '.';
                // Only the kind of cell changed is marked.
                EXPECT_EQ(cell.find(fPictures ? "<td class=\"odd\"" : "pic odd"), std::string::npos) << cell;
            }
            EXPECT_EQ(marked, pattern.pszMarked);
        }
    }
}

TEST_F(PageTest, EachPictureLinksToItsFileAtFullSize)
{
    // A space and a # must be escaped in the link: an unescaped # would begin a fragment and cut
    // the file name short. The slash stays as it is.
    StepOf(m_record, 0, 1)["picture"]["file"] = "pictures/a b#1.png";
    const std::string html = Write();
    EXPECT_NE(html.find("<a href=\"pictures/a%20b%231.png\"><img src=\"pictures/a%20b%231.png\" width=\"8\" "
                        "height=\"6\""),
              std::string::npos);
    // Three configurations times three steps, one picture each.
    EXPECT_EQ(Count(html, "<img "), 9u);
    EXPECT_NE(html.find("Windows 6.1.7601, Wine 8.0"), std::string::npos);
    EXPECT_NE(html.find("tarnwell.exe, 45568 bytes"), std::string::npos);
    EXPECT_EQ(Count(html, "COMCTL32 6.0.2600.2982"), 6u);  // the header's list and the matrix's columns
}

// Format 3: the thumbnail is the changed part, cut from the picture file by the style sheet.
TEST_F(PageTest, EachThumbnailShowsThePartThatChanged)
{
    m_record["format"] = 3;
    const struct {
        json changed;
        const char* pszCut;
        const char* pszNote;
    } rows[] = {
        {{{"left", 0}, {"top", 0}, {"right", 8}, {"bottom", 6}},
         "aspect-ratio:8/6;width:min(100%,8px)\"><img src=\"pictures/one-start.png\" width=\"8\" height=\"6\" "
         "alt=\"Step 0, configuration one\" style=\"width:100.0000%;height:100.0000%;left:0;top:0\"></a>",
         "all of it changed"},
        {nullptr, "aspect-ratio:8/6;", "the same as the step before"},
        {{{"left", 2}, {"top", 1}, {"right", 4}, {"bottom", 2}}, "aspect-ratio:8/6;", "changed: 2 x 1 pixels at 2,1"},
    };
    for (int i = 0; i < 3; ++i) {
        StepOf(m_record, 0, i)["picture"]["changed"] = rows[i].changed;
        StepOf(m_record, 0, i)["picture"]["regions"] = json::array();
    }
    const std::string html = Write();
    size_t iFrom = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszNote);
        // In the order of the steps, each a link to the whole picture.
        const size_t iThumb = html.find("<a class=\"thumb\" href=\"pictures/one-", iFrom);
        ASSERT_NE(iThumb, std::string::npos);
        EXPECT_EQ(html.find(row.pszCut, iThumb), html.find("style=", iThumb) + 7);
        const size_t iNote = html.find("<p class=\"change\">", iThumb);
        EXPECT_EQ(html.substr(iNote, html.find("</p>", iNote) - iNote), std::string("<p class=\"change\">") + row.pszNote);
        iFrom = iNote;
    }
    // Pictures without a changed part are shown whole, as before.
    EXPECT_EQ(Count(html, "<a class=\"thumb\""), 3u);
    EXPECT_EQ(Count(html, "<a href=\"pictures/two-"), 3u);
}

// A 952 x 722 picture as the tour takes them: the crop holds the change with a margin, stays in
// the picture, and has a shape a column can show.
TEST(Thumbnail, TheCropHoldsTheChangeInAShapeAColumnCanShow)
{
    const struct {
        PictureRect changed;
        PictureRect crop;
    } rows[] = {
        {{0, 0, 952, 722}, {0, 0, 952, 722}},
        {{0, 0, 96, 64}, {0, 0, 160, 120}},           // the image's corner: grown to the least size
        {{400, 300, 401, 301}, {321, 241, 481, 361}},  // one pixel: grown about its middle
        {{945, 715, 952, 722}, {792, 602, 952, 722}},  // in a corner: kept inside
        {{3, 0, 952, 66}, {0, 0, 952, 318}},           // a band: no flatter than 3:1
        {{100, 0, 200, 722}, {0, 0, 481, 722}},        // a column: no taller than 3:2
        {{10, 20, 600, 500}, {2, 12, 608, 508}},       // a margin of 8 pixels
    };
    for (const auto& row : rows) {
        const PictureRect crop = ThumbnailCrop(952, 722, row.changed);
        SCOPED_TRACE(std::to_string(row.changed.left) + "," + std::to_string(row.changed.top));
        EXPECT_EQ(row.crop.left, crop.left);
        EXPECT_EQ(row.crop.top, crop.top);
        EXPECT_EQ(row.crop.right, crop.right);
        EXPECT_EQ(row.crop.bottom, crop.bottom);
        EXPECT_TRUE(crop.left <= row.changed.left && crop.top <= row.changed.top && crop.right >= row.changed.right &&
                    crop.bottom >= row.changed.bottom);
    }
    // A picture smaller than the least crop is shown whole.
    const PictureRect small = ThumbnailCrop(8, 6, {2, 1, 4, 2});
    EXPECT_TRUE(small.left == 0 && small.top == 0 && small.right == 8 && small.bottom == 6);
}

TEST(NumberRuns, EachNumberIsWrappedWholeAndNothingElse)
{
    const struct {
        const char* pszIn;
        const char* pszOut;
    } rows[] = {
        {"colour 255,255,255", "colour <span class=\"num\">255,255,255</span>"},
        {"COMCTL32 6.0.2600.2982;", "COMCTL32 <span class=\"num\">6.0.2600.2982</span>;"},
        {"code 0xC0000005.", "code <span class=\"num\">0xC0000005</span>."},
        {"at 2,1 and 10:30", "at <span class=\"num\">2,1</span> and <span class=\"num\">10:30</span>"},
        {"1 pixel, 7, step-2", "1 pixel, 7, step-2"},           // one digit cannot break
        {"Answer1 x255", "Answer1 x255"},                         // inside a word: the word's own
        {"<col style=\"width:22%\">", "<col style=\"width:22%\">"},  // tags as they are
        {"&#39;&#x27;12", "&#39;&#x27;<span class=\"num\">12</span>"},
        {"<a href=\"p/1234.png\">952 x 722</a>",
         "<a href=\"p/1234.png\"><span class=\"num\">952</span> x <span class=\"num\">722</span></a>"},
        {"ends in 12", "ends in <span class=\"num\">12</span>"},
        {"unclosed <b 12", "unclosed <b 12"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KeepNumbersWhole(row.pszIn), row.pszOut) << row.pszIn;
}

}  // namespace

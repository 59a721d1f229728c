// The plain-text operations over a text frame's real story.
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlainTextStory, SetTextMakesOneParagraphPerLineInTheFirstCharactersLook)
{
    CTextRect frame;
    CNewBlock& story = *frame.GetBlock();
    // Wide enough for every paragraph to stand on one line.
    frame.SetRect(CRect(0, 0, 20000000, 10000000));
    story.SetFrameSize(0, 20000000, 10000000);
    // The look is given to the first run and paragraph before any SetText, and each later case
    // must find it again in every paragraph. It thus has to survive one replacement of the text
    // after another.
    std::strcpy(story.m_paragraphs[0]->m_runs[0].m_logFont.lfFaceName, "Arial");
    story.m_paragraphs[0]->m_runs[0].m_logFont.lfHeight = 12;
    story.m_paragraphs[0]->m_parAttr.m_alignment = CParAttr::kCentred;

    // The expected text leaves out the final end mark, which the comparison adds. In
    // "un\r\ndeux\r" the pair \r\n counts as one paragraph end, and the last \r opens a third,
    // empty paragraph.
    struct Case {
        const char* text;
        const char* read;
        unsigned paragraphs;
    } cases[] = {
        {"", "", 1}, {"Bonjour", "Bonjour", 1}, {"Bonjour\rle monde", "Bonjour\rle monde", 2},
        {"un\r\ndeux\r", "un\rdeux\r", 3}, {"\r\r", "\r\r", 3},
    };
    for (const auto& c : cases) {
        frame.SetText(c.text);
        EXPECT_EQ(std::string(story.GetText()), std::string(c.read) + "\r") << c.text;
        ASSERT_EQ(story.m_paragraphCount, c.paragraphs) << c.text;
        // Lines and paragraphs can be matched by index only because the frame is wide enough that
        // nothing wraps.
        ASSERT_EQ(story.m_frames[0]->m_lineCount, c.paragraphs) << c.text;
        unsigned cells = 0, length = 0;
        for (unsigned p = 0; p < c.paragraphs; ++p) {
            const CParagraph& paragraph = *story.m_paragraphs[p];
            EXPECT_EQ(paragraph.m_parAttr.m_alignment, CParAttr::kCentred) << c.text;
            EXPECT_STREQ(paragraph.m_runs[0].m_logFont.lfFaceName, "Arial") << c.text;
            EXPECT_EQ(story.m_frames[0]->GetLine(p)->m_paragraph, p) << c.text;
            cells += story.m_frames[0]->GetLine(p)->m_cellCount;
            length += paragraph.m_length;
        }
        // The cells of all lines must add up to the lengths of all paragraphs, so no character is
        // left out of the layout or laid out twice.
        EXPECT_EQ(cells, length) << c.text;
        EXPECT_EQ(bool(story.IsEmpty()), c.paragraphs == 1 && !*c.text) << c.text;
    }
    frame.SetText("Bon");
    // The text goes in behind "Bon", which shows that SetText leaves the caret at the end of the
    // text.
    frame.InsertPlainText("jour\rle monde");
    EXPECT_STREQ(story.GetText().GetString(), "Bonjour\rle monde\r");
    story.SelectAll(FALSE);
    // "Bonjour" is 7, the paragraph end 1 and "le monde" 8, so the selection ends at 16, in front
    // of the final end mark.
    EXPECT_EQ(story.m_selectionEnd.GetAbsoluteOffset(), 16u);
    EXPECT_TRUE(story.m_bSelectionActive);
}

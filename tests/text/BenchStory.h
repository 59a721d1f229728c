/*
 * Builds a large text story that comes out the same on every run, and edits it one letter at a
 * time. MakeBenchStory links the frames, writes each paragraph as a single unbroken line in the
 * first frame, then has ReflowAll spread the lines over the chain. Building and typing both size
 * their cells with MeasuredCell, so a typed letter is measured like its neighbours. Typing needs a
 * story that has already been laid out, and counting a paragraph's lines before and after shows
 * what the edit did to it.
 */
#pragma once
// The benchmark story: twenty pages of text in twenty linked A4 frames, in
// runs of Liberation faces at several sizes, bold and italic, with tab
// stops, bullets and numbered paragraphs; every cell measured in its font.
// The layout benchmark and the test of what a typed letter lays out share it.
#include "tests/text/StoryEdits.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"

#include <cstdint>
#include <cstring>

namespace text_test {

constexpr int kBenchFrames = 20;
constexpr unsigned kBenchParagraphs = 236;
const CRect kA4(0, 0, 21000000, 29700000);

// The blocks point at the owners without owning them. Members are destroyed in reverse order, so
// the story goes first and its pointers stay valid until then.
struct BenchStory {
    FrameSet owners;
    std::unique_ptr<CNewBlock> story;
};

// A cell of ch measured in attr (a tab measures as nothing: layout sets it).
inline CCharNewText MeasuredCell(BYTE ch, const CCharAttr& attr)
{
    CCharNewText cell;
    cell.m_ch = ch;
    if (ch == CCharNewText::kParagraphEnd) {
        cell.MeasureBreakMark(attr);
        return cell;
    }
    // A tab borrows a space's height and descent, so it still counts towards the height of its
    // line.
    MeasureCellWithFont(attr, ch == CCharNewText::kTab ? BYTE(' ') : ch, cell.m_width, cell.m_height, cell.m_descent);
    if (ch == CCharNewText::kTab)
        cell.m_width = 0;
    return cell;
}

inline BenchStory MakeBenchStory()
{
    // Each byte of the text becomes a cell, so accented letters are written as single bytes. The
    // letter after an escape must not be a hex digit, or it would be read as part of it.
    static const char* const kWords[] = {
        "atelier", "reliure", "cartes", "visite", "\xE9tiquettes", "pochettes", "disques", "papier", "encre",
        "mardi", "samedi", "commandes", "devis", "t\xE9l\xE9phone", "Lyon", "rue", "des", "Lilas", "et", "de",
        "la", "le", "pour", "avec", "format", "A4", "couleur", "mat", "brillant", "grammage", "12,5", "300",
    };
    const CCharAttr looks[] = {
        RunLook("Liberation Sans", 11, FALSE, FALSE), RunLook("Liberation Serif", 12, TRUE, FALSE),
        RunLook("Liberation Sans", 10, FALSE, TRUE),  RunLook("Liberation Mono", 10, FALSE, FALSE),
        RunLook("Liberation Serif", 14, TRUE, TRUE),
    };
    // Fixed, so the text is repeatable. One more or one fewer call to next changes everything
    // generated after it.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // The product wraps at 32 bits. The low eight bits are dropped because in such a generator
        // they repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };

    BenchStory b;
    b.owners = MakeFrames(std::vector<CRect>(kBenchFrames, kA4));
    b.story = std::make_unique<CNewBlock>();
    CNewBlock& story = *b.story;
    story.m_frames.SetSize(kBenchFrames);
    for (unsigned f = 0; f < unsigned(kBenchFrames); ++f) {
        auto* frame = new CBlock(f, nullptr, &story);
        frame->m_owner = b.owners.frames[f].get();
        frame->m_width = kA4.Width();
        frame->m_height = kA4.Height();
        b.owners[f].SetChainNumber(int(f));
        story.m_frames[story.m_frameCount++] = frame;
    }
    CBlock& first = *story.m_frames[0];
    first.m_lines.SetSize(kBenchParagraphs);
    story.m_paragraphs.SetSize(kBenchParagraphs);
    for (unsigned p = 0; p < kBenchParagraphs; ++p) {
        // The text and its runs: a new look every few words.
        std::string text;
        std::vector<std::pair<unsigned, unsigned>> runs; // start, look
        const bool tabbed = p % 5 == 3;
        if (tabbed)
            text += "Prix\t12,50\t";
        runs.emplace_back(0, next(5));
        // Gives 40 to 99 words.
        const unsigned words = 40 + next(60);
        for (unsigned w = 0; w < words; ++w) {
            // The first word is skipped because the run at offset 0 is already in the list.
            if (w > 0 && next(8) == 0)
                runs.emplace_back(unsigned(text.size()), next(5));
            text += kWords[next(sizeof kWords / sizeof kWords[0])];
            text += w + 1 < words ? " " : ".";
        }
        text += '\r';

        CParAttr attr;
        if (tabbed) {
            attr.m_tabs[0] = CTab{3000000, 0};
            attr.m_tabs[1] = CTab{8000000, 3};
            attr.m_tabCount = 2;
        }
        // Bullets are tested first, so where both patterns meet the bullet wins: 37 leaves 2 by 7
        // and 4 by 11, and is not numbered.
        if (p % 7 == 2) {
            CBulletIndent bullet;
            bullet.m_glyph.m_ch = 0x95;
            bullet.m_charAttr = looks[0];
            bullet.m_charAttr.m_logFont.lfHeight = -1; // measured by the layout
            bullet.m_labelIndent = 300000;
            attr.SetIndent(bullet);
        } else if (p % 11 == 4) {
            CNumberIndent number;
            number.m_number = int(p);
            number.m_suffix = 1;
            number.m_charAttr = looks[runs[0].second];
            // Called once the number, suffix and look are set, as the label is made from them.
            number.FormatLabel();
            attr.SetIndent(number);
        } else {
            attr.m_firstLineIndent = 500000;
        }
        attr.m_alignment = p % 4 == 1 ? CParAttr::kJustified : CParAttr::kLeft;
        attr.m_spaceAfter = 150000;

        auto* paragraph = new CParagraph(attr, looks[runs[0].second]);
        paragraph->m_length = unsigned(text.size());
        // Starts at 1 because the constructor has already given the whole paragraph the look of
        // run 0.
        for (size_t r = 1; r < runs.size(); ++r)
            paragraph->m_runs[paragraph->SplitRunAt(runs[r].first)] = looks[runs[r].second];
        story.m_paragraphs[story.m_paragraphCount++] = paragraph;

        auto* line = new CTextLine(&first, p, 0, 0, 0);
        // One cell more than the text needs; m_cellCount leaves the spare one out.
        line->m_cells.SetSize(unsigned(text.size()) + 1);
        for (unsigned i = 0; i < text.size(); ++i)
            line->m_cells[i] = MeasuredCell(BYTE(text[i]), paragraph->GetAttrAt(i));
        line->m_cellCount = unsigned(text.size());
        first.m_lines[first.m_lineCount++] = line;
    }
    story.m_caret.Set(&story, 0, 0, 0, 0, 0);
    story.ReflowAll();
    return b;
}

// The lines that paragraph p holds.
inline unsigned LinesOfParagraph(const CNewBlock& story, unsigned p)
{
    // Goes through every frame, as a paragraph may continue from one into the next.
    unsigned n = 0;
    for (unsigned f = 0; f < story.m_frameCount; ++f)
        for (unsigned l = 0; l < story.m_frames[f]->m_lineCount; ++l)
            n += story.m_frames[f]->m_lines[l]->m_paragraph == p ? 1 : 0;
    return n;
}

// Types a letter in the middle of paragraph p, measured in its run.
inline void TypeLetterInParagraph(CNewBlock& story, unsigned p, BYTE ch)
{
    // The look is read at offset - 1, the character before the caret, so the letter is measured in
    // the run it follows. The paragraph must hold at least two characters, or the subtraction
    // would wrap.
    const unsigned offset = story.m_paragraphs[p]->m_length / 2;
    story.m_caret = PosAt(story, p, offset);
    const CCharNewText cell = MeasuredCell(ch, story.m_paragraphs[p]->GetAttrAt(offset - 1));
    TypeCell(story, ch, cell.m_width, cell.m_height, cell.m_descent);
}

} // namespace text_test

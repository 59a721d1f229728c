#pragma once
// What a document holds, as text: the document's values and each page with
// its objects (class, bounds, colours; a picture's size and whether it is
// stored or linked; graphic text with its face, size and deformation; word
// art with its style, parameters and deformation code; an editable zone with
// its text for each page; tables, calendars and tree diagrams with their
// cells). qvsdump prints it; the round-trip test compares it before a save
// and after the reopening.
#include "document/CPage.h"
#include "drawing/CComplexDraw.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/CTTZone.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTag.h"
#include "pictures/CBackBmp.h"
#include "graphictext/CTTCell.h"
#include "tables/CArborescenceCpx.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "document/DocumentFormat.h"
#include "document/CTavixDoc.h"
#include "text/CNewBlock.h"
#include "text/CParchemin.h"
#include "text/CTextRect.h"
#include "text/story/CParagraph.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace qvs_tool {

// printf into a growing text.
struct DumpOut {
    std::string text;
    [[gnu::format(printf, 2, 3)]] void Add(const char* format, ...)
    {
        char buffer[2048];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        if (n < 0)
            return;
        if (size_t(n) < sizeof buffer) {
            text += buffer;
            return;
        }
        std::string big(size_t(n) + 1, '\0');
        va_start(args, format);
        std::vsnprintf(big.data(), big.size(), format, args);
        va_end(args);
        big.pop_back();
        text += big;
    }
};

// The frame's index in its chain and the characters laid out in it
// (paragraph ends written "\\r").
inline void PrintTextFrame(DumpOut& out, CTextRect& frame)
{
    const int index = frame.GetChainNumber();
    out.Add("    text frame %d of %d: \"", index, frame.GetChainFrameCount());
    CNewBlock* pStory = frame.GetBlock();
    CString text;
    if (pStory && index >= 0 && unsigned(index) < pStory->m_frameCount) {
        const CBlock& block = *pStory->m_frames[unsigned(index)];
        for (unsigned l = 0; l < block.m_lineCount; ++l)
            for (unsigned c = 0; c < block.GetLine(l)->m_cellCount; ++c) {
                const BYTE ch = block.GetLine(l)->GetCell(c).m_ch;
                if (ch == CCharNewText::kParagraphEnd)
                    text += "\\r";
                else
                    text += char(ch);
            }
    }
    out.Add("%s\"\n", text.ToUtf8().c_str());
    // The story's indented or tabbed paragraphs, once, with its first frame.
    if (pStory && index == 0)
        for (unsigned p = 0; p < pStory->m_paragraphCount; ++p) {
            const CParAttr& attr = pStory->m_paragraphs[p]->m_parAttr;
            if (attr.m_tabCount == 0 && attr.m_leftIndent == 0 && attr.m_firstLineIndent == 0)
                continue;
            out.Add("    paragraph %u: left %d first line %d, tabs", p + 1, attr.m_leftIndent,
                        attr.m_firstLineIndent);
            for (unsigned t = 0; t < attr.m_tabCount; ++t)
                out.Add(" %d", attr.m_tabs[t].m_position);
            out.Add("\n");
        }
}

// Graphic text: its characters (line breaks written "\\r" and "\\n"),
// typing face and size, and the deformation's type code.
inline void PrintGraphicText(DumpOut& out, CTTBlock& block)
{
    CString text;
    for (POSITION pos = block.FirstTextPos(); pos && pos != block.LastTextPos(); block.NextTextPos(pos)) {
        const int code = block.GetCodeAt(pos);
        if (code == 13)
            text += "\\r";
        else if (code == 10)
            text += "\\n";
        else
            text += char(code);
    }
    out.Add("    graphic text \"%s\" %s %g pt, deformation %u\n", text.ToUtf8().c_str(),
                CString(block.m_lfTyping.lfFaceName).ToUtf8().c_str(), block.m_dTypingSize,
                block.m_pDeformation ? unsigned(block.m_pDeformation->GetTypeCode()) : 0u);
}

inline void PrintTable(DumpOut& out, CTableau& table)
{
    out.Add("    table %d x %d\n", table.GetRowCount(), table.GetColumnCount());
    out.Add("    row heights");
    for (int r = 0; r < table.GetRowCount(); ++r)
        out.Add(" %d", table.GetRowHeight(r));
    out.Add("\n");
    out.Add("    column widths");
    for (int c = 0; c < table.GetColumnCount(); ++c)
        out.Add(" %d", table.GetColumnWidth(c));
    out.Add("\n");
    // Each cell's text as it shows, computed fields as their results.
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            if (CCell* pCell = table.FindCell(r, c)) {
                CString text;
                pCell->GetText(text, 0);
                text.Remove('\xB6');
                out.Add("    cell %d, %d: \"%s\"\n", r, c, text.ToUtf8().c_str());
            }
}

inline void PrintPage(DumpOut& out, int number, CPage& page)
{
    out.Add("page %d: \"%s\" %d x %d, %s, paper index %d, label grid %d, at (%d, %d)\n", number,
                CString(page.GetName()).ToUtf8().c_str(), page.m_pageSize.cx, page.m_pageSize.cy,
                page.m_bPortrait ? "portrait" : "landscape", page.m_nPaperIndex, page.m_nGridId,
                page.m_ptPosition.x, page.m_ptPosition.y);
    out.Add("  margins %d %d %d %d, paper \"%s\" picture \"%s\", %d objects\n",
                page.m_nTopMargin, page.m_nBottomMargin, page.m_nLeftMargin, page.m_nRightMargin,
                page.m_strPaperRef.ToUtf8().c_str(), page.m_strPaperPicture.ToUtf8().c_str(),
                page.GetChildCount());
    if (const CBackBmp* pBack = page.m_pBackground)
        out.Add("  background %d x %d pixels, turn state %d, %s\n", pBack->m_dib.m_bmpOriginal.Width,
                    pBack->m_dib.m_bmpOriginal.Height, pBack->GetTurnState(),
                    pBack->m_bFitToLabel ? "per label" : "sheet");
    // From the back to the front, as they are drawn.
    POSITION pos = page.GetLastChildPosition(nullptr);
    while (pos) {
        POINT offset;
        CDraw* pObject = page.GetPrevChild(&pos);
        page.GetDirectChildOffset(&offset, pObject);
        CRect rc;
        pObject->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        out.Add("  %s (%d, %d)-(%d, %d) fill %06X second %06X\n",
                    pObject->GetRuntimeClass()->m_lpszClassName, rc.left, rc.top, rc.right,
                    rc.bottom, unsigned(pObject->GetFillColor()),
                    unsigned(pObject->GetSecondColor()));
        if (auto* pScroll = dynamic_cast<CParchemin*>(pObject))
            out.Add("    scroll orientation %d, roll %d\n", pScroll->GetOrientation(), pScroll->GetRollPercent());
        if (CTextRect* pFrame = AsTextFrame(pObject))
            PrintTextFrame(out, *pFrame);
        if (auto* pBlock = dynamic_cast<CTTBlock*>(pObject))
            PrintGraphicText(out, *pBlock);
        // An editable zone: the text of each page ("" shows the placeholder).
        if (auto* pZone = dynamic_cast<CTTZone*>(pObject))
            for (INT_PTR i = 0; i < pZone->m_aPageTexts.GetSize(); ++i)
                out.Add("    zone text %d: \"%s\"\n", int(i + 1), pZone->m_aPageTexts[i].ToUtf8().c_str());
        if (auto* pTag = dynamic_cast<CTag*>(pObject)) {
            STagStyle record;
            pTag->GetStyleRecord(record);
            out.Add("    word art style %d, parameters %d %d, shape %d\n", pTag->GetStyleIndex(), record.paramA,
                        record.paramB, record.shape);
        }
        if (CTTChar* pChar = CTTChar::AsTTChar(pObject))
            out.Add("    character %d %s %g pt\n", pChar->GetCode(),
                        CString(pChar->Glyph().m_LogFont.lfFaceName).ToUtf8().c_str(), pChar->Glyph().m_dFontSize);
        if (auto* pTable = dynamic_cast<CTableau*>(pObject))
            PrintTable(out, *pTable);
        // A year of calendars: its twelve tables.
        if (auto* pGroup = dynamic_cast<CComplexDraw*>(pObject); pGroup && pGroup->GetComplexType() == kComplexYearCalendar) {
            out.Add("    year of calendars\n");
            POSITION child = pGroup->GetFirstChildPosition(nullptr);
            while (child)
                if (auto* pTable = dynamic_cast<CTableau*>(pGroup->GetNextChild(&child)))
                    PrintTable(out, *pTable);
        }
        // A tree diagram: its entries and each label's text and offset.
        if (auto* pTree = dynamic_cast<CArborescenceCpx*>(pObject)) {
            out.Add("    tree of %d entries, picture %d pixels high\n", pTree->GetCount(),
                        pTree->GetPicture().height());
            for (int i = 0; i < pTree->GetNodeCount(); ++i) {
                CTTCell* pCell = pTree->GetNodeCellAt(i);
                POINT at{0, 0};
                pTree->GetChildOffset(&at, pCell);
                out.Add("    entry \"%s\" at (%d, %d)\n", pTree->GetBranch(i + 1).m_strName.ToUtf8().c_str(),
                            int(at.x), int(at.y));
                PrintGraphicText(out, *pCell);
            }
        }
        if (const CDIB* pDib = GetObjectDIB(pObject))
            out.Add("    picture %d x %d pixels, %s\n", pDib->m_bmpOriginal.Width, pDib->m_bmpOriginal.Height,
                        pDib->m_bLinked ? "linked" : "embedded");
    }
}

inline std::string DumpDocument(CTavixDoc& doc)
{
    DumpOut out;
    out.Add("tool %d, pages %d, small product kind %d\n", doc.m_nTool,
                doc.GetPageCount(), doc.m_nSmallProductKind);
    // The field count is stored with a link only: a link dropped at the
    // opening (its data file missing) keeps it for the run alone.
    if (doc.m_strMergePath.IsEmpty())
        out.Add("merge: none\n");
    else
        out.Add("merge: \"%s\" table \"%s\" connect \"%s\", %d fields\n", doc.m_strMergePath.ToUtf8().c_str(),
                doc.m_strMergeTable.ToUtf8().c_str(), doc.m_strMergeConnect.ToUtf8().c_str(), doc.m_nMergeFields);
    out.Add("recent colours:");
    for (COLORREF color : doc.m_recentColors)
        out.Add(" %06X", unsigned(color));
    out.Add("\n");
    for (int i = 0; i < doc.GetPageCount(); ++i)
        PrintPage(out, i + 1, *doc.GetPage(i));
    return out.text;
}

} // namespace qvs_tool

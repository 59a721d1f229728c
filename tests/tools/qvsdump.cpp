// qvsdump FILE: prints what a document or template file holds: its header
// and format generation, the document's values and each page with its
// objects (class, bounds, colours; a picture's size and whether it is
// stored or linked; graphic text with its face, size and deformation; word
// art with its style, parameters and deformation code; an editable zone with
// its text for each page). A
// file that cannot be read gives the program's French message and exit
// code 1.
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
#include "tests/tools/DocumentTool.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/story/CParagraph.h"

#include <QApplication>
#include <cstdio>

namespace {

// The two header strings, read as the preview reader does.
bool PrintHeader(const CString& path)
{
    CGzipMirrorFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        const CString identifier = ReadHeaderString(ar);
        const CString version = ReadHeaderString(ar);
        const int known = ParseFileVersion(identifier, version);
        std::printf("identifier: %s\nversion: %s\n", identifier.ToUtf8().c_str(),
                    version.ToUtf8().c_str());
        if (known == kVersionKnown)
            std::printf("generation: %d\n", GetFormatGeneration());
        ar.Abort();
    } catch (CException&) {
    }
    file.Abort();
    return true;
}

// The frame's index in its chain and the characters laid out in it
// (paragraph ends written "\\r").
void PrintTextFrame(CTextRect& frame)
{
    const int index = frame.GetChainNumber();
    std::printf("    text frame %d of %d: \"", index, frame.GetChainFrameCount());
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
    std::printf("%s\"\n", text.ToUtf8().c_str());
    // The story's indented or tabbed paragraphs, once, with its first frame.
    if (pStory && index == 0)
        for (unsigned p = 0; p < pStory->m_paragraphCount; ++p) {
            const CParAttr& attr = pStory->m_paragraphs[p]->m_parAttr;
            if (attr.m_tabCount == 0 && attr.m_leftIndent == 0 && attr.m_firstLineIndent == 0)
                continue;
            std::printf("    paragraph %u: left %d first line %d, tabs", p + 1, attr.m_leftIndent,
                        attr.m_firstLineIndent);
            for (unsigned t = 0; t < attr.m_tabCount; ++t)
                std::printf(" %d", attr.m_tabs[t].m_position);
            std::printf("\n");
        }
}

// Graphic text: its characters (line breaks written "\\r" and "\\n"),
// typing face and size, and the deformation's type code.
void PrintGraphicText(CTTBlock& block)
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
    std::printf("    graphic text \"%s\" %s %g pt, deformation %u\n", text.ToUtf8().c_str(),
                CString(block.m_lfTyping.lfFaceName).ToUtf8().c_str(), block.m_dTypingSize,
                block.m_pDeformation ? unsigned(block.m_pDeformation->GetTypeCode()) : 0u);
}

void PrintTable(CTableau& table)
{
    std::printf("    table %d x %d\n", table.GetRowCount(), table.GetColumnCount());
    std::printf("    row heights");
    for (int r = 0; r < table.GetRowCount(); ++r)
        std::printf(" %d", table.GetRowHeight(r));
    std::printf("\n");
    // Each cell's text as it shows, computed fields as their results.
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            if (CCell* pCell = table.FindCell(r, c)) {
                CString text;
                pCell->GetText(text, 0);
                text.Remove('\xB6');
                std::printf("    cell %d, %d: \"%s\"\n", r, c, text.ToUtf8().c_str());
            }
}

void PrintPage(int number, CPage& page)
{
    std::printf("page %d: \"%s\" %d x %d, %s, paper index %d, label grid %d, at (%d, %d)\n", number,
                CString(page.GetName()).ToUtf8().c_str(), page.m_pageSize.cx, page.m_pageSize.cy,
                page.m_bPortrait ? "portrait" : "landscape", page.m_nPaperIndex, page.m_nGridId,
                page.m_ptPosition.x, page.m_ptPosition.y);
    std::printf("  margins %d %d %d %d, paper \"%s\" picture \"%s\", %d objects\n",
                page.m_nTopMargin, page.m_nBottomMargin, page.m_nLeftMargin, page.m_nRightMargin,
                page.m_strPaperRef.ToUtf8().c_str(), page.m_strPaperPicture.ToUtf8().c_str(),
                page.GetChildCount());
    if (const CBackBmp* pBack = page.m_pBackground)
        std::printf("  background %d x %d pixels, turn state %d, %s\n", pBack->m_dib.m_bmpOriginal.Width,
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
        std::printf("  %s (%d, %d)-(%d, %d) fill %06X second %06X\n",
                    pObject->GetRuntimeClass()->m_lpszClassName, rc.left, rc.top, rc.right,
                    rc.bottom, unsigned(pObject->GetFillColor()),
                    unsigned(pObject->GetSecondColor()));
        if (CTextRect* pFrame = AsTextFrame(pObject))
            PrintTextFrame(*pFrame);
        if (auto* pBlock = dynamic_cast<CTTBlock*>(pObject))
            PrintGraphicText(*pBlock);
        // An editable zone: the text of each page ("" shows the placeholder).
        if (auto* pZone = dynamic_cast<CTTZone*>(pObject))
            for (INT_PTR i = 0; i < pZone->m_aPageTexts.GetSize(); ++i)
                std::printf("    zone text %d: \"%s\"\n", int(i + 1), pZone->m_aPageTexts[i].ToUtf8().c_str());
        if (auto* pTag = dynamic_cast<CTag*>(pObject)) {
            STagStyle record;
            pTag->GetStyleRecord(record);
            std::printf("    word art style %d, parameters %d %d, shape %d\n", pTag->GetStyleIndex(), record.paramA,
                        record.paramB, record.shape);
        }
        if (CTTChar* pChar = CTTChar::AsTTChar(pObject))
            std::printf("    character %d %s %g pt\n", pChar->GetCode(),
                        CString(pChar->Glyph().m_LogFont.lfFaceName).ToUtf8().c_str(), pChar->Glyph().m_dFontSize);
        if (auto* pTable = dynamic_cast<CTableau*>(pObject))
            PrintTable(*pTable);
        // A year of calendars: its twelve tables.
        if (auto* pGroup = dynamic_cast<CComplexDraw*>(pObject); pGroup && pGroup->GetComplexType() == kComplexYearCalendar) {
            std::printf("    year of calendars\n");
            POSITION child = pGroup->GetFirstChildPosition(nullptr);
            while (child)
                if (auto* pTable = dynamic_cast<CTableau*>(pGroup->GetNextChild(&child)))
                    PrintTable(*pTable);
        }
        // A tree diagram: its entries and each label's text and offset.
        if (auto* pTree = dynamic_cast<CArborescenceCpx*>(pObject)) {
            std::printf("    tree of %d entries, picture %d pixels high\n", pTree->GetCount(),
                        pTree->GetPicture().height());
            for (int i = 0; i < pTree->GetNodeCount(); ++i) {
                CTTCell* pCell = pTree->GetNodeCellAt(i);
                POINT at{0, 0};
                pTree->GetChildOffset(&at, pCell);
                std::printf("    entry \"%s\" at (%d, %d)\n", pTree->GetBranch(i + 1).m_strName.ToUtf8().c_str(),
                            int(at.x), int(at.y));
                PrintGraphicText(*pCell);
            }
        }
        if (const CDIB* pDib = GetObjectDIB(pObject))
            std::printf("    picture %d x %d pixels, %s\n", pDib->m_bmpOriginal.Width, pDib->m_bmpOriginal.Height,
                        pDib->m_bLinked ? "linked" : "embedded");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvsdump FILE\n");
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const CString path = CString::FromUtf8(argv[1]);
    PrintHeader(path);
    std::fflush(stdout);
    const auto pDoc = qvs_tool::ReadDocument(path);
    if (!pDoc)
        return 1;
    std::printf("tool %d, pages %d, small product kind %d\n", pDoc->m_nTool,
                pDoc->GetPageCount(), pDoc->m_nSmallProductKind);
    std::printf("merge: \"%s\" table \"%s\" connect \"%s\", %d fields\n",
                pDoc->m_strMergePath.ToUtf8().c_str(), pDoc->m_strMergeTable.ToUtf8().c_str(),
                pDoc->m_strMergeConnect.ToUtf8().c_str(), pDoc->m_nMergeFields);
    std::printf("recent colours:");
    for (COLORREF color : pDoc->m_recentColors)
        std::printf(" %06X", unsigned(color));
    std::printf("\n");
    for (int i = 0; i < pDoc->GetPageCount(); ++i)
        PrintPage(i + 1, *pDoc->GetPage(i));
    return 0;
}

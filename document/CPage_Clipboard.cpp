// The page's copy and paste: the selection into the application clipboard,
// and the clipboard's object, private data, text, pictures and
// comma-separated values back into the page, each paste one task.
#include "document/CPage.h"

#include "document/CAppClipboard.h"
#include "document/CAppState.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "undo/CDynamicTextTaskPaste.h"
#include "pictures/CForeBmp.h"
#include "pictures/CTvxBmp.h"
#include "platform/gdi/Metafile.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CWaitCursor.h"
#include "tables/CTableau.h"
#include "undo/CTableauTaskPaste.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "text/rtf/CParseRTFToTextDraw.h"
#include "text/story/CParAttr.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CMultiTask.h"
#include "undo/CPasteInStaticTextTask.h"
#include "undo/CPasteRtfTask.h"

#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kCsvCellWidth = 3000000; // 3 cm a column until rows and columns fit their text
constexpr int kCsvCellHeight = 1000000;

bool EditingText(CPageViewLink* pView, CDraw* pObject)
{
    return pView && pObject && pObject->GetTextKind() != 0 && pView->HasMouseState() &&
           pView->GetMouseState() == CPageViewLink::kMouseEditingText;
}

} // namespace

CPoint CPage::PastePoint(int x, int y)
{
    CPoint at(x, y);
    if (CPageViewLink* pView = GetView()) {
        DeviceToDocPoint(at, x, y, pView->GetZoom());
        at += pView->GetScrollOrigin();
    }
    return at;
}

void CPage::CopySelection()
{
    CTmpGroup* pGroup = GetSelectionGroup();
    if (pGroup->GetChildCount() == 0)
        return;
    CWaitCursor wait;
    if (pGroup->GetChildCount() == 1) {
        CDraw* pObject = pGroup->GetSingleMember();
        // While text is edited only its selected characters are copied.
        if (EditingText(GetView(), pObject)) {
            CString text;
            std::vector<CDraw*> objects;
            std::vector<CParAttr*> parAttrs;
            if (static_cast<CTextDraw*>(pObject)->CopySelectedText(text, objects, parAttrs) > 0)
                AppClipboard().ClaimText(text, std::move(objects), std::move(parAttrs));
            return;
        }
        POINT at{};
        GetChildOffset(&at, pObject);
        // A clone copies its source, at the clone's place.
        if (pObject->IsClone() && pObject->IsKindOf(RUNTIME_CLASS(CClone)))
            pObject = static_cast<CClone*>(pObject)->GetSource();
        if (pObject)
            AppClipboard().ClaimObject(pObject->Clone(), at.x, at.y, 0);
        return;
    }
    pGroup->SortByStackingOrder(0);
    AppClipboard().ClaimObject(pGroup->Clone(), m_ptSelectionOffset.x, m_ptSelectionOffset.y, 1);
}

BOOL CPage::PasteObject(CDraw* pObject, int kind, CPoint at)
{
    CTavixDoc* pDoc = m_pDocument;
    if (!pObject || !pDoc) {
        delete pObject;
        return FALSE;
    }
    pObject->SetParent(this);
    pObject->RecalcBounds(0, 0, 1);
    CRect rc;
    pObject->GetRect(&rc);
    auto pTask = std::make_unique<CMultiTask>(pDoc);
    pTask->AddAndDo(new CCreateObjectTask(pDoc, pObject, at.x - rc.left, at.y - rc.top, 0, FALSE,
                                          CCreateObjectTask::kInteractive, this));
    if (kind != 0)
        pTask->AddAndDo(new CGroupTask(pDoc, FALSE));
    pDoc->m_taskStack.AddTask(pTask.release());
    return TRUE;
}

BOOL CPage::Paste(int kind, BOOL bPoint, int x, int y)
{
    CPageViewLink* pView = GetView();
    CDraw* pSelected = pView ? pView->GetSingleSelection() : nullptr;
    if (!bPoint)
        x = y = 150;
    CWaitCursor wait;
    const CPoint at = PastePoint(x, y);
    CAppClipboard& clipboard = AppClipboard();

    // Our own copy, while the clipboard is still ours.
    CDraw* pCopied = nullptr;
    CPoint origin;
    clipboard.GetCopiedObject(&pCopied, &origin);
    if (pCopied && (kind == 6 || UINT(kind) == CAppClipboard::PrivateFormat())) {
        pCopied->SetParent(nullptr);
        return PasteObject(pCopied->Clone(), clipboard.GetKind(), at);
    }
    if (kind == 3) {
        CString text;
        if (!clipboard.GetClipboardText(&text) || text.IsEmpty())
            return FALSE;
        if (EditingText(pView, pSelected))
            return PasteTextIntoObject(&text, pSelected);
        return PasteTextAsObject(text, x, y);
    }
    if (UINT(kind) == CAppClipboard::RtfFormat()) {
        // RTF goes only into a text being edited: its characters are typed
        // in the style bar's face with their bold, italic and underline. A
        // parse error keeps what was typed before it. In a frame the paste
        // is one undo step.
        const QByteArray rtf = GetClipboardRtf();
        auto* pText = dynamic_cast<CTextDraw*>(pSelected);
        if (rtf.isEmpty() || !pText || !m_pDocument || !EditingText(pView, pSelected))
            return FALSE;
        LOGFONT logFont{};
        int language = 0, hyphenation = 0;
        pView->GetCurrentLogFont(&logFont, &language, &hyphenation);
        const CFontCaract font(CString(logFont.lfFaceName), logFont.lfCharSet);
        if (auto* pFrame = dynamic_cast<CTextRect*>(pSelected)) {
            m_pDocument->m_taskStack.AddTask(new CPasteRtfTask(m_pDocument, pFrame, rtf, font));
            return TRUE;
        }
        CParseRTFToTextDraw parser;
        parser.Run(rtf.constData(), size_t(rtf.size()), font, pText);
        m_pDocument->SetModifiedFlag();
        pView->RedrawObject(pSelected, FALSE, TRUE);
        pView->FollowTextCaret(pText, TRUE, nullptr);
        return TRUE;
    }
    if (UINT(kind) == CAppClipboard::CsvFormat()) {
        const CString csv = GetClipboardFormatText(CAppClipboard::CsvFormat());
        if (csv.IsEmpty())
            return FALSE;
        if (pSelected && pSelected->IsCell() && EditingText(pView, pSelected))
            return PasteCsvIntoTable(csv, pSelected);
        return PasteCsvAsTable(csv, x, y);
    }
    if (kind == 2 || kind == 4)
        return PastePictureAsObject(x, y);
    if (kind == 1)
        return PasteMetafile(x, y);
    if (kind == 6 || UINT(kind) == CAppClipboard::PrivateFormat()) {
        // Another program's copy: read under the archive's bounds; its
        // errors reach the caller, which reports them.
        int groupFlag = 0;
        CDraw* pObject = CAppClipboard::LoadPrivate(m_pDocument, GetClipboardBytes(CAppClipboard::PrivateFormat()), &groupFlag);
        return pObject ? PasteObject(pObject, groupFlag, at) : FALSE;
    }
    return FALSE;
}

BOOL CPage::PasteTextIntoObject(const CString* pText, CDraw* pObject)
{
    CTavixDoc* pDoc = m_pDocument;
    auto* pFrame = dynamic_cast<CTextRect*>(pObject);
    // Without a text a frame takes our copied characters with their looks,
    // fields and paragraph records.
    if (!pText && pFrame && pDoc && AppClipboard().HasCopiedTextObjects()) {
        std::vector<CDraw*> objects;
        std::vector<CParAttr*> parAttrs;
        AppClipboard().CloneTextObjects(objects);
        AppClipboard().CopyParAttrs(parAttrs);
        PastedTextObjects pasted = PastedTextObjects::FromCopies(objects, parAttrs);
        for (CDraw* pCopy : objects)
            delete pCopy;
        for (CParAttr* pAttr : parAttrs)
            delete pAttr;
        if (!pasted.chars.empty()) {
            pDoc->m_taskStack.AddTask(new CPasteInStaticTextTask(pDoc, pFrame, std::move(pasted)));
            return TRUE;
        }
    }
    auto* pBlock = dynamic_cast<CTTBlock*>(pObject);
    // Graphic text takes our copied characters with their looks.
    if (!pText && pBlock && pDoc && AppClipboard().HasCopiedTextObjects()) {
        pDoc->m_taskStack.AddTask(new CDynamicTextTaskPaste(pDoc, pBlock));
        return TRUE;
    }
    CString text;
    if (pText)
        text = *pText;
    else if (!AppClipboard().GetClipboardText(&text))
        return FALSE;
    if (!pDoc || text.IsEmpty())
        return FALSE;
    // Plain text into a cell is delimited text: lines go down the rows.
    if (pObject && pObject->IsCell())
        return PasteCsvIntoTable(text, pObject);
    if (pFrame) {
        pDoc->m_taskStack.AddTask(new CPasteInStaticTextTask(pDoc, pFrame, text));
        return TRUE;
    }
    if (!pBlock)
        return FALSE;
    pDoc->m_taskStack.AddTask(new CDynamicTextTaskPaste(pDoc, pBlock, text));
    return TRUE;
}

BOOL CPage::PastePictureAsObject(int x, int y)
{
    QImage image;
    struct_LEAD_Bitmap bitmap;
    if (!m_pDocument || !GetClipboardPicture(&image) || L_BitmapFromImage(&bitmap, image) != SUCCESS)
        return FALSE;
    auto pPicture = std::make_unique<CForeBmp>();
    if (!pPicture->LoadFromBitmap(0, 0, bitmap))
        return FALSE;
    pPicture->m_dib.m_strFileName = "Clipboard";
    pPicture->SetParent(this);
    m_pDocument->m_taskStack.AddTask(new CCreateObjectTask(m_pDocument, pPicture.release(), x, y, 0, TRUE,
                                                           CCreateObjectTask::kInteractive, this));
    return TRUE;
}

CTTBlock* CPage::BuildTextBlock(const CString& text)
{
    auto* pBlock = new CTTBlock;
    // A fresh block in the font of new text, black, left-aligned; then the
    // text typed into it, its tabs and breaks as the keys make them.
    LOGFONT font;
    int language = 0, hyphenation = 0;
    if (CPageViewLink* view = AppState().GetActiveView())
        view->GetCurrentLogFont(&font, &language, &hyphenation);
    else
        CPageViewLink::DefaultLogFont(&font);
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(0, 0, 0);
    style.m_fillKind = kFillSolid;
    style.m_dashStyle = 5; // no outline
    pBlock->BuildFromString(CString(), &font, 1.0, style, 0);
    pBlock->SetEditState(0);
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch == '\t')
            pBlock->InsertTab();
        else if (ch == '\n' || ch == '\v' || ch == '\r')
            pBlock->InsertLineBreak(ch == '\r');
        else
            pBlock->InsertChar(ch);
    }
    pBlock->RecalcLayout(0);
    return pBlock;
}

BOOL CPage::PasteTextAsObject(const CString& text, int x, int y)
{
    std::unique_ptr<CTTBlock> pBlock(BuildTextBlock(text));
    // A block shows nothing until it lays its characters out as glyphs.
    if (!m_pDocument || pBlock->GetChildCount() == 0)
        return FALSE;
    pBlock->SetParent(this);
    m_pDocument->m_taskStack.AddTask(new CCreateObjectTask(m_pDocument, pBlock.release(), x, y, 0, TRUE,
                                                           CCreateObjectTask::kInteractive, this));
    return TRUE;
}

BOOL CPage::PasteCsvIntoTable(const CString& text, CDraw* pObject)
{
    // Delimited values go cell by cell from the cell on, as one step.
    if (!m_pDocument || !pObject || !pObject->IsCell())
        return FALSE;
    m_pDocument->m_taskStack.AddTask(new CTableauTaskPaste(m_pDocument, text));
    return TRUE;
}

std::vector<CString> CPage::SplitCsv(const CString& text, char separator, int* pRows)
{
    std::string t(text.GetString(), size_t(text.GetLength()));
    std::vector<CString> cells;
    int rows = 0, quotes = 0;
    size_t start = 0;
    for (size_t p = 0; p < t.size(); ++p) {
        const char ch = t[p];
        if (ch == separator && quotes % 2 == 0) {
            t[p] = '\0';
        } else if (ch == '"') {
            ++quotes;
        } else if (ch == '\r') {
            ++p;
            if (p < t.size() && t[p] == '\n') {
                t[p - 1] = t[p] = '\0';
                ++rows;
            }
        }
        if (p >= t.size() || t[p] == '\0') {
            std::string cell(t.c_str() + start);
            if (cell.find(separator) != std::string::npos && cell.size() >= 2) {
                cell = cell.substr(1, cell.size() - 2);
                for (size_t q = cell.find("\"\""); q != std::string::npos; q = cell.find("\"\"", q + 1))
                    cell.erase(q, 1);
            }
            cells.emplace_back(cell.c_str());
            start = p + 1;
        }
    }
    *pRows = rows;
    return cells;
}

BOOL CPage::PasteCsvAsTable(const CString& text, int x, int y)
{
    int rows = 0;
    const std::vector<CString> cells = SplitCsv(text, CTableauTaskPaste::Separator(), &rows);
    if (rows == 0 || !m_pDocument)
        return FALSE;
    // A table has at least one column, and only its cells are written.
    const int columns = std::max(1, int(cells.size()) / rows);
    auto* pTable = new CTableau(rows, columns, 0);
    // The cells take the font of new text.
    CPageViewLink* pView = GetView();
    LOGFONT font{};
    int language = 0, hyphenation = 0;
    if (pView)
        pView->GetCurrentLogFont(&font, &language, &hyphenation);
    else
        CPageViewLink::DefaultLogFont(&font);
    pTable->InitGrid(CRect(0, 0, columns * kCsvCellWidth, rows * kCsvCellHeight),
                     pView ? pView->GetTextColor(0) : RGB(0, 0, 0), pView ? pView->GetTextColor(1) : RGB(255, 255, 255),
                     font, 0, language, hyphenation);
    pTable->SetCellTexts(cells);
    pTable->SetParent(this);
    m_pDocument->m_taskStack.AddTask(new CCreateObjectTask(m_pDocument, pTable, x, y, 0, TRUE,
                                                           CCreateObjectTask::kInteractive, this));
    return TRUE;
}

BOOL CPage::PasteMetafile(int x, int y)
{
    // The clipboard's metafile goes through the file reader, as a dropped
    // file does.
    const QByteArray bytes = GetClipboardBytes(CF_METAFILEPICT);
    if (bytes.isEmpty() || size_t(bytes.size()) > kMetafileMaxBytes)
        return FALSE;
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size())
        return FALSE;
    file.close();
    CDraw* pMade = ConvertMetafile(CString::FromQString(file.fileName()), FALSE, 0, nullptr, 0);
    if (!pMade)
        return FALSE;
    if (auto* pPicture = dynamic_cast<CTvxBmp*>(pMade))
        pPicture->m_dib.m_strFileName = "Clipboard";
    PlaceConverted(pMade, POINT{x, y});
    return TRUE;
}

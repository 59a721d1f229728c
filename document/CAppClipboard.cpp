#include "document/CAppClipboard.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/win/Clipboard.h"
#include "tables/CTableau.h"
#include "text/CTextRect.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CMultiTask.h"

#include <memory>
#include <vector>

namespace {

// A copy larger than this is not a copy of ours: refuse to read it.
constexpr DWORD kMaxObjects = 100000;

struct Copied {
    CDraw* pObject;
    CPoint offset; // from the outline's corner
};

// The selected objects that are the page's own children, from the back to
// the front, so that a paste keeps their stacking order.
std::vector<CDraw*> TopLevelSelection(CPage* pPage)
{
    std::vector<CDraw*> objects;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    POSITION pos = nullptr;
    pPage->GetLastChildPosition(&pos);
    while (pos) {
        CDraw* pObject = pPage->GetPrevChild(&pos);
        if (pObject && pGroup->Contains(pObject))
            objects.push_back(pObject);
    }
    return objects;
}

QByteArray BytesOf(CMemFile& file)
{
    const auto length = UINT(file.GetLength());
    QByteArray bytes(int(length), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

QByteArray Store(CTavixDoc* pDoc, CPage* pPage, const std::vector<CDraw*>& objects, CRect outline)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = pDoc;
        ar << DWORD(objects.size()) << LONG(outline.Width()) << LONG(outline.Height());
        for (CDraw* pObject : objects) {
            POINT offset{};
            pPage->GetChildOffset(&offset, pObject);
            ar << LONG(offset.x - outline.left) << LONG(offset.y - outline.top);
            ar.WriteObject(pObject);
        }
        ar.Close();
    }
    return BytesOf(file);
}

// The copied objects (owned by the caller) and the outline's size; false on
// a damaged or foreign copy, with nothing left allocated.
bool Load(CTavixDoc* pDoc, const QByteArray& bytes, std::vector<Copied>* pObjects, CSize* pSize)
{
    if (bytes.isEmpty())
        return false;
    QByteArray copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), UINT(copy.size()));
    std::vector<Copied> objects;
    try {
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = pDoc;
        DWORD count = 0;
        LONG cx = 0, cy = 0;
        ar >> count >> cx >> cy;
        if (count == 0 || count > kMaxObjects || cx < 0 || cy < 0)
            return false;
        for (DWORD i = 0; i < count; ++i) {
            LONG x = 0, y = 0;
            ar >> x >> y;
            auto* pObject = static_cast<CDraw*>(ar.ReadObject(RUNTIME_CLASS(CDraw)));
            if (!pObject)
                AfxThrowArchiveException(CArchiveException::badIndex);
            objects.push_back({pObject, CPoint(x, y)});
        }
        *pSize = CSize(cx, cy);
    } catch (const CException&) {
        for (const Copied& c : objects)
            delete c.pObject;
        return false;
    }
    *pObjects = std::move(objects);
    return true;
}

CString TextOf(const std::vector<CDraw*>& objects)
{
    CString text;
    for (CDraw* pObject : objects) {
        if (pObject->GetTextKind() == 0)
            continue;
        CString one;
        pObject->GetMergeText(one);
        if (one.IsEmpty())
            continue;
        if (!text.IsEmpty())
            text += "\r\n";
        text += one;
    }
    return text;
}

// A cell copy starts with this mark where an object copy has its count.
constexpr DWORD kCellsMark = 0xFFFFFFFF;
constexpr DWORD kMaxCells = 100000;

std::vector<CDraw*> SelectedCells(CPage* pPage)
{
    std::vector<CDraw*> cells;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    if (pGroup->GetChildCount() == 0 || !pGroup->AreAllCells())
        return cells;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        cells.push_back(pGroup->GetNextChild(&pos));
    return cells;
}

QByteArray StoreCells(const std::vector<CDraw*>& cells)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << kCellsMark << DWORD(cells.size());
        for (CDraw* pCell : cells) {
            auto* pTable = dynamic_cast<CTableau*>(pCell->GetParent());
            auto* pFrame = dynamic_cast<CTextRect*>(pCell);
            ar << LONG(pTable ? pTable->GetCellRow(pCell) : -1) << LONG(pTable ? pTable->GetCellColumn(pCell) : -1)
               << (pFrame ? pFrame->GetBlock()->GetText() : CString());
        }
        ar.Close();
    }
    return BytesOf(file);
}

DWORD FirstWord(const QByteArray& bytes)
{
    if (bytes.size() < int(sizeof(DWORD)))
        return 0;
    DWORD word = 0;
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData())), UINT(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        ar >> word;
    } catch (const CException&) {
        return 0;
    }
    return word;
}

} // namespace

UINT CAppClipboard::PrivateFormat() { return RegisterClipboardFormat("PavonelBP3") & 0xFFFF; }

UINT CAppClipboard::CsvFormat() { return RegisterClipboardFormat("Csv") & 0xFFFF; }

BOOL CAppClipboard::CopySelection(CTavixDoc* pDoc, CPage* pPage)
{
    const std::vector<CDraw*> cells = SelectedCells(pPage);
    if (!cells.empty()) {
        SetClipboardContent(PrivateFormat(), StoreCells(cells), TextOf(cells));
        return TRUE;
    }
    const std::vector<CDraw*> objects = TopLevelSelection(pPage);
    if (objects.empty())
        return FALSE;
    const QByteArray bytes = Store(pDoc, pPage, objects, pPage->GetSelectionRect());
    SetClipboardContent(PrivateFormat(), bytes, TextOf(objects));
    return TRUE;
}

int CAppClipboard::ClassifyContent(CRect* pPlaceRect)
{
    if (!OwnsClipboard() || !IsClipboardFormatAvailable(PrivateFormat()))
        return 0;
    const QByteArray bytes = GetClipboardBytes(PrivateFormat());
    if (FirstWord(bytes) == kCellsMark)
        return 2;
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData())), UINT(bytes.size()));
    DWORD count = 0;
    LONG cx = 0, cy = 0;
    try {
        CArchive ar(&file, CArchive::load);
        ar >> count >> cx >> cy;
    } catch (const CException&) {
        return 0;
    }
    if (count == 0 || count > kMaxObjects || cx < 0 || cy < 0)
        return 0;
    if (pPlaceRect)
        *pPlaceRect = CRect(0, 0, cx, cy);
    return 1;
}

BOOL CAppClipboard::HasTextCopy()
{
    return OwnsClipboard() && !IsClipboardFormatAvailable(PrivateFormat()) &&
           IsClipboardFormatAvailable(CF_TEXT);
}

BOOL CAppClipboard::PasteObjects(CTavixDoc* pDoc, CPage* pPage, CPoint topLeft)
{
    std::vector<Copied> objects;
    CSize size;
    if (!Load(pDoc, GetClipboardBytes(PrivateFormat()), &objects, &size))
        return FALSE;
    auto pTask = std::make_unique<CMultiTask>(pDoc);
    for (const Copied& c : objects)
        pTask->AddAndDo(new CCreateObjectTask(pDoc, c.pObject, topLeft.x + c.offset.x,
                                              topLeft.y + c.offset.y, 0, FALSE,
                                              CCreateObjectTask::kQuietRefresh, pPage));
    pDoc->m_taskStack.AddTask(pTask.release());
    bool first = true;
    for (const Copied& c : objects) {
        pPage->SelectObject(c.pObject, first ? FALSE : TRUE);
        first = false;
    }
    return TRUE;
}

BOOL CAppClipboard::GetCopiedCells(std::vector<CopiedCell>* pCells)
{
    if (!OwnsClipboard() || !IsClipboardFormatAvailable(PrivateFormat()))
        return FALSE;
    QByteArray bytes = GetClipboardBytes(PrivateFormat());
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    std::vector<CopiedCell> cells;
    try {
        CArchive ar(&file, CArchive::load);
        DWORD mark = 0, count = 0;
        ar >> mark >> count;
        if (mark != kCellsMark || count == 0 || count > kMaxCells)
            return FALSE;
        for (DWORD i = 0; i < count; ++i) {
            LONG row = 0, column = 0;
            CString text;
            ar >> row >> column >> text;
            if (row >= 0 && column >= 0)
                cells.push_back({int(row), int(column), text});
        }
    } catch (const CException&) {
        return FALSE;
    }
    *pCells = std::move(cells);
    return TRUE;
}

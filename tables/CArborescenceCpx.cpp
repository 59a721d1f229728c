#include "tables/CArborescenceCpx.h"

#include "graphictext/CTTCell.h"
#include "pictures/CForeBmp.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "tables/CArborescence.h"

#include "document/CUserServices.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CArborescenceCpx, CComplexDraw, VERSIONABLE_SCHEMA | 10)

namespace {

CTreeIconSource* g_pArboIcons = nullptr;

// A 24-bit packed DIB (header and bottom-up rows) of the picture.
QByteArray ArboPackedDib(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    const int stride = (w * 3 + 3) & ~3;
    QByteArray dib(40 + qsizetype(stride) * h, '\0');
    uchar* p = reinterpret_cast<uchar*>(dib.data());
    qToLittleEndian<quint32>(40, p);
    qToLittleEndian<qint32>(w, p + 4);
    qToLittleEndian<qint32>(h, p + 8);
    qToLittleEndian<quint16>(1, p + 12);
    qToLittleEndian<quint16>(24, p + 14);
    qToLittleEndian<quint32>(quint32(stride) * quint32(h), p + 20);
    for (int y = 0; y < h; ++y) {
        const uchar* src = rgb.constScanLine(y);
        uchar* dst = p + 40 + qsizetype(stride) * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[3 * x + 2]; // BGR
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return dib;
}

LOGFONT ArboLabelFont()
{
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    lf.lfHeight = 13;
    lf.lfWeight = 700;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = 0x30; // CLIP_LH_ANGLES | CLIP_TT_ALWAYS
    lf.lfQuality = PROOF_QUALITY;
    return lf;
}

CString ArboCutAtLastDot(const CString& text)
{
    const int dot = text.ReverseFind('.');
    return dot >= 0 ? text.Left(dot) : text;
}

} // namespace

void CArborescenceCpx::SetIconSource(CTreeIconSource* pIcons) { g_pArboIcons = pIcons; }

CArborescenceCpx::CArborescenceCpx()
{
    m_nHandleMask = 3;
    m_nMode = kTreeDiagram;
    m_nColumns = -1;
}

void CArborescenceCpx::GetTypeName(CString& name) { name.LoadString(IDS_TREE_DIAGRAM); }

void CArborescenceCpx::Rebuild()
{
    m_picture = QImage();
    // A picture taller than the budget is not made at all: such a diagram
    // could not be placed and would only hold up the program.
    if (qint64(CArborescence::kRow) * (GetCount() - 1) > kMaxPictureHeight)
        return;
    CArborescence tree(HidesExtensions(), g_pArboIcons);
    if (tree.Build(*this))
        m_picture = tree.RenderPicture();
}

QByteArray CArborescenceCpx::MakePicture()
{
    m_nColumns = 1;
    return m_picture.isNull() ? QByteArray() : ArboPackedDib(m_picture);
}

BOOL CArborescenceCpx::BuildNodes(const QByteArray& picture, double zoom)
{
    if (picture.isEmpty())
        return FALSE;
    auto* pBmp = new CForeBmp;
    if (!pBmp->LoadFromPackedDIB(0, 0, picture)) {
        delete pBmp;
        return FALSE;
    }
    // The background around the icons becomes transparent. The first row's
    // icon may cover the corner, so the fill starts right of it, where the
    // picture is always background.
    int pixels = 0;
    CheckPackedDib(reinterpret_cast<const BYTE*>(picture.constData()), size_t(picture.size()), &pixels);
    const CRect r = pBmp->Rect();
    const int column = CArborescence::kIcon + 1;
    const POINT background{pixels > column ? r.left + int(qint64(r.Width()) * (2 * column + 1) / (2 * pixels)) : r.left,
                           r.top};
    pBmp->MakeColorTransparent(background, TRUE, 50, FALSE);
    pBmp->SetLockLevel(kLockLocked);
    pBmp->SetParent(this);
    AddChildHead(0, 0, pBmp);

    const LOGFONT lf = ArboLabelFont();
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(0, 0, 0);
    style.m_dashStyle = 5;
    m_nodes.clear();
    m_nodes.reserve(size_t(std::max(0, GetCount() - 1)));
    for (int i = 0; i < GetCount(); ++i) {
        const SBranche& b = GetBranch(i);
        if (b.m_nParent == 0)
            continue;
        CString text = b.m_strName;
        if (HidesExtensions())
            text = ArboCutAtLastDot(text);
        auto* pCell = new CTTCell;
        pCell->BuildFromString(text, &lf, zoom, style, 1);
        pCell->RecalcLayout(0);
        pCell->SetEditState(0);
        m_nodes.push_back(pCell);
    }
    int y = 0, index = 0;
    if (GetCount() > 0)
        PlaceNodes(0, y, index);
    // Labels of entries the walk never reached (a damaged list) are not
    // left unowned.
    for (CTTCell*& pCell : m_nodes)
        if (pCell && pCell->GetParent() != this) {
            delete pCell;
            pCell = nullptr;
        }
    return TRUE;
}

void CArborescenceCpx::PlaceNodes(int x, int& y, int& index)
{
    // Labels are numbered by the entries with a parent, in list order,
    // which is the order of this pre-order walk.
    const int self = index++;
    const SBranche& b = GetBranch(self);
    int childX = x;
    if (b.m_nParent != 0) {
        childX = x + kRowUnits;
        const int label = self - 1;
        if (label >= 0 && label < int(m_nodes.size())) {
            CTTCell* pCell = m_nodes[size_t(label)];
            pCell->SetParent(this);
            AddChildHead(childX, y - pCell->Rect().top, pCell);
        }
        y += kRowUnits;
    }
    while (index < GetCount() && GetBranch(index).m_nParent == b.m_nNumber)
        PlaceNodes(childX, y, index);
}

CTTCell* CArborescenceCpx::GetNodeCell(int index)
{
    if (!m_nodes.empty())
        return GetNodeCellAt(index);
    int n = 0;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;)
        if (auto* pCell = dynamic_cast<CTTCell*>(GetNextChild(&pos)))
            if (n++ == index)
                return pCell;
    return nullptr;
}

void CArborescenceCpx::SetNodesCharFormat(const CFontCaract* pFont, double size, BOOL bold, BYTE italic,
                                          BYTE underline, UINT mask)
{
    for (int i = 0; i + 1 < GetCount(); ++i)
        if (CTTCell* pCell = GetNodeCell(i))
            pCell->SetSelectionCharFormat(bold, italic, underline, pFont, size, 0.0, mask);
}

void CArborescenceCpx::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_TREE))
        return;
    menu.GetPopup().CheckMenuItem(ID_HIDE_EXTENSIONS, MF_BYCOMMAND | (HidesExtensions() ? MF_CHECKED : 0u));
    TrackObjectMenu(menu, {100, 620, 635, 725, 555, 446}, pWnd, point);
}

void CArborescenceCpx::GetNames(std::vector<CString>& names)
{
    for (CTTCell* pCell : m_nodes) {
        CString text;
        if (pCell)
            pCell->GetText(text, 1);
        names.push_back(text);
    }
}

void CArborescenceCpx::ToggleHideExtensions()
{
    SetHideExtensions(!HidesExtensions());
    int label = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const SBranche& b = GetBranch(i);
        if (b.m_nParent == 0)
            continue;
        CTTCell* pCell = GetNodeCellAt(label++);
        if (!pCell)
            continue;
        CString current;
        pCell->GetText(current, 1);
        // What the user typed stays theirs: hiding cuts at the label's last
        // full stop; showing adds the entry's extension to the whole label,
        // so that a name with several full stops comes back whole.
        CString base = current;
        if (HidesExtensions()) {
            base = ArboCutAtLastDot(current);
        } else {
            const int dot = b.m_strName.ReverseFind('.');
            const CString extension = dot >= 0 ? b.m_strName.Mid(dot) : CString();
            if (!extension.IsEmpty() && current.Right(extension.GetLength()) != extension)
                base += extension;
        }
        if (base != current)
            pCell->SetText(base);
    }
}

void CArborescenceCpx::UpdateStyleBar()
{
    if (CUserServices* pFrame = Frame())
        pFrame->ShowContextBar(ContextBar::Tree);
}

void CArborescenceCpx::Split(int parts, int level, std::vector<CArborescenceCpx*>& out, double zoom)
{
    const int n = GetCount();
    if (parts < 1 || n == 0)
        return;
    const int per = int(std::ceil(double(n) / parts));
    int i = 0;
    for (int part = 0; part < parts && i < n; ++part) {
        auto* pPart = new CArborescenceCpx;
        out.push_back(pPart);
        std::vector<SBranche> list;
        // The chain of folders above the part's first entry.
        for (int a = GetBranch(i).m_nParent - 1; a >= 0 && a < n;) {
            list.insert(list.begin(), GetBranch(a));
            const int up = GetBranch(a).m_nParent - 1;
            if (up >= a)
                break;
            a = up;
        }
        int copied = 0;
        while (i < n && !(copied >= per && GetDepth(i) <= level)) {
            list.push_back(GetBranch(i++));
            ++copied;
        }
        // Renumbered in order: each parent becomes the new number of the
        // nearest earlier entry that had its old number.
        std::vector<SBranche> renumbered = list;
        for (size_t k = 0; k < list.size(); ++k) {
            renumbered[k].m_nNumber = int(k) + 1;
            renumbered[k].m_nParent = 0;
            for (size_t j = k; j-- > 0;)
                if (list[j].m_nNumber == list[k].m_nParent) {
                    renumbered[k].m_nParent = int(j) + 1;
                    break;
                }
        }
        pPart->SetBranches(renumbered);
        pPart->SetHideExtensions(HidesExtensions());
        pPart->Rebuild();
        pPart->BuildNodes(pPart->MakePicture(), zoom);
    }
}

void CArborescenceCpx::Serialize(CArchive& ar)
{
    CComplexDraw::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nColumns) << DWORD(HidesExtensions()) << DWORD(GetCount());
        for (int i = GetCount(); i-- > 0;) {
            SBranche b = GetBranch(i);
            b.Serialize(ar);
        }
        return;
    }
    DWORD columns = 0, hide = 0, count = 0;
    ar >> columns >> hide >> count;
    // Records are read one at a time, so a damaged count ends at the end of
    // the data instead of reserving what it claims.
    std::vector<SBranche> list;
    for (DWORD k = 0; k < count; ++k) {
        SBranche b;
        b.Serialize(ar);
        list.push_back(b);
    }
    std::reverse(list.begin(), list.end());
    // Every entry hangs under an earlier one (the root alone under none):
    // anything else is a damaged file, refused before it is drawn.
    for (size_t k = 0; k < list.size(); ++k) {
        const int parent = list[k].m_nParent;
        if (parent < 0 || parent > int(k) || (parent == 0 && k != 0))
            ThrowArchiveBadFormat(ar);
    }
    m_nColumns = int(columns);
    SetHideExtensions(hide != 0);
    SetBranches(list);
    Rebuild();
    // The labels are the text children, from the one nearest the picture
    // (the first entry's) towards the head; only children that exist.
    m_nodes.clear();
    std::vector<CTTCell*> cells;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;)
        if (auto* pCell = dynamic_cast<CTTCell*>(GetNextChild(&pos)))
            cells.push_back(pCell);
    for (int k = int(cells.size()); k-- > 0 && int(m_nodes.size()) + 1 < GetCount();)
        m_nodes.push_back(cells[size_t(k)]);
}

CDraw* CArborescenceCpx::Clone()
{
    auto* pCopy = new CArborescenceCpx;
    CopyTo(static_cast<CDraw*>(pCopy));
    pCopy->CopyTransforms(m_transforms);
    // Flags and entries; the copy makes its picture again.
    CopyTo(static_cast<CArborescenceDraw&>(*pCopy));
    CopyChildrenInto(pCopy, [this, pCopy](CDraw* pChild) {
        CDraw* pChildCopy = CopyChild(pChild);
        if (auto* pCell = dynamic_cast<CTTCell*>(pChildCopy))
            pCopy->m_nodes.push_back(pCell);
        return pChildCopy;
    });
    pCopy->SetSettingsKeepPoint(m_settings);
    pCopy->SetParent(m_pParent);
    return pCopy;
}

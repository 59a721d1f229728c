#include "tables/CArborescenceDraw.h"

#include "graphictext/CTTCell.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CArborescenceDraw, CComplexDraw)

CString CArborescenceDraw::WithoutExtension(const CString& name)
{
    const int dot = name.ReverseFind('.');
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    if (dot <= slash + 1)
        return name;
    return name.Left(dot);
}

CString CArborescenceDraw::TextOf(const CString& name) const
{
    return m_bHideExtensions ? WithoutExtension(name) : name;
}

void CArborescenceDraw::AddFileItem(const CString& name)
{
    m_items.push_back({name, TextOf(name)});
}

void CArborescenceDraw::ToggleHideExtensions()
{
    m_bHideExtensions = !m_bHideExtensions;
    for (FileItem& item : m_items)
        item.text = TextOf(item.name);
}

SBranche& SBranche::operator=(const SBranche& other)
{
    m_nNumber = other.m_nNumber;
    m_nParent = other.m_nParent;
    m_nKind = other.m_nKind;
    m_strName = other.m_strName;
    return *this;
}

int CArborescenceDraw::GetDepth(int index) const
{
    // Parents come before their children: a number that does not, or a
    // loop in a damaged list, ends the walk.
    int depth = 0;
    for (int i = index; i >= 0 && i < GetCount();) {
        const int parent = m_branches[size_t(i)].m_nParent - 1;
        if (parent < 0 || parent >= i)
            break;
        ++depth;
        i = parent;
    }
    return depth;
}

int CArborescenceDraw::GetMaxDepth() const
{
    int most = 0;
    for (int i = 0; i < GetCount(); ++i)
        most = std::max(most, GetDepth(i));
    return most;
}

CTTCell* CArborescenceDraw::GetNodeCell(int index)
{
    int n = 0;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        CDraw* pChild = GetNextChild(&pos);
        if (auto* pCell = dynamic_cast<CTTCell*>(pChild)) {
            if (n++ == index)
                return pCell;
        }
    }
    return nullptr;
}

void CArborescenceDraw::SetNodesCharFormat(const CFontCaract* pFont, double size, BOOL bold, BYTE italic,
                                           BYTE underline, UINT mask)
{
    for (int i = 0; i + 1 < GetCount(); ++i)
        if (CTTCell* pCell = GetNodeCell(i))
            pCell->SetSelectionCharFormat(bold, italic, underline, pFont, size, 0.0, mask);
}

void CArborescenceDraw::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_TREE))
        return;
    menu.GetPopup().CheckMenuItem(ID_HIDE_EXTENSIONS, MF_BYCOMMAND | (m_bHideExtensions ? MF_CHECKED : 0u));
    TrackObjectMenu(menu, {100, 620, 635, 725, 555, 446}, pWnd, point);
}

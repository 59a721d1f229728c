#include "tables/CArborescenceDraw.h"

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

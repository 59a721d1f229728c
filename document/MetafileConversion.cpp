/*
 * Holds the state that both metafile conversions build on: a table of created GDI objects
 * addressed by slot number, and the colour rule parsed from the receiving group's name. Emptied
 * slots stay in the vector and are listed in m_free, so the numbers of the other objects never
 * shift; Add, Set and Delete update the two together. MetafileGroupName writes the names that the
 * MetafileColors constructor reads back.
 */
#include "document/MetafileConversion.h"

#include <algorithm>
#include <cstdlib>

int CGdiObjectTable::Add(std::unique_ptr<CTblObject> object)
{
    if (!m_free.empty()) {
        const int slot = *m_free.begin();
        m_free.erase(m_free.begin());
        m_slots[size_t(slot)] = std::move(object);
        return slot;
    }
    if (m_slots.size() >= size_t(kMaxSlots))
        return -1;
    m_slots.push_back(std::move(object));
    return int(m_slots.size()) - 1;
}

void CGdiObjectTable::Set(int index, std::unique_ptr<CTblObject> object)
{
    if (index < 0 || index >= kMaxSlots)
        return;
    // Slots passed over on the way to index become free ones: Set(2) on an empty table makes 0, 1
    // and 2 and leaves 0 and 1 for Add.
    while (m_slots.size() <= size_t(index)) {
        m_free.insert(int(m_slots.size()));
        m_slots.emplace_back();
    }
    m_slots[size_t(index)] = std::move(object);
    m_free.erase(index);
}

CTblObject* CGdiObjectTable::Get(int index) const
{
    if (index < 0 || size_t(index) >= m_slots.size())
        return nullptr;
    return m_slots[size_t(index)].get();
}

void CGdiObjectTable::Delete(int index)
{
    if (!Get(index))
        return;
    m_slots[size_t(index)].reset();
    m_free.insert(index);
}

int CGdiObjectTable::KindOf(int index) const
{
    const CTblObject* object = Get(index);
    return object ? object->m_nKind : kTblNone;
}

void CGdiObjectTable::Clear()
{
    m_slots.clear();
    m_free.clear();
}

MetafileColors::MetafileColors(const CString& groupName)
{
    if (groupName.Left(3) == "N&B") {
        m_kind = 1;
    } else if (groupName.Left(4) == "MONO") {
        m_kind = 2;
        const long value = std::clamp(atol(groupName.Mid(4, 9)), 0L, 999999999L);
        // Splits the nine digits by thousands and caps each part at 255: 255128000 gives 255, 128
        // and 0.
        const auto part = [](long v) { return COLORREF(std::min(v % 1000, 255L)); };
        m_mono = 0x02000000 | RGB(part(value / 1000000), part(value / 1000), part(value));
    }
}

COLORREF MetafileColors::Pen(COLORREF color) const
{
    if (m_kind == 1)
        return 0x02000000;
    if (m_kind == 2)
        return m_mono;
    return StyleColor(color);
}

COLORREF MetafileColors::Brush(COLORREF color) const
{
    if (m_kind == 1) {
        const bool dark = GetRValue(color) <= 0x48 && GetGValue(color) <= 0x48 && GetBValue(color) <= 0x48;
        return dark ? 0x02000000 : 0x02FFFFFF;
    }
    if (m_kind == 2)
        return m_mono;
    return StyleColor(color);
}

CString MetafileGroupName(int mode, int colorValue)
{
    if (mode <= 0)
        return CString();
    if (mode <= 2)
        return CString("N&B");
    CString name;
    name.Format("MONO%09d", std::clamp(colorValue, 0, 999999999));
    return name;
}

#pragma once
// Associative maps: the CMap template and its named forms. Walks run in key
// order (GetStartPosition, then GetNextAssoc until the position is null), so
// output built from a map never depends on memory addresses or hashing. The
// entry GetNextAssoc has just returned may be removed during a walk.
#include "platform/afx/CException.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <map>

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    using Map = std::map<KEY, VALUE>;

public:
    CMap() = default;

    INT_PTR GetCount() const { return INT_PTR(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        auto it = m_map.find(KEY(key));
        if (it == m_map.end())
            return FALSE;
        rValue = it->second;
        return TRUE;
    }
    // The value of key, added value-initialised when missing.
    VALUE& operator[](ARG_KEY key) { return m_map[KEY(key)]; }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { m_map[KEY(key)] = newValue; }
    BOOL RemoveKey(ARG_KEY key) { return m_map.erase(KEY(key)) != 0; }
    void RemoveAll() { m_map.clear(); }

    POSITION GetStartPosition() const
    {
        return m_map.empty() ? nullptr : ToPos(*m_map.begin());
    }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (!rNextPosition)
            AfxThrowInvalidArgException();
        const auto& entry = *reinterpret_cast<const typename Map::value_type*>(rNextPosition);
        auto next = m_map.upper_bound(entry.first);
        rKey = entry.first;
        rValue = entry.second;
        rNextPosition = next == m_map.end() ? nullptr : ToPos(*next);
    }

private:
    static POSITION ToPos(const typename Map::value_type& entry)
    {
        return reinterpret_cast<POSITION>(const_cast<typename Map::value_type*>(&entry));
    }

    Map m_map;
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapWordToOb)
};
class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {
    DECLARE_DYNAMIC(CMapStringToString)
};
class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
};

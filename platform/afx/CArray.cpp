/*
 * Registers the named arrays' run-time classes and archives the two serializable ones as a count
 * followed by the elements in index order, so loading rebuilds the same order.
 */
#include "platform/afx/CArray.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)

// Both grow as they read (see CObList::Serialize).
void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
    } else {
        // Drops only the pointers. The objects behind them are not deleted, so whoever owns them
        // must free them before loading into a filled array.
        RemoveAll();
        for (DWORD n = ar.ReadCount(); n > 0; --n) {
            CObject* pOb = nullptr;
            ar >> pOb;
            // If a later read throws, the elements added so far stay in the array.
            Add(pOb);
        }
    }
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar << GetAt(i);
    } else {
        RemoveAll();
        for (DWORD n = ar.ReadCount(); n > 0; --n) {
            CString str;
            ar >> str;
            Add(str);
        }
    }
}

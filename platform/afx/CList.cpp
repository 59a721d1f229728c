#include "platform/afx/CList.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)

// Elements are added as they are read, so a count that the stream cannot
// fill ends in the archive's endOfFile, never in an allocation of its size.
void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
    } else {
        for (DWORD n = ar.ReadCount(); n > 0; --n) {
            CObject* pOb = nullptr;
            ar >> pOb;
            AddTail(pOb);
        }
    }
}

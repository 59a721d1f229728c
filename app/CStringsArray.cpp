#include "app/CStringsArray.h"

#include <algorithm>

CString CStringsArray::Join(char separator) const
{
    CString result;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (i > 0)
            result += separator;
        result += GetAt(i);
    }
    return result;
}

INT_PTR CStringsArray::Split(const CString& text, char separator)
{
    if (text.IsEmpty())
        return 0;
    RemoveAll();
    int start = 0;
    for (int sep = text.Find(separator); sep >= 0; sep = text.Find(separator, start)) {
        Add(text.Mid(start, sep - start));
        start = sep + 1;
    }
    Add(text.Mid(start));
    return GetSize();
}

// Both sorts must keep equal elements in order (strings differing only in
// case stay as they were), so a stable sort serves.
void CSortStringArray::Sort()
{
    if (GetSize() < 2)
        return;
    std::stable_sort(GetData(), GetData() + GetSize(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
}

void CSortUIntArray::Sort()
{
    if (GetSize() < 2)
        return;
    std::stable_sort(GetData(), GetData() + GetSize());
}

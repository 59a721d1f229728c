#pragma once
// Growable arrays: the CArray template and the framework's named arrays.
// Every indexed access is checked: an index out of range raises
// CInvalidArgException instead of touching memory outside the array. New
// elements (SetSize, SetAtGrow, gaps left by InsertAt) are value-initialised.
#include "platform/afx/CException.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return INT_PTR(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // nGrowBy is accepted for the callers' sake; the vector grows by itself.
    void SetSize(INT_PTR nNewSize, INT_PTR /*nGrowBy*/ = -1)
    {
        Check(nNewSize >= 0);
        m_data.resize(size_t(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Index(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Index(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Index(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    // newElement may be an element of this array: it is copied before the
    // array moves.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        Check(nIndex >= 0);
        TYPE value(newElement);
        if (nIndex >= GetSize())
            m_data.resize(size_t(nIndex) + 1);
        m_data[size_t(nIndex)] = std::move(value);
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        TYPE value(newElement);
        m_data.push_back(std::move(value));
        return GetSize() - 1;
    }
    // Returns the index of the first appended element. An array may be
    // appended or inserted into itself.
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR oldSize = GetSize();
        const std::vector<TYPE> copy(src.m_data);
        m_data.insert(m_data.end(), copy.begin(), copy.end());
        return oldSize;
    }
    void Copy(const CArray& src)
    {
        if (this != &src)
            m_data = src.m_data;
    }

    // Inserts nCount copies at nIndex; past the end, the array first grows
    // to nIndex.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        Check(nIndex >= 0 && nCount > 0);
        TYPE value(newElement);
        if (nIndex > GetSize())
            m_data.resize(size_t(nIndex));
        m_data.insert(m_data.begin() + nIndex, size_t(nCount), value);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        Check(nStartIndex >= 0 && pNewArray != nullptr);
        const std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize())
            m_data.resize(size_t(nStartIndex));
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        Check(nIndex >= 0 && nCount >= 0 && nCount <= GetSize() - nIndex);
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

private:
    static void Check(bool ok)
    {
        if (!ok)
            AfxThrowInvalidArgException();
    }
    size_t Index(INT_PTR nIndex) const
    {
        Check(nIndex >= 0 && nIndex < GetSize());
        return size_t(nIndex);
    }

    std::vector<TYPE> m_data;
};

// CObArray and CStringArray archive the count, then each element.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};
class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};
class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};
class CWordArray : public CArray<WORD, WORD> {
    DECLARE_DYNAMIC(CWordArray)
};
class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};
// Elements are passed as CString, so bytes after a NUL are kept.
class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
};

// A CObArray or CPtrArray of TYPE pointers, handed out by value (see
// CTypedPtrList); change an element with SetAt.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, const CTypedPtrArray* pNewArray)
    {
        BASE_CLASS::InsertAt(nStartIndex, pNewArray);
    }
};

#pragma once
// Doubly linked lists addressed by POSITION: CList, CObList, CPtrList and
// CTypedPtrList. A POSITION stays valid until its own element is removed, so
// a walk may remove the element it has just passed (keep the position from
// before GetNext). A null position where an element is required, and a
// removal or head/tail access on an empty list, raise CInvalidArgException.
// Lists never own the objects their pointers point to.
#include "platform/afx/CException.h"
#include "platform/afx/CObject.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    explicit CList(INT_PTR /*nBlockSize*/ = 10) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Required(m_pHead)->data; }
    const TYPE& GetHead() const { return Required(m_pHead)->data; }
    TYPE& GetTail() { return Required(m_pTail)->data; }
    const TYPE& GetTail() const { return Required(m_pTail)->data; }

    TYPE RemoveHead()
    {
        CNode* node = Required(m_pHead);
        TYPE value = node->data;
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* node = Required(m_pTail);
        TYPE value = node->data;
        Unlink(node);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return Link(newElement, nullptr, m_pHead); }
    POSITION AddTail(ARG_TYPE newElement) { return Link(newElement, m_pTail, nullptr); }
    // Adding a list to itself doubles it: only the elements present at the
    // start are copied.
    void AddHead(const CList* pNewList)
    {
        CNode* node = Required(pNewList)->m_pTail;
        for (INT_PTR n = pNewList->m_nCount; n > 0; --n, node = node->pPrev)
            AddHead(node->data);
    }
    void AddTail(const CList* pNewList)
    {
        CNode* node = Required(pNewList)->m_pHead;
        for (INT_PTR n = pNewList->m_nCount; n > 0; --n, node = node->pNext)
            AddTail(node->data);
    }

    void RemoveAll()
    {
        while (m_pHead)
            Unlink(m_pHead);
    }

    POSITION GetHeadPosition() const { return ToPos(m_pHead); }
    POSITION GetTailPosition() const { return ToPos(m_pTail); }

    // The element at rPosition; rPosition moves to the next (previous) one,
    // null past the end.
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }

    TYPE& GetAt(POSITION position) { return Required(ToNode(position))->data; }
    const TYPE& GetAt(POSITION position) const { return Required(ToNode(position))->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { Required(ToNode(position))->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(Required(ToNode(position))); }

    // A null position inserts before the head (after the tail).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        CNode* next = ToNode(position);
        return next ? Link(newElement, next->pPrev, next) : AddHead(newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* prev = ToNode(position);
        return prev ? Link(newElement, prev, prev->pNext) : AddTail(newElement);
    }

    // First element equal to searchValue after startAfter (from the head
    // when null), or null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* node = startAfter ? ToNode(startAfter)->pNext : m_pHead;
        for (; node; node = node->pNext) {
            if (node->data == searchValue)
                return ToPos(node);
        }
        return nullptr;
    }
    // The position of the element at a zero-based index, or null.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* node = m_pHead;
        while (nIndex-- > 0)
            node = node->pNext;
        return ToPos(node);
    }

private:
    static POSITION ToPos(CNode* node) { return reinterpret_cast<POSITION>(node); }
    static CNode* ToNode(POSITION pos) { return reinterpret_cast<CNode*>(pos); }
    template <class P>
    static P* Required(P* p)
    {
        if (!p)
            AfxThrowInvalidArgException();
        return p;
    }

    CNode* Step(POSITION& rPosition, bool forward) const
    {
        CNode* node = Required(ToNode(rPosition));
        rPosition = ToPos(forward ? node->pNext : node->pPrev);
        return node;
    }

    POSITION Link(ARG_TYPE newElement, CNode* prev, CNode* next)
    {
        CNode* node = new CNode{next, prev, newElement};
        (prev ? prev->pNext : m_pHead) = node;
        (next ? next->pPrev : m_pTail) = node;
        ++m_nCount;
        return ToPos(node);
    }

    void Unlink(CNode* node)
    {
        (node->pPrev ? node->pPrev->pNext : m_pHead) = node->pNext;
        (node->pNext ? node->pNext->pPrev : m_pTail) = node->pPrev;
        --m_nCount;
        delete node;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    // The count, then each element through the archive's object writing.
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

// A CObList or CPtrList whose elements are TYPE pointers. Elements are
// handed out by value (converted with static_cast, so a pointer into a class
// with several bases is adjusted); change one with SetAt.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE GetHead() const { return Cast(BASE_CLASS::GetHead()); }
    TYPE GetTail() const { return Cast(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return Cast(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return Cast(BASE_CLASS::RemoveTail()); }
    TYPE GetNext(POSITION& rPosition) const { return Cast(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return Cast(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetAt(POSITION position) const { return Cast(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION position, TYPE newElement) { BASE_CLASS::SetAt(position, newElement); }

    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(const CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(const CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    POSITION InsertBefore(POSITION position, TYPE newElement)
    {
        return BASE_CLASS::InsertBefore(position, newElement);
    }
    POSITION InsertAfter(POSITION position, TYPE newElement)
    {
        return BASE_CLASS::InsertAfter(position, newElement);
    }
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const
    {
        return BASE_CLASS::Find(searchValue, startAfter);
    }

private:
    template <class E>
    static TYPE Cast(E element) { return static_cast<TYPE>(element); }
};

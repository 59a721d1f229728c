#pragma once
// While one lives, the text frames among a composite's children are listed
// once for all the objects whose wrapped texts are laid out again, not once
// an object: putting thousands of objects back walked the whole page for
// each. The composites' lists of children must not change meanwhile (a list
// whose number of children changed is listed again). Batches nest: the
// outermost one keeps the lists.
class CWrapReflowBatch {
public:
    CWrapReflowBatch();
    ~CWrapReflowBatch();
    CWrapReflowBatch(const CWrapReflowBatch&) = delete;
    CWrapReflowBatch& operator=(const CWrapReflowBatch&) = delete;

private:
    bool m_bOwner;
};

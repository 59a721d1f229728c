#pragma once
// CClone: a linked copy of a page object that shows its source at its own
// place on the page. The source keeps the list of its clones; the page owns
// them.
#include "drawing/CDraw.h"

class CClone : public CDraw {
    DECLARE_SERIAL(CClone)

public:
    CClone();
    // Unregisters itself from its source.
    ~CClone() override;

    BOOL IsClone() override;

    // -- Operations that clones add, in slot order. --
    virtual void SetSource(CDraw* pSource);
    virtual void ReservedCloneHook(); // does nothing

    CDraw* GetSource() const { return m_pSource; }

protected:
    CDraw* m_pSource = nullptr; // not owned
    CPoint m_ptStored;          // its offset in its parent when archived
};

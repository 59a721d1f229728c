#pragma once
// CTvxWmf: clip art from a Windows metafile (".wmf", usually with the
// placeable header), played with its extent as the window.
#include "pictures/CMetafileObject.h"
#include "platform/gdi/Metafile.h"

class CTvxWmf : public CMetafileObject {
    DECLARE_SERIAL(CTvxWmf)
public:
    CTvxWmf();
    ~CTvxWmf() override;

    // Base rectangle, extent, units per inch, origin, metafile bytes; the
    // outline from version 6 on.
    void Serialize(CArchive& ar) override;
    // A copy with its own metafile and a copy of the outline (null when the
    // copy fails).
    CDraw* Clone() override;
    BOOL IsWmf() override { return TRUE; }

    // FALSE, nothing changed, when the file cannot be read; its reader's
    // message (51431 to 51434) is shown first.
    virtual BOOL LoadFile(const CString& path, int cx, int cy);
    // (0, 0): the natural size's proportions with the longer side 50 mm;
    // otherwise (0, 0, cx, cy).
    virtual void SetInitialSize(int cx, int cy, int naturalWidth, int naturalHeight);

    HMETAFILE GetMetafile() const { return m_hWmf; }
    CSize GetExtent() const { return CSize(m_cxExtent, m_cyExtent); }
    int GetUnitsPerInch() const { return m_nUnitsPerInch; }

protected:
    void Play(CDC* pDC, const CRect& device) override;
    CSize ProportionReference() const override { return GetExtent(); }

private:
    HMETAFILE m_hWmf = nullptr; // owned
    int m_cxExtent = 0;
    int m_cyExtent = 0;
    int m_nUnitsPerInch = 0;
    POINT m_origin{0, 0};
};

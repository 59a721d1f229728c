#pragma once
// CTvxEmf: clip art from an enhanced metafile (".emf"), played at the size
// of its frame's proportions.
#include "pictures/CMetafileObject.h"
#include "platform/gdi/Metafile.h"

class CTvxEmf : public CMetafileObject {
    DECLARE_SERIAL(CTvxEmf)
public:
    CTvxEmf();
    ~CTvxEmf() override;

    // Base rectangle, metafile bytes, outline flag and outline.
    void Serialize(CArchive& ar) override;
    // A copy with its own metafile and no outline (null when the copy fails).
    CDraw* Clone() override;
    BOOL IsEmf() override { return TRUE; }

    // FALSE, nothing changed, when the file is no enhanced metafile.
    virtual BOOL LoadFile(const CString& path, int cx, int cy);
    // (0, 0): the frame's proportions with the longer side 50 mm (a 50 mm
    // square without a frame); otherwise (0, 0, cx, cy).
    virtual void SetInitialSize(int cx, int cy);

    HENHMETAFILE GetMetafile() const { return m_hEmf; }

protected:
    void Play(CDC* pDC, const CRect& device) override;
    CSize ProportionReference() const override { return m_rcBase.Size(); }

private:
    HENHMETAFILE m_hEmf = nullptr; // owned
};

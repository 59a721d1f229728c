#pragma once
// What the two clip-art objects share: a metafile played stretched into the
// object's rectangle, moved and scaled but never turned, slanted or
// mirrored; a base rectangle the recorded transformations replay from; and a
// hidden composite of shapes converted from the drawing (the outline), which
// text frames wrap around once the page has filled it.
#include "drawing/CDraw.h"

class CComplexDraw;
class CTransformObjectTask;

class CMetafileObject : public CSimpleDraw {
public:
    ~CMetafileObject() override;

    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    // Inside the rectangle, no tolerance, unlocked objects only.
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect, POINT* pChildOffset,
                      CDC* pDC, double zoom, int xOrigin, int yOrigin) override;
    // Rotations, slants and reflections are ignored (nothing recorded).
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    void GetTypeName(CString& name) override;
    // The removals reach the outline too, so that text keeps wrapping
    // around the drawing where it is.
    void RemoveTransform(const CTransfItem* pKey) override;
    void RemoveAllTransforms() override;
    void RemoveTransformsOfKind(int kind) override;
    void RemoveTransformAt(int index) override;
    // The rectangle from the base rectangle and the list, oldest first.
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL CanWrapText() override { return TRUE; }
    TextWrap* ExchangeTextWrap(TextWrap* pOld, TextWrap wrap) override;
    // Around the outline once it holds shapes, else around the rectangle.
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override;
    void UpdateUI(BOOL bShow) override;

    // Selects the object on its page and answers a scaling task that gives
    // it back the proportions of its drawing (null off a page).
    CTransformObjectTask* MakeInitialProportionTask();

    const CRect& BaseRect() const { return m_rcBase; }
    CComplexDraw* GetOutline() const { return m_pOutline; }
    // Deletes the current outline and takes this one.
    void SetOutline(CComplexDraw* pOutline);

protected:
    CMetafileObject();
    // Plays the metafile into a normalised device rectangle.
    virtual void Play(CDC* pDC, const CRect& device) = 0;
    // The size the proportions are measured against.
    virtual CSize ProportionReference() const = 0;

    void SetBaseRect(const CRect& r);
    // The box scaled so that its longer side is 50 mm, each coordinate
    // truncated; a box without size gives the 50 mm square.
    void SetFittedSize(double left, double top, double right, double bottom);
    void WriteBaseRect(CArchive& ar);
    void ReadBaseRect(CArchive& ar);
    // An empty outline beside the object (same parent).
    void CreateOutline();
    // The CDraw part, the transformation list and the base rectangle.
    void CopyMetafilePart(CMetafileObject* pCopy);
    // The metafile's bytes after their count, in 32768-byte pieces.
    static void WriteBits(CArchive& ar, const std::vector<unsigned char>& bytes);
    static std::vector<unsigned char> ReadBits(CArchive& ar);
    // The outline flag and, when 1, the outline read with the object's own
    // version as the archive's schema.
    void WriteOutline(CArchive& ar);
    void ReadOutline(CArchive& ar);

    CRect m_rcBase;
    CComplexDraw* m_pOutline = nullptr; // owned
};

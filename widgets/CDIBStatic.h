#pragma once
// CDIBStatic: a static control showing one imaging-kit picture, fitted once
// into the control (never enlarged) and drawn centred on white inside a
// one-pixel margin; without a picture, a diagonal cross. Pictures come from
// files (metafiles are played at twice the control's size, other formats
// read by the kit) or from the caller's bitmap, of which it keeps a copy.
//
// CDibStaticWithRect adds a frame of a fixed width-to-height ratio over the
// picture, which the user drags inside it; its place is kept in percent of
// the picture's size.
#include "platform/afx/CRect.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CStatic.h"
#include "widgets/PavoUIO.h"

class CDC;
class CPalette;

class PAVOUIO_EXPORT CDIBStatic : public CStatic {
    DECLARE_DYNAMIC(CDIBStatic)
public:
    CDIBStatic();
    ~CDIBStatic() override;

    // 1 when the file's picture is shown, 0 when the cross is.
    int LoadDib(LPCTSTR lpszPath);
    // Shows a copy of the caller's bitmap; the caller still frees its own.
    void SetDib(const struct_LEAD_Bitmap* pBitmap);
    void RemoveDib();
    BOOL IsValidDib() const { return m_bitmap.Flags.Allocated; }
    // Repaints now.
    virtual void UpdateDib();

    // No palette display is supported: always null.
    static CPalette* GetSysPalette() { return nullptr; }
    BOOL DoRealizePalette(BOOL bForceBackground);

    // Where the picture is drawn, in client coordinates (empty without one).
    CRect GetPictureRect() const;
    const struct_LEAD_Bitmap& GetDib() const { return m_bitmap; }

protected:
    // Draws in the painting context: white, then the picture or the cross.
    virtual void PaintDib(BOOL bValid);
    void ClearDib();
    void ResampleBitmap(const CRect& box);
    // The client rectangle less a one-pixel margin.
    CRect Box() const;

    afx_msg void OnPaint();

    struct_LEAD_Bitmap m_bitmap;
    CDC* m_pPaintDC = nullptr; // while painting

private:
    bool LoadMetafile(LPCTSTR lpszPath, const CRect& box, bool enhanced);

    DECLARE_MESSAGE_MAP()
};

class PAVOUIO_EXPORT CDibStaticWithRect : public CDIBStatic {
    DECLARE_DYNAMIC(CDibStaticWithRect)
public:
    CDibStaticWithRect();
    ~CDibStaticWithRect() override;

    // Places the frame at ratio (width / height) centred over the picture;
    // 0 removes it.
    void SetRect(double ratio);
    void UpdateDib() override;

    CRect GetFrame() const { return m_frame; }
    int GetPercentLeft() const { return m_nPercentLeft; }
    int GetPercentTop() const { return m_nPercentTop; }

protected:
    void PaintDib(BOOL bValid) override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void UpdatePercents(const CRect& picture);

    CRect m_frame{0, 0, 0, 0};
    CPoint m_dragOrigin{-1, 0};
    int m_nPercentLeft = 0;
    int m_nPercentTop = 0;

    DECLARE_MESSAGE_MAP()
};

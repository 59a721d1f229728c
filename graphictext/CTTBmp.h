#pragma once
// CTTBmp: graphic text that shows a picture through the outlines of its
// characters. The characters are drawn as a clip region and the picture,
// stretched over the block's rectangle, is painted inside it. It always
// holds a picture record, empty when no picture is loaded: an empty one
// draws as plain graphic text and is stored like any other.
#include "graphictext/CTTBlock.h"

#include <memory>

class CDIB;

class CTTBmp : public CTTBlock {
    DECLARE_SERIAL(CTTBmp)

public:
    CTTBmp();
    ~CTTBmp() override;

    // The block part, then the picture record.
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    void CopyTo(CDraw* pTarget) override;
    // The drawing object's answer, not the block's.
    BOOL SupportsFill(BOOL mode) override;
    BOOL IsTTBmp() override { return TRUE; }
    int GetRequiredFormatLevel() override { return 9; }
    BOOL HasSeveralChildren() override { return FALSE; }
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // A colour change recolours as any object does; without one, a marked
    // object reloads its picture from the file named by text, so objects
    // sharing a mark change their picture together.
    void RecolorIfMarked(BYTE mark, COLORREF color, INT_PTR value, LPCTSTR text, COLORREF second) override;

    // Loads the file into the picture, keeping its frame, effects and
    // adjustments; a file that cannot be read leaves the picture as it was.
    BOOL LoadPictureFile(const CString& path);
    // The whole record copied in (frame, effects and geometry included).
    void SetPictureFrom(const CDIB& picture);
    // A copy of the source block, then its picture from the file. FALSE,
    // with this object left empty, when the file cannot be read.
    BOOL CreateFromBlock(CTTBlock* pSource, const CString& path);
    // This fresh object becomes a copy of the source block, its deformation
    // included; the source is not changed.
    void TakeOverBlock(CTTBlock* pSource);

    BOOL HasPicture() const;
    const CDIB& Picture() const { return *m_pPicture; }
    CDIB& Picture() { return *m_pPicture; }

    // Set when the last colour-mark reload could not read its file.
    static BOOL LastReloadFailed();

private:
    std::unique_ptr<CDIB> m_pPicture;
};

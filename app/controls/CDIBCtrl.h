#pragma once
// The paper preview: a picture (the paper's) with a label grid drawn over
// it in red, either a catalogue product's or one given by its values.
#include "app/controls/CBitmapCtrl.h"
#include "data/CGridLayout.h"

class CInterfaceBD;

class CDIBCtrl : public CBitmapCtrl {
    DECLARE_DYNAMIC(CDIBCtrl)
public:
    CDIBCtrl();
    ~CDIBCtrl() override;

    void ClearImage();
    // FALSE, the control empty, when the file cannot be read as a picture.
    BOOL LoadImage(const CString& path);
    // The label grid of a catalogue product over the picture; a product the
    // catalogue does not know keeps the grid there was.
    void SetOverlay(CInterfaceBD* pCatalogue, int productId);
    void SetGridOverlay(int pageX, int pageY, int originX, int originY, int stepX, int stepY, int sizeX, int sizeY,
                        int shape, int fold, int countX, int countY);
    void DeleteOverlay();

    BOOL HasOverlay() const { return m_bOverlay; }
    const CGridLayout& Overlay() const { return m_grid; }
    BOOL HasImage() const { return m_Bitmap.Flags.Allocated; }

protected:
    afx_msg void OnPaint();

    CGridLayout m_grid;
    BOOL m_bOverlay = FALSE;

    DECLARE_MESSAGE_MAP()
};

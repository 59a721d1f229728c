#pragma once
// The paper preview: a product's picture fitted to the control with its
// proportions kept, centred on the face colour, with a label grid drawn over
// it, either a catalogue product's or one given by its values.
#include "widgets/CDib2.h"
#include "data/CGridLayout.h"
#include "platform/win/CStatic.h"

#include <memory>

class CInterfaceBD;

class CDIBCtrl : public CStatic {
    DECLARE_DYNAMIC(CDIBCtrl)
public:
    CDIBCtrl();
    ~CDIBCtrl() override;

    void ClearImage();
    // FALSE, the control empty, when the file cannot be read as a picture;
    // bTurn: a quarter turn counter-clockwise.
    BOOL LoadImage(const CString& path, BOOL bTurn = FALSE);
    void Refresh();
    // The label grid of a catalogue product over the picture; a product the
    // catalogue does not know keeps the grid there was.
    void SetOverlay(CInterfaceBD* pCatalogue, int productId);
    void SetGridOverlay(int pageX, int pageY, int originX, int originY, int stepX, int stepY, int sizeX, int sizeY,
                        int shape, int fold, int countX, int countY);
    void DeleteOverlay();

    BOOL HasOverlay() const { return m_bOverlay; }
    const CGridLayout& Overlay() const;
    const CGridLayout* OverlayObject() const { return m_pOverlay.get(); }
    BOOL HasImage() const { return m_dib.IsValid(); }
    const CDib2& Picture() const { return m_dib; }

    // Where a w x h picture is drawn in a cw x ch client area.
    static CRect FitPicture(int w, int h, int cw, int ch);

protected:
    afx_msg void OnPaint();
    CGridLayout& MakeOverlay();

    CDib2 m_dib;
    BOOL m_bOverlay = FALSE;
    std::unique_ptr<CGridLayout> m_pOverlay;

    DECLARE_MESSAGE_MAP()
};

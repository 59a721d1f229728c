#pragma once
// The widget of a self-drawn window: the windows of the classes the program
// registers ("WndRefPt", "WndHidePanel"), windows made by CWnd::Create, and
// template controls that a painting class subclasses. It keeps the window
// overlay of the device contexts (CPaintDC and CClientDC of its CWnd), and
// its painting goes to the window's CWnd as WM_PAINT, on the dialog's face
// colour: a window of a class without background brush shows its parent's
// face where it paints nothing.
#include "platform/gdi/CWindowDC.h"
#include "platform/win/WinTypes.h"

class CWndWidget : public COverlayWidget {
    Q_OBJECT
public:
    explicit CWndWidget(QWidget* parent = nullptr);

    // Puts a new self-drawn widget in the place of a template control (its
    // layout slot, tab position, id, style, text, state) and deletes the old one.
    static CWndWidget* ReplaceControl(QWidget* control);

protected:
    void PaintImage(CDC& dc) override;
};

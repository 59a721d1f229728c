#pragma once
// The widget of a self-drawn window: the windows of the classes the program
// registers ("WndRefPt", "WndHidePanel"), windows made by CWnd::Create, and
// template controls that a painting class subclasses. Painting goes to the
// window's CWnd as WM_PAINT; without a handler the window shows the dialog
// face colour.
#include "platform/win/WinTypes.h"

#include <QWidget>

class CWndWidget : public QWidget {
    Q_OBJECT
public:
    explicit CWndWidget(QWidget* parent = nullptr);

    // Puts a new self-drawn widget in the place of a template control (its
    // layout slot, tab position, id, style, text, state) and deletes the old one.
    static CWndWidget* ReplaceControl(QWidget* control);

    void InvalidateRect(const RECT* rect, bool erase);
    void UpdateWindow();
    // The default processing of WM_PAINT.
    void DefaultPaint();

protected:
    void paintEvent(QPaintEvent* event) override;
};

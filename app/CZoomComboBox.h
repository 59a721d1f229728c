#pragma once
// The zoom combo of the main tool bar (control 123): five zoom factors,
// the full page and the page width, or a typed percentage of the actual
// size. Choosing an item tells the active view; the view shows its zoom
// here after its own changes.
#include "widgets/BarControls.h"
#include "resources/CommandIds.h"

class CToolBar;

class CZoomComboBox : public CMyComboBox {
    DECLARE_DYNAMIC(CZoomComboBox)
public:
    static constexpr UINT kControlId = ID_ZOOM_COMBO;
    static constexpr int kFullPageItem = 5;

    // Placed over the button of control 123, which becomes its place.
    BOOL CreateOnBar(CToolBar& bar);
    // The view's zoom factor (device pixels per 1/100 mm times the user's
    // zoom) as a percentage of the actual size, "%-5.1f %".
    void ShowZoom(double viewZoom, double pixelsPerHundredthMm);
    // Digits, Backspace, space and "%" only, Ctrl+A selecting them all;
    // Enter or Tab applies the typed percentage or the chosen item.
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    BOOL ApplyTypedZoom();
};

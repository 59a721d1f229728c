#pragma once
// The zoom combo of the main tool bar (control 123): five zoom factors,
// full page and page width. Choosing an item tells the active view; the
// view shows its zoom here after every change.
#include "platform/win/CComboBox.h"

class QToolBar;

class CZoomComboBox : public CComboBox {
    DECLARE_DYNAMIC(CZoomComboBox)
public:
    static constexpr UINT kControlId = 123;
    static constexpr int kFullPageItem = 5;

    // Made on the tool bar's container, before the button of control 123.
    BOOL CreateOnBar(QToolBar* pBar);
    // The zoom as a percentage of the actual size, or the full-page item.
    void ShowZoom(double factor, BOOL bFullPage);

private:
    void OnSelected(int item);
};

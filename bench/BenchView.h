#pragma once
// A document as the benchmarks of the view's work set it up: its first page
// current, then shown in a view window of 1280 x 860 pixels.
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "view/CTavixView.h"

#include <QWidget>

// The application's document, with a first page made current.
inline CPage* FirstBenchPage(CTavixApp& app, CTavixDoc& doc)
{
    app.m_pActiveDocument = &doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    doc.m_nCurrentPage = 1;
    doc.m_pCurrentPage = page;
    return page;
}

// DOC shown in VIEW, a window of 1280 x 860 pixels in PARENT.
inline void ShowInBenchView(CTavixDoc& doc, CTavixView& view, QWidget& parent)
{
    parent.resize(1300, 900);
    doc.AddView(&view);
    view.CreateViewWindow(&parent);
    view.OnInitialUpdate();
    view.MoveWindow(0, 0, 1280, 860);
}

#pragma once
// A main frame shown as the application's main window with the main menu,
// as the GUI tests of the frame, its bars and its menus need it.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"

#include <QSize>
#include <gtest/gtest.h>

namespace app_test {

inline void InstallMainFrame(CTavixApp& app, CMainFrame* frame, QSize size)
{
    EXPECT_TRUE(frame->LoadFrame(100));
    app.m_pMainFrame = frame;
    app.m_pMainWnd = frame;
    frame->SetMenu(frame->CreateMainMenu());
    frame->m_hWnd->resize(size);
    frame->m_hWnd->show();
}

// Closes the documents, then the frame InstallMainFrame showed.
inline void RemoveMainFrame(CTavixApp& app, CMainFrame* frame)
{
    app.CloseAllDocuments(TRUE);
    delete frame;
    app.m_pMainFrame = nullptr;
    app.m_pMainWnd = nullptr;
}

} // namespace app_test

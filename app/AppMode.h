#pragma once
// The application's editing mode (CTavixApp::m_nMode): 0 selection, 1 text,
// 2 drawing, 3 free deformation, 4 reshaping...; 0 without an application.
int AppMode();

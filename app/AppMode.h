#pragma once
// The application's editing mode (CTavixApp::m_nMode): 0 selection, 1 text,
// 2 drawing, 3 free deformation, 4 reshaping...; 0 without an application.
int AppMode();

// The editing modes.
constexpr int kModeSelection = 0, kModeDrawing = 2, kModeFreeDeformation = 3, kModeCrop = 7,
              kModeTextBlock = 9, kModeGraphicText = 17;

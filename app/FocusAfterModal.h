#pragma once
// One rule for the keyboard after a modal window (dialog, message box, print
// dialog, preview) closes: once no modal window is left, the active view
// takes the focus back unless the user is in a palette of its own.
class CMainFrame;

// Watches the application's windows for the main frame's life.
void InstallFocusAfterModal(CMainFrame& frame);

#pragma once
// One rule for the keyboard once the program has started and after a modal
// window (dialog, message box, print dialog, preview) closes: once no modal
// window is left, the main window is activated and the active view takes
// the focus unless the user is in a palette of its own.
class CMainFrame;

// Watches the application's windows for the main frame's life.
void InstallFocusAfterModal(CMainFrame& frame);

// The rule applied now: at the end of the start-up, whose window no desktop
// may have activated (no window manager, or one that does not focus new
// windows) when no modal window did it on closing.
void GiveKeyboardToView(CMainFrame& frame);

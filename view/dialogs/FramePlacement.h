#pragma once
// Child dialogs (tab pages, colour editors) live over a placeholder control
// of their dialog. The dialog's layout moves the placeholders: the children
// follow them whenever the dialog takes its size.
#include <initializer_list>

class CWnd;

// Moves child over the placeholder frameId of owner (nothing when absent).
void PlaceOverFrame(CWnd& owner, int frameId, CWnd* child);
// The placeholder is made at least as large as every child needs.
void ReserveFrame(CWnd& owner, int frameId, std::initializer_list<CWnd*> children);
// Shows page over the placeholder and hides the others.
void ShowPageOverFrame(CWnd& owner, int frameId, CWnd* page, std::initializer_list<CWnd*> others);
// Return and Escape in a page are its dialog's: the page hands the button on.
void ForwardToDialog(CWnd* owner, int buttonId);

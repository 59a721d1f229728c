#pragma once
// Work that may wait long on the network, run off the window's thread: a
// modal box with "Annuler" shows after a moment, the windows keep
// repainting, and the button sets the flag the work watches.
#include "platform/afx/CString.h"

#include <atomic>
#include <functional>

class CWnd;

// Runs work on a worker thread and waits for it; false when the user
// cancelled. The work must not touch windows; what it finds it leaves in the
// caller's variables, read once this returns.
bool RunCancellable(CWnd* pParent, const CString& title,
                    const std::function<void(const std::atomic<bool>& cancel)>& work);

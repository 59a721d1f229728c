#pragma once
// The typing rule of the numeric edits: spaces are dropped; a keystroke whose
// result the edit's strict rule refuses is undone, the previous text comes
// back all selected, and the rest of a fast key sequence is dropped.
#include "widgets/PavoUIO.h"
#include "platform/win/CEdit.h"

#include <functional>

PAVOUIO_EXPORT void TypeNumericChar(CEdit& edit, UINT nChar, const std::function<void()>& defaultProcessing,
                     const std::function<int()>& checkText);

#pragma once
// The system's print dialog over a printer: printer (a PDF file among them),
// copies and page range.
#include "platform/win/WinTypes.h"

#include <functional>

class QPrinter;

// Offers pages minPage to maxPage, from..to preselected (0, 0: all).
// TRUE when the user chose to print; the printer then holds the choices.
// options, when given, is called with an empty page that the dialog shows
// as one more tab, titled tabTitle, for the program's own choices. With
// offerSelection the "selection" range can be chosen.
BOOL RunPrintDialog(QPrinter& printer, HWND parent, int minPage, int maxPage, int from, int to,
                    const std::function<void(QWidget*)>& options = {}, const char* tabTitle = nullptr,
                    bool offerSelection = false);

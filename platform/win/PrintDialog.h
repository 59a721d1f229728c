#pragma once
// The system's print dialog over a printer: printer (a PDF file among them),
// copies and page range.
#include "platform/win/WinTypes.h"

class QPrinter;

// Offers pages minPage to maxPage, from..to preselected (0, 0: all).
// TRUE when the user chose to print; the printer then holds the choices.
BOOL RunPrintDialog(QPrinter& printer, HWND parent, int minPage, int maxPage, int from, int to);

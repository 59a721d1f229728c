#include "platform/win/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

BOOL RunPrintDialog(QPrinter& printer, HWND parent, int minPage, int maxPage, int from, int to)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(minPage, maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, maxPage > minPage);
    if (from > 0 && to >= from) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    return dialog.exec() == QDialog::Accepted;
}

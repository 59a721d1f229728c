#include "platform/win/PrintDialog.h"
#include "platform/win/DialogPlace.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

BOOL RunPrintDialog(QPrinter& printer, HWND parent, int minPage, int maxPage, int from, int to,
                    const std::function<void(QWidget*)>& options, const char* tabTitle, bool offerSelection)
{
    // On the heap: the parent window deletes its children if it goes while
    // the dialog waits.
    const QPointer<QPrintDialog> owned = new QPrintDialog(&printer, parent);
    QPrintDialog& dialog = *owned;
    CentreOverOwnerWhenShown(&dialog);
    dialog.setMinMax(minPage, maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, maxPage > minPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
    if (from > 0 && to >= from) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    if (options) {
        // The dialog takes the page and deletes it with itself.
        auto* page = new QWidget;
        page->setWindowTitle(QString::fromUtf8(tabTitle ? tabTitle : ""));
        options(page);
        dialog.setOptionTabs({page});
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    delete owned.data();
    return accepted;
}

#pragma once
// A page's paper and orientation given to the printer before the page
// starts: the printer's page layout takes the place of the device mode.
#include "platform/afx/AfxTypes.h"

#include <memory>

class QPageSize;
class QPagedPaintDevice;
class QPrinter;
class QString;

// The paper of a page's paper index (0 A5, 1 A4, 2 A3, 6 B5 and 7 B4 of the
// JIS series, 8 Letter ... 23 B4 envelope); false for the custom indexes
// 3, 4 and 5 and any index past the table, which keep the printer's paper.
bool PaperOfIndex(int paperIndex, QPageSize& size);

// Portrait or landscape; with bSetPaper the paper of the index (see above);
// with bResetCopies a printer makes one copy. The device keeps its margins.
void SetDevModeForPage(QPagedPaintDevice& device, int paperIndex, BOOL bPortrait, BOOL bResetCopies, BOOL bSetPaper);

// The device of the installed printer of that name with the printer's own
// defaults (paper, orientation, resolution): what its device names and mode
// hold. Null when no installed printer has that name.
std::unique_ptr<QPrinter> GetPrinterDeviceHandles(const QString& name);

/*
 * Maps paper indexes to Qt page sizes and applies paper, orientation and copy count to a paged
 * device. SetDevModeForPage changes a copy of the device's layout and hands it back whole, so
 * whatever it leaves alone stays as it was.
 */
#include "platform/gdi/PrinterDevMode.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <array>

namespace {

// Marks an index without a paper of its own; no QPageSize id is negative.
constexpr int kKeep = -1;

// Index to paper, as the device-mode table numbers them.
constexpr std::array<int, 24> kPapers = {
    QPageSize::A5,        QPageSize::A4,        QPageSize::A3,       kKeep,
    kKeep,                kKeep,                QPageSize::JisB5,    QPageSize::JisB4,
    QPageSize::Letter,    QPageSize::Tabloid,   QPageSize::AnsiC,    QPageSize::AnsiD,
    QPageSize::AnsiE,     QPageSize::Letter,    QPageSize::Statement, QPageSize::ExecutiveStandard,
    QPageSize::EnvelopeC6, QPageSize::EnvelopeC65, QPageSize::EnvelopeC5, QPageSize::EnvelopeC4,
    QPageSize::EnvelopeC3, QPageSize::EnvelopeB6, QPageSize::EnvelopeB5, QPageSize::EnvelopeB4,
};

} // namespace

bool PaperOfIndex(int paperIndex, QPageSize& size)
{
    // The range is tested first, as it guards the table access; on false, size is left untouched.
    if (paperIndex < 0 || paperIndex >= int(kPapers.size()) || kPapers[size_t(paperIndex)] == kKeep)
        return false;
    size = QPageSize(QPageSize::PageSizeId(kPapers[size_t(paperIndex)]));
    return true;
}

void SetDevModeForPage(QPagedPaintDevice& device, int paperIndex, BOOL bPortrait, BOOL bResetCopies, BOOL bSetPaper)
{
    QPageLayout layout = device.pageLayout();
    layout.setOrientation(bPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    QPageSize size;
    if (bSetPaper && PaperOfIndex(paperIndex, size))
        layout.setPageSize(size);
    device.setPageLayout(layout);
    // Only a QPrinter has a copy count here; for another paged device the cast gives null and the
    // request is passed over.
    if (auto* printer = dynamic_cast<QPrinter*>(&device); printer && bResetCopies)
        printer->setCopyCount(1);
}

std::unique_ptr<QPrinter> GetPrinterDeviceHandles(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (name.isEmpty() || info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

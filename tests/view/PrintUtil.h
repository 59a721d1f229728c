#pragma once
// What the print tests share: a step run once a modal window of a type is on
// top, the PDF file chosen in the print dialog, the save dialog answered,
// the print preview's first page, and a PDF's page count read with pdfinfo.
#include "tests/common/ModalSteps.h"
#include "tests/common/RunTool.h"

#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace print_test {

template <class T>
void WhenOnTop(std::function<void(T*)> step, int epoch = pavo_test::ModalStepEpoch())
{
    QTimer::singleShot(0, [step, epoch] {
        if (epoch != pavo_test::ModalStepEpoch())
            return; // its test has ended
        if (auto* top = qobject_cast<T*>(QApplication::activeModalWidget()))
            step(top);
        else
            WhenOnTop<T>(step, epoch);
    });
}

// Chooses the PDF file in the print dialog as a user does: the printer
// list's last entry, "Imprimer dans un fichier (PDF)", and the file's name.
// A machine with printers proposes its default printer instead.
inline bool ChoosePdfFile(QPrintDialog* dialog, const QString& pdf)
{
    auto* printers = dialog->findChild<QComboBox*>("printers");
    auto* file = dialog->findChild<QLineEdit*>("filename");
    if (!printers || !file || printers->count() == 0)
        return false;
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(pdf);
    return file->isEnabled();
}

// Presses the dialog's "Imprimer".
inline void PressPrint(QPrintDialog* dialog)
{
    for (auto* buttons : dialog->findChildren<QDialogButtonBox*>())
        if (QPushButton* print = buttons->button(QDialogButtonBox::Ok)) {
            print->click();
            return;
        }
}

// The PDF file chosen, then "Imprimer"; a dialog without the choice is
// cancelled, so that nothing reaches a printer.
inline void PrintToFile(QPrintDialog* dialog, const QString& pdf)
{
    if (ChoosePdfFile(dialog, pdf))
        PressPrint(dialog);
    else
        dialog->reject();
}

// Answers the save dialog with path (cancels it when empty), noting the name
// it proposed.
inline void AnswerSave(const QString& path, QString* proposed = nullptr)
{
    WhenOnTop<QFileDialog>([path, proposed](QFileDialog* dialog) {
        if (proposed && !dialog->selectedFiles().isEmpty())
            *proposed = QFileInfo(dialog->selectedFiles().first()).fileName();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// The first page of a print preview's window, drawn as the window draws it
// at each resolution.
inline std::vector<QImage> PreviewPage(QGraphicsView& view, QPrinter& printer, const std::vector<int>& dpis)
{
    QGraphicsItem* first = nullptr;
    for (QGraphicsItem* item : view.scene()->items())
        if (!item->parentItem() && (!first || item->pos().y() < first->pos().y()))
            first = item;
    std::vector<QImage> out;
    if (!first)
        return out;
    const int resolution = std::max(printer.resolution(), 1);
    const QSize paper = printer.pageLayout().fullRectPixels(resolution).size();
    for (int dpi : dpis) {
        const double k = double(dpi) / resolution;
        QImage image(QSize(int(paper.width() * k), int(paper.height() * k)), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(k, k);
        QStyleOptionGraphicsItem option;
        option.exposedRect = first->boundingRect();
        first->paint(&painter, &option, nullptr);
        painter.end();
        out.push_back(image);
    }
    return out;
}

// Once the print preview is on top: its first page into out at each
// resolution, then the preview closed. out stays empty when it shows none.
inline void CapturePreview(std::vector<QImage>& out, QPrinter& printer, std::initializer_list<int> dpis)
{
    const std::vector<int> resolutions(dpis);
    WhenOnTop<QPrintPreviewDialog>([&out, &printer, resolutions](QPrintPreviewDialog* preview) {
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        auto* view = widget ? widget->findChild<QGraphicsView*>() : nullptr;
        if (view && QTest::qWaitFor([widget] { return widget->pageCount() >= 1; }, 5000))
            out = PreviewPage(*view, printer, resolutions);
        preview->reject();
    });
}

inline int PageCount(const QString& pdf)
{
    const QString info = pavo_test::RunTool("pdfinfo", {pdf});
    const int at = info.indexOf("Pages:");
    return at < 0 ? 0 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

} // namespace print_test

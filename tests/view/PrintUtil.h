#pragma once
// What the print tests share: a step run once a modal window of a type is on
// top, the PDF file chosen in the print dialog, the save dialog answered,
// and a PDF's page count read with pdfinfo.
#include "tests/common/ModalSteps.h"
#include "tests/common/RunTool.h"

#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>

#include <functional>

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

inline int PageCount(const QString& pdf)
{
    const QString info = pavo_test::RunTool("pdfinfo", {pdf});
    const int at = info.indexOf("Pages:");
    return at < 0 ? 0 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

} // namespace print_test

// The preview file dialogs as the user meets them: a 12-megapixel JPEG shown
// in the picture dialog's preview column once selected (fails above 400 ms
// on average), and a folder of 200 saved objects opened in the objects
// dialog, whose file list shows their previews as icons (fails above 500 ms
// from the dialog's start to the icons in sight painted).
#include "bench/BenchBudget.h"
#include "app/CTavixApp.h"
#include "bench/BenchPictures.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "drawing/CRectangle.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/DefaultPrinter.h"
#include "widgets/CDIBStatic.h"
#include "widgets/CPreviewFileDlg.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>

namespace {

// Handles events until the condition holds (at most five seconds).
void WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the dialog with inside running while it is shown; then closes it.
void WhileShown(CFileDialog& dlg, const std::function<void(QFileDialog*)>& inside)
{
    QTimer::singleShot(0, [&] {
        inside(dlg.GetDialogWidget());
        dlg.GetDialogWidget()->reject();
    });
    dlg.DoModal();
}

void BM_PreviewColumnJpeg12MP(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(photoJpeg());
    file.close();
    CPreviewFileDlg dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Images|*.jpg||");
    dlg.m_ofn.lpstrInitialDir = CString::FromQString(dir.path());
    bench::Samples samples;
    WhileShown(dlg, [&](QFileDialog* fd) {
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            emit fd->currentChanged(path); // as the list's selection does
            if (!dlg.GetPreviewStatic()->IsValidDib())
                bench::FailOutput(state, "no preview");
            samples.Add(double(clock.nsecsElapsed()) / 1e6);
            emit fd->currentChanged(dir.path()); // away again: the folder
        }
    });
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(400)) {
        const std::string message = "preview over its 400 ms budget: " + std::to_string(samples.Median()) + " ms";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_PreviewColumnJpeg12MP)->Unit(benchmark::kMillisecond);

// A saved object of a few rectangles with its preview picture, as bytes.
QByteArray SavedObjectBytes()
{
    CFakePrinter noPrinter;
    CTavixApp app;
    app.m_defaults.m_saveThumbnail = 1;
    CTavixDoc doc;
    CPage* pPage = doc.InsertPage(-2, new CPage);
    for (int i = 0; i < 12; ++i) {
        auto* pBox = new CRectangle;
        CSettings style;
        style.m_fillColor = RGB(i * 20, 100, 200 - i * 10);
        BuildRectangleObject(pBox, 0, 0, 3000000, 2000000, 1.0, style, FALSE);
        const POINT at{pPage->m_ptPosition.x + 1000000 + (i % 3) * 6000000,
                       pPage->m_ptPosition.y + 1000000 + (i / 3) * 6000000};
        pPage->AddOffsetsHead(&at);
        pPage->InsertObject(at.x, at.y, pBox, FALSE);
        pBox->SetParent(pPage);
    }
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    ar.Close();
    const auto n = qsizetype(file.GetLength());
    BYTE* data = file.Detach();
    QByteArray bytes(reinterpret_cast<const char*>(data), n);
    std::free(data);
    return bytes;
}

int g_previewsRead = 0;
int CountingPreviewReader(const CString& path, struct_LEAD_Bitmap* pBitmap)
{
    ++g_previewsRead;
    return LoadDocumentPreview(path, pBitmap);
}

void BM_SavedObjectsAsIcons(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray bytes = SavedObjectBytes();
    for (int i = 0; i < 200; ++i) {
        QFile file(dir.filePath(QString("objet%1.qvx").arg(i, 3, 10, QChar('0'))));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    struct_LEAD_Bitmap probe;
    if (LoadDocumentPreview(CString::FromQString(dir.filePath("objet000.qvx")), &probe) != 1) {
        bench::FailOutput(state, "the saved objects have no preview");
        return;
    }
    L_FreeBitmap(&probe);
    bench::Samples samples;
    int runs = 0, made = 0;
    g_previewsRead = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        CPreviewQVSFileDlg dlg(CountingPreviewReader, TRUE, "QVX", nullptr, OFN_HIDEREADONLY, "Objets|*.qvx||");
        dlg.m_ofn.lpstrInitialDir = CString::FromQString(dir.path());
        WhileShown(dlg, [&](QFileDialog* fd) {
            fd->resize(800, 500);
            auto* list = fd->findChild<QListView*>("listView");
            auto* model = fd->findChild<QFileSystemModel*>();
            // Listed, switched to icons, and painted with the icons in
            // sight made. The list lays its rows out on a timer after they
            // arrive: a paint before it draws nothing.
            const int before = g_previewsRead;
            WaitFor([&] {
                if (list->viewMode() != QListView::IconMode || model->rowCount(list->rootIndex()) < 200)
                    return false;
                list->viewport()->repaint();
                return g_previewsRead > before;
            });
            samples.Add(double(clock.nsecsElapsed()) / 1e6);
            ++runs;
            made += g_previewsRead > before;
        });
    }
    state.counters["icons"] = runs ? double(g_previewsRead) / runs : 0;
    if (made < runs)
        bench::FailOutput(state, "a dialog showed no icon within 5 s");
    if (samples.Over(500)) {
        const std::string message = "icons over their 500 ms budget: " + std::to_string(samples.Median()) + " ms";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_SavedObjectsAsIcons)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace

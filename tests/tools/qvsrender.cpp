// qvsrender FILE PAGE DPI OUT.png: draws page PAGE (from 1) of a document or
// template file at DPI dots per inch into a PNG picture, with the paper,
// transparent where nothing is drawn, as the program's picture rendering
// does. A file that cannot be read gives the program's French message and
// exit code 1; a message on the way (a missing texture...) is written on the
// error output and the exit code is 4, the picture written all the same.
#include "document/CPage.h"
#include "platform/imaging/LeadFile.h"
#include "tests/tools/DocumentTool.h"

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int number = argc == 5 ? std::atoi(argv[2]) : 0;
    const int dpi = argc == 5 ? std::atoi(argv[3]) : 0;
    if (number < 1 || dpi < 1 || dpi > 2400) {
        std::fprintf(stderr, "usage: qvsrender FILE PAGE DPI OUT.png (PAGE from 1, DPI 1-2400)\n");
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qvs_tool::NoWindows();
    const auto pDoc = qvs_tool::ReadDocument(CString::FromUtf8(argv[1]));
    if (!pDoc)
        return 1;
    CPage* pPage = pDoc->GetPage(number - 1);
    if (!pPage) {
        std::fprintf(stderr, "the document has %d pages\n", pDoc->GetPageCount());
        return 2;
    }
    // Document units are 1/100000 mm: 2540000 to the inch.
    const CSize size = pPage->GetPageSize();
    const int width = std::max(1, int(std::lround(size.cx * double(dpi) / 2540000)));
    const int height = std::max(1, int(std::lround(size.cy * double(dpi) / 2540000)));
    struct_LEAD_Bitmap bitmap;
    pPage->RenderToBitmap(&bitmap, width, height, 1, 1, 1, 1, dpi);
    if (!bitmap.Flags.Allocated) {
        std::fprintf(stderr, "no picture of %d x %d pixels can be made\n", width, height);
        return 3;
    }
    const int saved = L_SaveBitmap(QString::fromUtf8(argv[4]), &bitmap, FILE_PNG);
    L_FreeBitmap(&bitmap);
    if (saved != SUCCESS) {
        std::fprintf(stderr, "%s cannot be written\n", argv[4]);
        return 3;
    }
    std::printf("%s: %d x %d pixels\n", argv[4], width, height);
    return qvs_tool::FinishedStatus();
}

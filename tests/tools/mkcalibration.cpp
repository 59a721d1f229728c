// Draws the two printer calibration pages the calibration dialog prints,
// "princalp.qvs" (portrait) and "princall.qvs" (landscape), with the
// program's own objects, into a folder (resources/ when they change):
//   mkcalibration FOLDER
// Each page has a line 20 mm below the sheet's top edge (1 or 4), one 20 mm
// right of its left edge (2 or 5) and a ruler of 150 mm (3 or 6), each
// with the text that tells what to measure.
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CRectangle.h"
#include "platform/gdi/DefaultPrinter.h"
#include "text/CTextRect.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMm = 100000;

void Put(CPage& page, CDraw* p, int xMm, int yMm)
{
    const POINT at{page.m_ptPosition.x + xMm * kMm, page.m_ptPosition.y + yMm * kMm};
    page.AddOffsetsHead(&at);
    page.AddChildHead(at.x, at.y, p);
    p->SetParent(&page);
}

// A black bar; sizes in tenths of a millimetre.
void Bar(CPage& page, int xMm, int yMm, int wTenths, int hTenths)
{
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(0, 0, 0);
    auto* p = new CLine;
    BuildRectangleObject(p, 0, 0, wTenths * kMm / 10, hTenths * kMm / 10, 1.0, style, FALSE);
    Put(page, p, xMm, yMm);
}

void Text(CPage& page, int xMm, int yMm, int wMm, int hMm, const char* utf8)
{
    auto* frame = new CTextRect;
    LOGFONT lf{};
    lf.lfHeight = 11;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    frame->Create(nullptr, 0, 0, wMm * kMm, hMm * kMm, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
    frame->SetText(CString::FromUtf8(utf8));
    Put(page, frame, xMm, yMm);
}

bool Write(const CString& path, bool portrait)
{
    CTavixDoc doc;
    CPage* page = doc.InsertPage(-2, nullptr);
    if (!portrait)
        page->RotateFormat(90);
    const int width = page->GetPageSize().cx / kMm;
    const int n = portrait ? 1 : 4;
    // (1) the top offset, (2) the left offset, (3) the scale.
    Bar(*page, 30, 20, (width - 60) * 10, 3);
    Bar(*page, 20, 30, 3, 1200);
    Bar(*page, 30, 80, 1500, 3);
    for (int tick = 0; tick <= 150; tick += 10)
        Bar(*page, 30 + tick, tick % 50 == 0 ? 76 : 78, 3, tick % 50 == 0 ? 40 : 20);
    char text[700];
    std::snprintf(text, sizeof text,
                  "Calibrage de l'imprimante (%s)\r\n\r\n"
                  "(%d) Mesurez en millimètres la distance du bord supérieur de la feuille au trait horizontal du "
                  "haut : le décalage vertical est cette distance moins 20.\r\n"
                  "(%d) Mesurez la distance du bord gauche de la feuille au trait vertical : le décalage horizontal "
                  "est cette distance moins 20.\r\n"
                  "(%d) Mesurez la longueur de la règle : le zoom est 150 divisé par cette longueur, fois 100.\r\n\r\n"
                  "Reportez ces valeurs dans « Réglages de l'imprimante » du menu Fichier.",
                  portrait ? "portrait" : "paysage", n, n + 1, n + 2);
    Text(*page, 30, 95, width - 60, 90, text);
    return doc.OnSaveDocument(path) != FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkcalibration FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    CFakePrinter noPrinter;
    CTavixApp app;
    const CString folder = CString::FromUtf8(argv[1]) + "/";
    const bool ok = Write(folder + "princalp.qvs", true) && Write(folder + "princall.qvs", false);
    return ok ? 0 : 1;
}

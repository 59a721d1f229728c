// Every kind of object drawn three ways: the view's paint, the picture
// export and the print path into a PDF file, read back at the same
// resolution. Where the ink lies must agree between each two ways, and the
// text of plain text objects must be text in the PDF.
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CEtoile.h"
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTag.h"
#include "figures/CFigure.h"
#include "pictures/CDIB.h"
#include "pictures/CForeBmp.h"
#include "pictures/CTvxEmf.h"
#include "pictures/CTvxWmf.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/win/AfxMessageBox.h"
#include "tables/CArborescenceCpx.h"
#include "tables/CBarCode.h"
#include "tables/CCalende.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/platform/gdi/MetafileTestUtil.h"
#include "tests/text/FrameChain.h"
#include "tests/view/DrawingPaths.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CParchemin.h"
#include "text/labels/CBulletIndent.h"
#include "text/CPhylactere.h"
#include "undo/CTexteSurFormeTasks.h"
#include "view/commands/CConstructionCommands.h"
#include "view/commands/CInsertCommands.h"
#include "view/commands/Constructions.h"
#include "view/commands/CTextCommands.h"
#include "view/tools/NewText.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace drawing_paths;

namespace {

constexpr int kPathMm = 100000;
constexpr int kPathDpi = 100;
// Each kind in its own cell of the page, two columns of six.
constexpr int kCellW = 95, kCellH = 45, kCellsAPage = 12;

struct ObjectKind {
    std::string name;
    // Adds the kind's objects within a kCellW x kCellH mm cell whose corner
    // is at (x, y) from the page's corner.
    std::function<void(view_test::ViewScene&, int x, int y)> add;
    // Texts that print as text (deformed and word-art letters are shapes).
    std::vector<QString> texts;
};

CSettings Style(COLORREF fill, COLORREF line, int dash = 0, int width = 0)
{
    CSettings s;
    s.m_fillColor = fill;
    s.m_lineColor = line;
    s.m_dashStyle = dash;
    s.m_lineWidth = width;
    return s;
}

void AddRectangle(view_test::ViewScene& s, int x, int y, int w, int h, const CSettings& style)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, w, h, 1.0, style, FALSE);
    view_test::Put(s, p, x, y);
}

void AddEllipse(view_test::ViewScene& s, int x, int y, int rx, int ry, const CSettings& style)
{
    auto* p = new CEllipse;
    p->BuildOutline(POINT{rx, 0}, POINT{0, ry}, 1.0, style, 0.0, 6.2831853, FALSE);
    CRect r;
    p->GetRect(&r);
    view_test::Put(s, p, x - r.left, y - r.top);
}

LOGFONT ViewFont(view_test::ViewScene& s)
{
    ResetNewTextAttributes(s.view, 0);
    LOGFONT font;
    BuildNewTextFont(s.view, &font);
    return font;
}

// A frame, scroll or bubble made as the view makes it, holding text.
template <class T>
T* AddTextShape(view_test::ViewScene& s, T* p, int x, int y, int w, int h, const char* text)
{
    // Scrolls and bubbles have their rectangle from their constructor.
    const bool shaped = !std::is_same_v<T, CTextRect>;
    p->Create(nullptr, 0, 0, shaped ? 0 : w, shaped ? 0 : h, s.view.m_textColors[0], s.view.m_textColors[1], ViewFont(s), 0, nullptr, 0, 0);
    const CString typed = CString::FromUtf8(text);
    for (int i = 0; i < typed.GetLength(); ++i)
        p->GetBlock()->InsertChar(BYTE(typed[i] == '\r' ? '\r' : typed[i]), TRUE);
    p->GetBlock()->ReflowAll();
    view_test::Put(s, p, x, y);
    return p;
}

CTTBlock* AddGraphicText(view_test::ViewScene& s, int x, int y, const char* text, double size = 28.0)
{
    CTTBlock* block = graphictext_test::MakeBlock(text, 1, size).release();
    view_test::Put(s, block, x, y);
    return block;
}

void AddDeformed(view_test::ViewScene& s, int x, int y, int kind)
{
    CTTBlock* block = AddGraphicText(s, x, y + 10 * kPathMm, "Gourbe");
    block->SetDeformation(kind, nullptr);
    block->ApplyDeformation(TRUE);
}

// Word art as the text menu makes it: from a graphic text on the page,
// selected, which the word art replaces.
void AddWordArt(view_test::ViewScene& s, int x, int y, int style, int shape = -1)
{
    CTTBlock* text = AddGraphicText(s, x + 10 * kPathMm, y + 5 * kPathMm, "Tag");
    STagStyle record;
    CTag::GetStyleDefaults(style, record);
    record.shape = shape;
    std::strcpy(record.faceName, "Liberation Sans");
    record.charSet = 0;
    s.Page()->SelectObject(text, FALSE);
    s.view.Commands<CTextCommands>().ApplyTagToSelection(style, record, FALSE);
    s.Page()->EmptySelection();
}

void AddTable(view_test::ViewScene& s, int x, int y)
{
    auto* table = new CTableau(3, 3, 0);
    table->InitGrid(CRect(0, 0, 80 * kPathMm, 30 * kPathMm), s.view.m_textColors[0], s.view.m_textColors[1],
                    ViewFont(s), 0, 0, 0);
    const char* texts[3][3] = {{"Nom", "Ville", "Code"}, {"Léa", "Lyon", "69001"}, {"Hugo", "Nice", "06000"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table->FindCell(r, c)->SetText(CString::FromUtf8(texts[r][c]));
    view_test::Put(s, table, x, y);
}

void AddCalendar(view_test::ViewScene& s, int x, int y, int dayNames = 2, int title = 1)
{
    auto* calendar = new CCalende(3, 2026, dayNames, title);
    calendar->BuildGrid();
    calendar->InitGrid(CRect(0, 0, 85 * kPathMm, 42 * kPathMm), s.view.m_textColors[0], s.view.m_textColors[1],
                       ViewFont(s), 0, 0, 0);
    calendar->FillCells();
    view_test::Put(s, calendar, x, y);
}

void AddBarCode(view_test::ViewScene& s, int x, int y, int type, const char* value)
{
    auto* code = new CBarCode;
    code->Create(CRect(0, 0, 60 * kPathMm, 25 * kPathMm), type);
    code->SetValue(value, type);
    view_test::Put(s, code, x, y);
}

void AddPicture(view_test::ViewScene& s, int x, int y, bool effects)
{
    QImage image(160, 100, QImage::Format_RGB32);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            image.setPixel(px, py, qRgb(px * 255 / 160, py * 255 / 100, 60));
    struct_LEAD_Bitmap bitmap;
    L_BitmapFromImage(&bitmap, image);
    auto* p = new CForeBmp;
    p->LoadFromBitmap(0, 0, bitmap);
    L_FreeBitmap(&bitmap);
    if (effects)
        if (CDIB* dib = GetObjectDIB(p)) {
            dib->SetColorAdjustments(40, 30, 0, 0);
            dib->ApplyEffects();
        }
    view_test::Put(s, p, x, y);
}

// A line of document points from (x, y): open, or closed (its first two
// points repeated at its end, as the line keeps a closed one).
void AddLine(view_test::ViewScene& s, int x, int y, std::vector<POINT> points, const CSettings& style, bool closed)
{
    const int n = int(points.size());
    if (closed) {
        points.push_back(points[0]);
        points.push_back(points[1]);
    }
    auto* p = new CLine;
    p->Create(points.data(), n, 1.0, style, closed, TRUE, FALSE);
    view_test::Put(s, p, x, y);
}

// Text set on a circle as the command sets it, with the dialog's defaults.
void AddTextOnCircle(view_test::ViewScene& s, int x, int y)
{
    const int mm = kPathMm;
    auto* circle = new CEllipse;
    circle->BuildOutline(POINT{15 * mm, 0}, POINT{0, 15 * mm}, 1.0, Style(RGB(250, 210, 60), RGB(0, 0, 0)), 0.0,
                         6.2831853, FALSE);
    view_test::Put(s, circle, x + 40 * mm, y + 27 * mm);
    CTTBlock* text = AddGraphicText(s, x, y, "Autour du disque", 20.0);
    s.Page()->EmptySelection();
    s.Page()->AddToSelection(text, 0);
    s.Page()->AddToSelection(circle, 1);
    CRect r;
    text->GetRect(&r);
    const double start = (double(r.Width()) / (15 * mm) + M_PI) * 90 / M_PI;
    s.doc.m_taskStack.AddTask(new CTexteSurCercleTask(&s.doc, 15, 0, start, 180 - start, FALSE));
    s.Page()->EmptySelection();
}

// A tree of two levels: a root and two leaves, joined as the tree joins them.
void AddTree(view_test::ViewScene& s, int x, int y)
{
    const int mm = kPathMm;
    auto* tree = new CArborescenceCpx;
    const struct {
        const char* text;
        POINT at;
    } nodes[] = {{"Racine", {0, 0}}, {"Feuille un", {30 * mm, 15 * mm}}, {"Feuille deux", {30 * mm, 30 * mm}}};
    for (const auto& n : nodes) {
        CTTBlock* block = graphictext_test::MakeBlock(CString::FromUtf8(n.text), 1, 16.0).release();
        tree->AddOffsetsHead(&n.at);
        tree->AddChildHead(n.at.x, n.at.y, block);
        block->SetParent(tree);
    }
    tree->RecalcBounds(0, 0, 0);
    view_test::Put(s, tree, x, y);
}

// Clip art as a drawing program writes it: black outlines around a red disc,
// a green triangle and a frame, 200 x 100 units at 100 a inch, from a file.
void AddClipArt(view_test::ViewScene& s, int x, int y)
{
    CMetaFileDC dc;
    dc.Create();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(200, 100);
    dc.SetWindowOrg(0, 0);
    CPen black(PS_SOLID, 4, RGB(0, 0, 0));
    CBrush red(RGB(220, 0, 0)), green(RGB(0, 160, 0));
    CBrush* oldBrush = dc.SelectObject(&red);
    CPen* oldPen = dc.SelectObject(&black);
    dc.Ellipse(10, 10, 90, 90);
    dc.SelectObject(&green);
    const POINT triangle[] = {{110, 90}, {190, 90}, {150, 10}};
    dc.Polygon(triangle, 3);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(2, 2, 198, 98);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    HMETAFILE hmf = dc.Close();
    const std::vector<unsigned char> bytes = metafile_test::WithPlaceableHeader(hmf->bytes, 0, 0, 200, 100, 100);
    DeleteMetaFile(hmf);
    static pavo_test::ScratchDir dir;
    QFile file(dir.file("clipart.wmf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    auto* clip = new CTvxWmf;
    clip->SetParent(s.Page());
    ASSERT_TRUE(clip->LoadFile(CString::FromQString(file.fileName()), 0, 0));
    view_test::Put(s, clip, x, y);
}

std::vector<ObjectKind> Kinds()
{
    const int mm = kPathMm;
    std::vector<ObjectKind> kinds = {
        {"rectangle with an outline",
         [](view_test::ViewScene& s, int x, int y) {
             AddRectangle(s, x, y, 60 * mm, 30 * mm, Style(RGB(40, 90, 200), RGB(0, 0, 0)));
         },
         {}},
        {"black shape without outline, then a text frame",
         [](view_test::ViewScene& s, int x, int y) {
             AddRectangle(s, x, y, 30 * mm, 30 * mm, Style(RGB(0, 0, 0), RGB(0, 0, 0), 5));
             AddTextShape(s, new CTextRect, x + 35 * mm, y, 50 * mm, 20 * mm, "Suite1");
         },
         {"Suite1"}},
        {"thick outline, then graphic text",
         [](view_test::ViewScene& s, int x, int y) {
             AddRectangle(s, x + 2 * mm, y + 2 * mm, 30 * mm, 25 * mm, Style(0x02000000, RGB(0, 0, 0), 0, 150));
             AddGraphicText(s, x + 40 * mm, y + 5 * mm, "Suite2");
         },
         {"Suite2"}},
        {"ellipse with a gradient",
         [](view_test::ViewScene& s, int x, int y) {
             CSettings style = Style(RGB(220, 40, 40), RGB(0, 0, 0), 5);
             style.m_fillKind = kFillGradient;
             style.m_secondColor = RGB(40, 40, 220);
             AddEllipse(s, x + 5 * mm, y + 2 * mm, 35 * mm, 18 * mm, style);
         },
         {}},
        {"plain graphic text",
         [](view_test::ViewScene& s, int x, int y) { AddGraphicText(s, x, y + 5 * mm, "Bonjour"); },
         {"Bonjour"}},
        {"rotated graphic text",
         [](view_test::ViewScene& s, int x, int y) {
             CTTBlock* b = AddGraphicText(s, x + 10 * mm, y + 10 * mm, "Tourne");
             CRect r;
             b->GetRect(&r);
             b->Transform(COperation(kTransformRotate, 0.4, r.CenterPoint().x, r.CenterPoint().y), TRUE, TRUE,
                          TRUE);
         },
         {}},
        {"text frame with a tab",
         [](view_test::ViewScene& s, int x, int y) {
             AddTextShape(s, new CTextRect, x, y, 80 * mm, 30 * mm, "Nom\tVille\rLéa\tLyon");
         },
         {"Nom", "Ville", "Lyon"}},
        {"text frame with bullets",
         [](view_test::ViewScene& s, int x, int y) {
             CTextRect* frame = AddTextShape(s, new CTextRect, x, y, 80 * mm, 30 * mm, "Pommes\rPoires");
             CNewBlock& story = *frame->GetBlock();
             CCharNewText glyph;
             glyph.m_ch = 'o';
             for (int p = 0; p < story.GetParagraphCount(); ++p)
                 story.m_paragraphs[p]->m_parAttr.SetIndent(
                     CBulletIndent(story.m_paragraphs[p]->m_runs[0], glyph, 6 * mm, 12));
             story.ReflowAll();
         },
         {"Pommes", "Poires"}},
        {"table", [](view_test::ViewScene& s, int x, int y) { AddTable(s, x, y); }, {"Ville", "69001"}},
        {"calendar", [](view_test::ViewScene& s, int x, int y) { AddCalendar(s, x, y); }, {"15", "2026"}},
        {"EAN-13 barcode",
         [](view_test::ViewScene& s, int x, int y) { AddBarCode(s, x, y, CBarCode::kEan13, "978201234567"); },
         {}},
        {"Code 128 barcode",
         [](view_test::ViewScene& s, int x, int y) { AddBarCode(s, x, y, CBarCode::kCode128, "Pavonel"); },
         {"Pavonel"}},
        {"picture", [](view_test::ViewScene& s, int x, int y) { AddPicture(s, x, y, false); }, {}},
        {"picture with effects", [](view_test::ViewScene& s, int x, int y) { AddPicture(s, x, y, true); }, {}},
        {"scroll",
         [](view_test::ViewScene& s, int x, int y) {
             auto* p = new CParchemin(0, 0, 1.0, 0, 0, CRect(-35 * mm, -17 * mm, 35 * mm, 17 * mm), 0);
             AddTextShape(s, p, x + 35 * mm, y + 17 * mm, 70 * mm, 35 * mm, "Rouleau");
         },
         {"Rouleau"}},
        {"speech bubble",
         [](view_test::ViewScene& s, int x, int y) {
             auto* p = new CPhylactere(0, 0, 1.0, 0, 0, CRect(-30 * mm, -12 * mm, 30 * mm, 12 * mm), CPhylactere::kComics);
             p->ComputeFactors();
             AddTextShape(s, p, x + 30 * mm, y + 12 * mm, 60 * mm, 25 * mm, "Bulle");
         },
         {"Bulle"}},
        {"lying scroll, then an ellipse with a gradient",
         [](view_test::ViewScene& s, int x, int y) {
             auto* p = new CParchemin(0, 0, 1.0, 0, 0, CRect(-20 * mm, -20 * mm, 20 * mm, 20 * mm), 1);
             AddTextShape(s, p, x + 20 * mm, y + 22 * mm, 40 * mm, 40 * mm, "Lettre");
             CSettings style = Style(RGB(40, 160, 40), RGB(0, 0, 0), 5);
             style.m_fillKind = kFillGradient;
             style.m_secondColor = RGB(240, 240, 40);
             AddEllipse(s, x + 48 * mm, y + 5 * mm, 22 * mm, 16 * mm, style);
         },
         {"Lettre"}},
        {"open line with an arrow head",
         [](view_test::ViewScene& s, int x, int y) {
             CSettings style = Style(RGB(0, 0, 0), RGB(0, 0, 0), 0, 60);
             style.m_endArrow = 6;
             AddLine(s, x + 5 * mm, y + 5 * mm, {{0, 0}, {35 * mm, 30 * mm}, {75 * mm, 5 * mm}}, style, false);
         },
         {}},
        {"closed polygon without outline",
         [](view_test::ViewScene& s, int x, int y) {
             AddLine(s, x + 5 * mm, y + 3 * mm, {{0, 0}, {60 * mm, 10 * mm}, {40 * mm, 38 * mm}, {5 * mm, 30 * mm}},
                     Style(RGB(200, 40, 90), RGB(0, 0, 0), 5), true);
         },
         {}},
        {"star",
         [](view_test::ViewScene& s, int x, int y) {
             view_test::Put(s, new CEtoile(5, 1, CRect(0, 0, 40 * mm, 40 * mm), Style(RGB(250, 200, 0), RGB(0, 0, 0)), 0.5),
                            x + 20 * mm, y + 2 * mm);
         },
         {}},
        {"curve",
         [](view_test::ViewScene& s, int x, int y) {
             auto* curve = new CBezier;
             // Device points at the zoom 1: a thousandth of a document unit each.
             const POINT pts[] = {{0, 3000}, {2000, -1000}, {5000, 5000}, {7500, 500}};
             curve->Create(pts, 4, 1.0, Style(RGB(0, 0, 0), RGB(20, 20, 160), 0, 80), FALSE, TRUE);
             view_test::Put(s, curve, x + 5 * mm, y + 5 * mm);
         },
         {}},
        {"figure, the union of two shapes",
         [](view_test::ViewScene& s, int x, int y) {
             auto* a = new CRectangle;
             BuildRectangleObject(a, 0, 0, 40 * mm, 25 * mm, 1.0, Style(RGB(90, 160, 220), RGB(0, 0, 0)), FALSE);
             view_test::Put(s, a, x + 5 * mm, y + 3 * mm);
             auto* b = new CEllipse;
             b->BuildOutline(POINT{20 * mm, 0}, POINT{0, 15 * mm}, 1.0, Style(RGB(90, 160, 220), RGB(0, 0, 0)), 0.0,
                             6.2831853, FALSE);
             view_test::Put(s, b, x + 45 * mm, y + 27 * mm);
             s.Page()->EmptySelection();
             s.Page()->AddToSelection(a, 0);
             s.Page()->AddToSelection(b, 1);
             s.view.Commands<CConstructionCommands>().RunShapeOperation(construction::kUnion, FALSE);
             s.Page()->EmptySelection();
         },
         {}},
        {"clip art", [](view_test::ViewScene& s, int x, int y) { AddClipArt(s, x + 5 * kPathMm, y + 3 * kPathMm); }, {}},
        // Calendars are wider than a cell: these two fall in the left column.
        {"calendar with two-letter day names, month alone as title",
         [](view_test::ViewScene& s, int x, int y) { AddCalendar(s, x, y, 3, 2); },
         {"Me", "30"}},
        {"text on a circle", [](view_test::ViewScene& s, int x, int y) { AddTextOnCircle(s, x, y); }, {}},
        {"calendar without day names or title",
         [](view_test::ViewScene& s, int x, int y) { AddCalendar(s, x, y, 0, 0); },
         {"22", "23"}},
        {"tree diagram", [](view_test::ViewScene& s, int x, int y) { AddTree(s, x + 5 * mm, y + 5 * mm); }, {}},
    };
    const struct {
        int kind;
        const char* name;
    } deformations[] = {{kTransfoSpesCourbe, "curve"},         {kTransfoSpesCercle, "circle"},
                        {kTransfoSpesCylindre, "cylinder"},    {kTransfoSpesPerspective, "perspective"},
                        {kTransfoSpesSphere, "sphere"},        {kTransfoSpesSpirale, "spiral"}};
    for (const auto& d : deformations)
        kinds.push_back({std::string("graphic text deformed: ") + d.name,
                         [kind = d.kind](view_test::ViewScene& s, int x, int y) {
                             AddDeformed(s, x + 20 * kPathMm, y, kind);
                         },
                         {}});
    for (int shape = 0; shape < 20; ++shape)
        kinds.push_back({"graphic text in preset shape " + std::to_string(shape),
                         [shape](view_test::ViewScene& s, int x, int y) {
                             CTTBlock* block = AddGraphicText(s, x + 20 * kPathMm, y + 10 * kPathMm, "Gourbe");
                             POINT handles[16];
                             block->GetPresetShapeHandles(handles, shape);
                             block->SetDeformation(kTransfoSpesLibre, handles);
                             block->ApplyDeformation(TRUE);
                         },
                         {}});
    for (int style = 0; style < 22; ++style)
        kinds.push_back({"word art " + std::to_string(style),
                         [style](view_test::ViewScene& s, int x, int y) { AddWordArt(s, x, y, style); },
                         {}});
    // Last, so that the cells of the kinds above stay where they were.
    kinds.push_back({"struck-out red text",
         [](view_test::ViewScene& s, int x, int y) {
             CTextRect* frame = AddTextShape(s, new CTextRect, x, y, 80 * mm, 30 * mm, "Barré rouge");
             CNewBlock& story = *frame->GetBlock();
             for (int p = 0; p < story.GetParagraphCount(); ++p)
                 for (unsigned r = 0; r < story.m_paragraphs[p]->m_runCount; ++r) {
                     CCharAttr& run = story.m_paragraphs[p]->m_runs[r];
                     run.m_logFont.lfStrikeOut = 1;
                     run.m_logFont.lfHeight = 28;
                     run.m_color = RGB(220, 0, 0);
                 }
             story.ReflowAll();
         },
         {"rouge"}});
    // Word art in each preset envelope, a different style in each.
    for (int shape = 0; shape < 20; ++shape)
        kinds.push_back({"word art " + std::to_string(shape) + " in preset shape " + std::to_string(shape),
                         [shape](view_test::ViewScene& s, int x, int y) { AddWordArt(s, x, y, shape, shape); },
                         {}});
    // A shape after text (clipped to its frame) or after a picture (clipped
    // on the painter in print) is drawn all the same. Last, so that the
    // kinds before keep their places.
    kinds.push_back({"text frame, then a black shape",
                     [](view_test::ViewScene& s, int x, int y) {
                         AddTextShape(s, new CTextRect, x, y, 40 * mm, 20 * mm, "Avant1");
                         AddRectangle(s, x + 50 * mm, y, 30 * mm, 30 * mm, Style(RGB(0, 0, 0), RGB(0, 0, 0), 5));
                     },
                     {"Avant1"}});
    kinds.push_back({"graphic text, then a black shape",
                     [](view_test::ViewScene& s, int x, int y) {
                         AddGraphicText(s, x, y + 5 * mm, "Avant2");
                         AddRectangle(s, x + 50 * mm, y, 30 * mm, 30 * mm, Style(RGB(0, 0, 0), RGB(0, 0, 0), 5));
                     },
                     {"Avant2"}});
    kinds.push_back({"picture, then a black shape",
                     [](view_test::ViewScene& s, int x, int y) {
                         AddPicture(s, x, y, false);
                         AddRectangle(s, x + 60 * mm, y, 25 * mm, 30 * mm, Style(RGB(0, 0, 0), RGB(0, 0, 0), 5));
                     },
                     {}});
    return kinds;
}

// The share of one mask's ink that the other has within 2 pixels.
double Covered(const QImage& a, const QImage& b, const QRect& cell)
{
    int inked = 0, matched = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (!Inked(a.pixel(x, y)))
                continue;
            ++inked;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const QPoint p(x + dx, y + dy);
                    near = b.rect().contains(p) && Inked(b.pixel(p));
                }
            matched += near;
        }
    return inked == 0 ? 1.0 : double(matched) / inked;
}

int InkIn(const QImage& image, const QRect& cell)
{
    int n = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            n += Inked(image.pixel(x, y));
    return n;
}

} // namespace

TEST(DrawingPaths, EveryKindDrawsAlikeOnScreenInPicturesAndInPrint)
{
    // Textured word art without its installed textures is grey, after a
    // message: answered here.
    CMessageBoxScript boxes;
    // Word art scattering stars or tilting letters draws from the clock:
    // the printed copy keeps the page's choices, whatever the seed.
    const std::vector<ObjectKind> kinds = Kinds();
    const int pages = int((kinds.size() + kCellsAPage - 1) / kCellsAPage);
    view_test::ViewScene s(pages);
    struct Placed {
        int page;
        QRect cell; // in pixels at kPathDpi
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int page = int(i) / kCellsAPage, slot = int(i) % kCellsAPage;
        const int xMm = 10 + (slot % 2) * (kCellW + 5), yMm = 8 + (slot / 2) * (kCellH + 2);
        s.doc.m_pCurrentPage = s.view.m_pCurrentPage = s.doc.GetPage(page);
        kinds[i].add(s, xMm * kPathMm, yMm * kPathMm);
        const double px = kPathDpi / 25.4;
        placed.push_back({page, QRect(int(xMm * px), int(yMm * px), int(kCellW * px), int(kCellH * px))});
    }
    s.doc.m_pCurrentPage = s.view.m_pCurrentPage = s.doc.GetPage(0);

    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("paths.pdf");
    ASSERT_TRUE(PrintToPdf(s, pdf));
    const QString kept = pavo_test::OutputFile("paths.pdf");
    QFile::remove(kept);
    QFile::copy(pdf, kept);
    for (int page = 0; page < pages; ++page) {
        CPage& p = *s.doc.GetPage(page);
        const QImage view = ViewPaint(s, p, kPathDpi);
        // pdftoppm rounds the page's size its own way: a row more or less.
        const QImage images[3] = {
            view, PictureExport(p, kPathDpi),
            PdfPage(pdf, page + 1, kPathDpi, dir.file(QString("p%1").arg(page))).copy(view.rect())};
        const char* names[3] = {"the view", "the picture export", "the PDF"};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(images[k].size(), images[0].size()) << names[k];
            images[k].save(pavo_test::OutputFile(QString("paths-page%1-%2.png").arg(page + 1).arg(k)));
        }
        const QString text = PdfText(pdf, page + 1).simplified();
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (placed[i].page != page)
                continue;
            const ObjectKind& kind = kinds[i];
            const QRect& cell = placed[i].cell;
            EXPECT_GT(InkIn(images[0], cell), 50) << kind.name << ": nothing drawn in the view";
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    if (a == b)
                        continue;
                    const double share = Covered(images[a], images[b], cell);
                    EXPECT_GE(share, 0.97) << kind.name << ": " << int(share * 100) << " % of the ink of "
                                           << names[a] << " lies in " << names[b];
                }
            for (const QString& t : kind.texts)
                EXPECT_TRUE(text.contains(t)) << kind.name << ": \"" << t.toStdString() << "\" is not text in the PDF";
        }
    }
}

// "Placer le texte sur le cercle" as the command does it, with each sense
// and side the dialog offers: the text lies against its circle, outside or
// inside as asked, centred on the vertical through the centre, on every path.
TEST(DrawingPaths, TextOnACircleHugsItsCircleOnEveryPath)
{
    const int mm = kPathMm;
    const struct {
        int flags;
        const char* name;
        bool outside;
        bool bottomOnCircle; // else the top of the text's line
    } cases[] = {{1 + 2 + 4 + 8, "clockwise, outside", true, true},
                 {1 + 2 + 8, "clockwise, inside", false, false},
                 {1 + 2 + 4, "anticlockwise, outside", true, false},
                 {1 + 2, "anticlockwise, inside", false, true}};
    for (const auto& c : cases) {
        view_test::ViewScene s(1);
        auto* circle = new CEllipse;
        circle->BuildOutline(POINT{30 * mm, 0}, POINT{0, 30 * mm}, 1.0, Style(RGB(255, 255, 255), RGB(0, 0, 255), 0, 30),
                             0.0, 6.2831853, FALSE);
        view_test::Put(s, circle, 100 * mm, 150 * mm);
        CTTBlock* text = graphictext_test::MakeBlock(CString::FromUtf8("A l'extérieur"), 1, 28.0).release();
        view_test::Put(s, text, 20 * mm, 40 * mm);
        s.Page()->EmptySelection();
        s.Page()->AddToSelection(text, 0);
        s.Page()->AddToSelection(circle, 1);
        // The dialog's default angles: the text centred on the top or bottom.
        CRect r;
        text->GetRect(&r);
        const double start = (double(r.Width()) / (30 * mm) + M_PI) * 90 / M_PI;
        auto* task = new CTexteSurCercleTask(&s.doc, c.flags, 0, start, 180 - start, FALSE);
        ASSERT_GT(task->GetCount(), 0) << c.name;
        s.doc.m_taskStack.AddTask(task);
        s.Page()->EmptySelection();

        pavo_test::ScratchDir dir;
        const std::array<QImage, 3> images = ThreeWays(s, kPathDpi, dir);
        ASSERT_FALSE(images[0].isNull());
        const auto& names = kWayNames;
        // Around the circle, clear of the sheet's edges.
        const QRect area(int(20 * kPathDpi / 25.4), int(80 * kPathDpi / 25.4), int(120 * kPathDpi / 25.4),
                         int(140 * kPathDpi / 25.4));
        for (int k = 0; k < 3; ++k) {
            images[k].save(pavo_test::OutputFile(QString("circle-%1-%2.png").arg(c.flags).arg(k)));
            const OnCircle m = MeasureOnCircle(images[k], area);
            const std::string what = std::string(c.name) + " in " + names[k];
            ASSERT_GT(m.radius, 100) << what << ": no circle";
            ASSERT_GT(m.ink, 500) << what << ": no text";
            // The top of a line is its font's ascent, above the capitals.
            const double gap = c.bottomOnCircle ? 2.0 : 10.0;
            if (c.outside) {
                EXPECT_GE(m.nearest, m.radius - 2) << what << ": the text runs into the disc";
                EXPECT_LE(m.nearest, m.radius + gap) << what << ": the text stands off its circle";
            } else {
                EXPECT_LE(m.farthest, m.radius + 2) << what << ": the text runs out of the disc";
                EXPECT_GE(m.farthest, m.radius - gap) << what << ": the text stands off its circle";
            }
            EXPECT_NEAR(m.inkX, m.centreX, 6) << what << ": the text is not centred on the circle";
        }
    }
}

// A week of two-digit days, drawn on every path: the numbers of neighbouring
// columns stand clearly apart, more than the digits of one number do.
TEST(DrawingPaths, CalendarDayNumbersStandApart)
{
    constexpr int dpi = 200;
    view_test::ViewScene s(1);
    // February 2010 starts on a Monday: its third week is 15 to 21.
    auto* calendar = new CCalende(1, 2010, 0, 0);
    calendar->BuildGrid();
    calendar->InitGrid(CRect(0, 0, 85 * kPathMm, 42 * kPathMm), s.view.m_textColors[0], s.view.m_textColors[1],
                       ViewFont(s), 3, 0, 0);
    calendar->FillCells();
    ASSERT_EQ(calendar->GetRowCount(), 4);
    view_test::Put(s, calendar, 20 * kPathMm, 30 * kPathMm);
    CRect r;
    calendar->GetRect(&r);
    POINT at{0, 0};
    s.Page()->GetChildOffset(&at, calendar);
    const CPoint sheet = s.Page()->GetSheetOrigin();
    const double px = dpi / 2540000.0;
    const int left = int((at.x - sheet.x + r.left) * px), right = int((at.x - sheet.x + r.right) * px);
    int top = at.y - sheet.y + r.top;
    for (int row = 0; row < 2; ++row)
        top += calendar->GetRowHeight(row);
    const QRect week(QPoint(left - 2, int(top * px) + 1),
                     QPoint(right + 2, int((top + calendar->GetRowHeight(2)) * px) - 1));

    pavo_test::ScratchDir dir;
    const std::array<QImage, 3> images = ThreeWays(s, dpi, dir);
    ASSERT_FALSE(images[0].isNull());
    const auto& names = kWayNames;
    for (int k = 0; k < 3; ++k) {
        images[k].save(pavo_test::OutputFile(QString("calendar-week-%1.png").arg(k)));
        // The runs of blank columns between inked ones, and the ink's height.
        std::vector<int> gaps;
        int last = -1, inkTop = INT_MAX, inkBottom = -1;
        for (int x = week.left(); x <= week.right(); ++x) {
            bool inked = false;
            for (int y = week.top(); y <= week.bottom(); ++y)
                if (Inked(images[k].pixel(x, y))) {
                    inked = true;
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            if (!inked)
                continue;
            if (last >= 0 && x - last > 1)
                gaps.push_back(x - last - 1);
            last = x;
        }
        ASSERT_GE(gaps.size(), 6u) << names[k] << ": the seven days run together";
        std::sort(gaps.rbegin(), gaps.rend());
        const int digitHeight = inkBottom - inkTop + 1;
        // The six gaps between the seven numbers are the widest; each at
        // least a third of a digit's height, and wider than any gap within
        // a number.
        EXPECT_GE(gaps[5], digitHeight / 3) << names[k] << ": days " << gaps[5] << " px apart, digits "
                                            << digitHeight << " px high";
        if (gaps.size() > 6)
            EXPECT_GT(gaps[5], gaps[6] + 2) << names[k];
    }
}

// Scrolls of both orientations drawn on every path: the rolls' ends are
// round, so the corners of the scroll's ink box that a roll's end makes are
// paper, not a roll's square fill.
TEST(DrawingPaths, ScrollRollsHaveRoundEndsOnEveryPath)
{
    constexpr int dpi = 300;
    const int mm = kPathMm;
    view_test::ViewScene s(1);
    QRect areas[2];
    for (int o : {0, 1}) {
        auto* p = new CParchemin(0, 0, 1.0, 0, 0, CRect(-35 * mm, -17 * mm, 35 * mm, 17 * mm), o);
        const int cy = 30 + 60 * o;
        AddTextShape(s, p, 50 * mm, cy * mm, 70 * mm, 35 * mm, "Rouleau");
        const double px = dpi / 25.4;
        areas[o] = QRect(QPoint(int(10 * px), int((cy - 22) * px)), QPoint(int(90 * px), int((cy + 22) * px)));
    }
    pavo_test::ScratchDir dir;
    const std::array<QImage, 3> images = ThreeWays(s, dpi, dir);
    ASSERT_FALSE(images[0].isNull());
    const auto& names = kWayNames;
    for (int k = 0; k < 3; ++k) {
        images[k].copy(areas[0] | areas[1]).save(pavo_test::OutputFile(QString("scrolls-%1.png").arg(k)));
        for (int o : {0, 1}) {
            const Span columns = InkColumns(images[k], areas[o]);
            Span rows{INT_MAX, -1};
            for (int y = areas[o].top(); y <= areas[o].bottom(); ++y)
                if (InkIn(images[k], QRect(areas[o].left(), y, areas[o].width(), 1)) > 0) {
                    rows.first = std::min(rows.first, y);
                    rows.last = y;
                }
            ASSERT_GT(columns.Length(), 500) << names[k] << ", orientation " << o;
            ASSERT_GT(rows.Length(), 300) << names[k] << ", orientation " << o;
            const QRect box(QPoint(columns.first, rows.first), QPoint(columns.last, rows.last));
            // Upright rolls: their tops; lying rolls: their right ends.
            const QPoint corners[2][2] = {{box.topLeft(), QPoint(box.right() - 2, box.top())},
                                          {QPoint(box.right() - 2, box.top()), QPoint(box.right() - 2, box.bottom() - 2)}};
            for (const QPoint& c : corners[o])
                EXPECT_EQ(InkIn(images[k], QRect(c, QSize(3, 3))), 0)
                    << names[k] << ", orientation " << o << ": a square roll end at " << c.x() << "," << c.y();
        }
    }
}

// Letters drawn as shapes (deformed graphic text, word art) have smoothed
// edges in the view and the picture export, as plain text has: a good share
// of their ink is the lighter shade of a partly covered pixel.
TEST(DrawingPaths, LettersDrawnAsShapesAreSmoothedOnBitmaps)
{
    CMessageBoxScript boxes;
    const struct {
        const char* name;
        std::function<void(view_test::ViewScene&, int, int)> add;
    } kinds[] = {
        {"plain graphic text", [](view_test::ViewScene& s, int x, int y) { AddGraphicText(s, x, y + 5 * kPathMm, "Bonjour"); }},
        {"graphic text on a circle", [](view_test::ViewScene& s, int x, int y) { AddDeformed(s, x + 20 * kPathMm, y, kTransfoSpesCercle); }},
        {"graphic text on a sphere", [](view_test::ViewScene& s, int x, int y) { AddDeformed(s, x + 20 * kPathMm, y, kTransfoSpesSphere); }},
        {"word art 0", [](view_test::ViewScene& s, int x, int y) { AddWordArt(s, x, y, 0); }},
    };
    view_test::ViewScene s(1);
    std::vector<QRect> cells;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const int xMm = 10, yMm = 8 + int(i) * (kCellH + 2);
        kinds[i].add(s, xMm * kPathMm, yMm * kPathMm);
        const double px = kPathDpi / 25.4;
        cells.emplace_back(int(xMm * px), int(yMm * px), int(kCellW * px), int(kCellH * px));
    }
    CPage& page = *s.doc.GetPage(0);
    const QImage images[2] = {ViewPaint(s, page, kPathDpi), PictureExport(page, kPathDpi)};
    const char* names[2] = {"the view", "the picture export"};
    for (int k = 0; k < 2; ++k) {
        images[k].save(pavo_test::OutputFile(QString("smoothed-%1.png").arg(k)));
        for (size_t i = 0; i < std::size(kinds); ++i) {
            int solid = 0, grey = 0;
            for (int y = cells[i].top(); y <= cells[i].bottom(); ++y)
                for (int x = cells[i].left(); x <= cells[i].right(); ++x) {
                    const QRgb c = images[k].pixel(x, y);
                    const int g = std::min({qRed(c), qGreen(c), qBlue(c)});
                    solid += g < 40;
                    grey += g >= 40 && g < 215;
                }
            ASSERT_GT(solid, 100) << kinds[i].name << " in " << names[k];
            EXPECT_GT(grey, solid / 5) << kinds[i].name << " in " << names[k] << ": " << grey << " partly covered pixels for "
                                       << solid << " fully inked";
        }
    }
}

// A page with nothing on it exports as blank paper: no edge is drawn around
// the sheet.
TEST(DrawingPaths, AnEmptyPageExportsAsBlankPaper)
{
    view_test::ViewScene s(1);
    for (int dpi : {72, 100, 150}) {
        const QImage picture = PictureExport(*s.doc.GetPage(0), dpi);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(InkIn(picture, picture.rect()), 0) << dpi << " dpi";
    }
}

// Clip art whose last record is a blit that keeps the destination, with no
// bitmap and a red brush still selected: its blue triangle shows on screen,
// in the picture export and in the PDF, and nothing paints over it.
TEST(DrawingPaths, ClipArtEndingInABlitThatKeepsItsDrawingShowsOnEveryPath)
{
    const int mm = kPathMm;
    // 100 x 50 mm: 378 x 189 pixels of the recording device.
    metafile_test::Emf e;
    e.handles = 3;
    e.Rec(39, {1, BS_SOLID, RGB(0, 0, 255), 0}).Rec(37, {1});
    e.Rec(37, {0x80000008}); // the null pen
    e.Rec(3, {0, 0, 378, 189, 3, 0, 189, 378, 189, 189, 0}); // the triangle
    e.Rec(39, {2, BS_SOLID, RGB(255, 0, 0), 0}).Rec(37, {2});
    e.Rec(76, {0, 0, 378, 189, 0, 0, 378, 189, 0x00AA0029, 0, 0, metafile_test::F(1), 0, 0, metafile_test::F(1), 0,
               0, 0, 0, 0, 0, 0, 0});
    const std::vector<unsigned char> bytes = e.Bytes(0, 0, 10000, 5000);
    pavo_test::ScratchDir dir;
    QFile file(dir.file("clipart.emf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();

    view_test::ViewScene s(1);
    auto* clip = new CTvxEmf;
    clip->SetParent(s.Page());
    ASSERT_TRUE(clip->LoadFile(CString::FromQString(file.fileName()), 0, 0));
    view_test::Put(s, clip, 20 * mm, 20 * mm);
    s.Page()->EmptySelection();

    const std::array<QImage, 3> images = ThreeWays(s, kPathDpi, dir);

    ASSERT_FALSE(images[0].isNull());
    const auto& names = kWayNames;
    for (int k = 0; k < 3; ++k) {
        ASSERT_FALSE(images[k].isNull()) << names[k];
        images[k].save(pavo_test::OutputFile(QString("clipart-nop-blit-%1.png").arg(k)));
        // The triangle's blue fills its box (the picture's) only where the
        // triangle is; no red anywhere.
        const QImage& image = images[k];
        QRect blue;
        int reds = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60)
                    blue |= QRect(x, y, 1, 1);
                reds += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
            }
        EXPECT_EQ(reds, 0) << names[k];
        ASSERT_GT(blue.width(), 100) << names[k];
        EXPECT_NEAR(blue.width(), 2 * blue.height(), 4) << names[k];
        const auto at = [&](double fx, double fy) {
            return image.pixel(blue.left() + int(fx * blue.width()), blue.top() + int(fy * blue.height()));
        };
        EXPECT_EQ(qBlue(at(0.5, 0.7)), 255) << names[k];
        for (const auto& [fx, fy] : {std::pair{0.05, 0.1}, {0.95, 0.1}, {0.1, 0.4}}) {
            const QRgb c = at(fx, fy);
            EXPECT_TRUE(qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240)
                << names[k] << " at " << fx << "," << fy << ": " << std::hex << c;
        }
    }
}

// The command-line tools never wait on a window: printing labels whose
// merged word art is built again without its texture says so on the error
// output and ends with a status other than 0, the file written all the same.
TEST(DrawingPaths, PrintingToolReportsAMissingTextureWithoutWaiting)
{
    const char* print = std::getenv("PAVO_QVSPRINT");
    ASSERT_TRUE(print) << "the test run names the tool";
    pavo_test::ScratchDir dir;
    const QString doc = dir.file("texture.qvs"), csv = dir.file("noms.csv"), pdf = dir.file("texture.pdf");
    {
        CMessageBoxScript boxes; // the same message, here in the program
        view_test::ViewScene s;
        // A sheet of four labels, each taking a record.
        s.Page()->ApplyGrid(10000000, 14000000, 9000000, 13000000, 500000, 500000, 0, 0, 2, 2, -1, 2);
        AddWordArt(s, 2 * kPathMm, 2 * kPathMm, 20);
        CDraw* tag = nullptr;
        POSITION pos = nullptr;
        s.Page()->GetFirstChildPosition(&pos);
        while (pos)
            if (CDraw* p = s.Page()->GetNextChild(&pos); p->IsTag())
                tag = p;
        ASSERT_TRUE(tag);
        tag->SetInternalName(CString(char(kFieldMark)) + "<<0>>");
        ASSERT_TRUE(s.doc.OnSaveDocument(CString::FromQString(doc)));
    }
    QFile data(csv);
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("Nom\r\nNo\xEBl\r\n");
    data.close();
    QProcess p;
    p.start(QString::fromLocal8Bit(print), {doc, "--merge", csv, "--pdf", pdf});
    // A box waiting for a click never ends: any bound catches it.
    ASSERT_TRUE(p.waitForFinished(60000)) << "qvsprint waits";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    const QString error = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(error.contains(QString::fromUtf8("La texture « 07.JPG » des tags est introuvable"))) << error.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

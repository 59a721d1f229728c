// Every saved file reads back byte for byte: a save, an opening and a second
// save give the same bytes, and the opened document dumps as the saved one,
// for every document the tests hold and for one holding every kind of object
// the program makes, in the current format and in each older one it writes.
// A file of an older format is converted by its first save: from there on
// its saves must agree.
#include "document/CTavixDoc.h"

#include "document/CGuideLine.h"
#include "document/DocumentFormat.h"
#include "drawing/CArrow.h"
#include "drawing/CBezier.h"
#include "drawing/CClone.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CEllipse.h"
#include "drawing/CEtoile.h"
#include "drawing/CPolygon.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "figures/CFigure.h"
#include "graphictext/CTTField.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "pictures/CBackBmp.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "tables/CBarCode.h"
#include "tables/CCalende.h"
#include "text/CParchemin.h"
#include "text/CPhylactere.h"
#include "tests/graphictext/WordArtFixture.h"
#include "tests/tables/TableFixtures.h"
#include "tests/text/FrameChain.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/RawFiles.h"
#include "tests/tools/DocumentDump.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using document_test::Name;
using document_test::ReadRaw;

namespace {

using document_test::kMm;

// The save choices: the current format, versions 5.00/5.01, the 3.x format.
constexpr int kFormats[] = {1, 2, 3};

struct Opened {
    std::unique_ptr<CTavixDoc> doc;
    int generation = 0;
};

// The first byte where two files part, with some bytes of each around it;
// past the preview picture too, when the previews differ.
std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    const auto from = [&](qsizetype start) {
        qsizetype at = start;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        return at;
    };
    const auto around = [&](qsizetype at) {
        const qsizetype start = std::max<qsizetype>(0, at - 8);
        return std::to_string(at) + ": " + a.mid(start, 24).toHex(' ').toStdString() + " | " +
               b.mid(start, 24).toHex(' ').toStdString();
    };
    const qsizetype at = from(0);
    std::string text = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                       ", first difference at " + around(at);
    // The header's two strings, then the preview's size and bytes.
    const auto previewEnd = [](const QByteArray& f) -> qsizetype {
        qsizetype at = 0;
        for (int i = 0; i < 2 && at < f.size(); ++i)
            at += 1 + qsizetype(quint8(f[at]));
        if (at + 4 > f.size())
            return -1;
        quint32 n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | quint8(f[at + i]);
        return at + 4 + qsizetype(n);
    };
    const qsizetype endA = previewEnd(a), endB = previewEnd(b);
    if (endA > 0 && endB > 0 && at < std::min(endA, endB)) {
        const QByteArray restA = a.mid(endA), restB = b.mid(endB);
        qsizetype rest = 0;
        while (rest < restA.size() && rest < restB.size() && restA[rest] == restB[rest])
            ++rest;
        text += rest == restA.size() && rest == restB.size()
                    ? " (in the preview only)"
                    : "; after the previews at " + std::to_string(rest) + ": " +
                          restA.mid(std::max<qsizetype>(0, rest - 8), 24).toHex(' ').toStdString() + " | " +
                          restB.mid(std::max<qsizetype>(0, rest - 8), 24).toHex(' ').toStdString();
    }
    return text;
}

// Messages answered, missing fonts kept as the file names them.
class Services : public QuietUserServices {
public:
    Services() : m_pOld(&UserServices()) { SetUserServices(this); }
    ~Services() override { SetUserServices(m_pOld); }
    int ShowMessage(UINT id, UINT) override
    {
        CString text;
        text.LoadString(id);
        messages += text.ToUtf8() + "\n";
        return IDOK;
    }
    int ShowMessage(const CString& text, UINT) override
    {
        messages += text.ToUtf8() + "\n";
        return IDOK;
    }
    std::string messages;

private:
    CUserServices* m_pOld;
};

struct RoundTrip : ::testing::Test {
    RoundTrip()
    {
        // As a user's settings have it: plain files with their preview.
        app.app.m_defaults.m_compressFile = 0;
        app.app.m_defaults.m_saveThumbnail = 1;
        app.app.m_defaults.m_backupFile = 0;
    }

    // The messages shown since the last call, the message boxes' too.
    std::string messages()
    {
        std::string all = services.messages;
        services.messages.clear();
        for (; shownBoxes < boxes.Count(); ++shownBoxes)
            all += boxes.Boxes()[size_t(shownBoxes)].text.ToUtf8() + "\n";
        return all;
    }

    Opened Open(const QString& path)
    {
        messages();
        Opened result;
        result.doc = std::make_unique<CTavixDoc>();
        if (!result.doc->OnOpenDocument(Name(path)))
            result.doc.reset();
        result.generation = GetFormatGeneration();
        return result;
    }

    QByteArray Save(CTavixDoc& doc, int format, const QString& name)
    {
        const QString path = dir.file(name);
        doc.m_nSaveFormat = format;
        if (!doc.OnSaveDocument(Name(path)))
            return {};
        return ReadRaw(path);
    }

    // Save, open, save in the format: equal bytes and equal dumps. With
    // settle, a file of an older kind: the first save converts it, the
    // second and third must agree.
    void Check(CTavixDoc& start, int format, const std::string& what, bool settle)
    {
        SCOPED_TRACE(what + ", save format " + std::to_string(format));
        CTavixDoc* pDoc = &start;
        std::unique_ptr<CTavixDoc> kept;
        QByteArray saved = Save(*pDoc, format, "first.qvs");
        ASSERT_FALSE(saved.isEmpty());
        for (int round = 0; round < (settle ? 2 : 1); ++round) {
            const std::string dump = qvs_tool::DumpDocument(*pDoc);
            Opened opened = Open(dir.file(round == 0 ? "first.qvs" : "second.qvs"));
            ASSERT_TRUE(opened.doc) << messages();
            if (format == 1) {
                EXPECT_EQ(qvs_tool::DumpDocument(*opened.doc), dump) << "round " << round;
            }
            kept = std::move(opened.doc);
            pDoc = kept.get();
            const QByteArray again = Save(*pDoc, format, round == 0 ? "second.qvs" : "third.qvs");
            ASSERT_FALSE(again.isEmpty());
            if (!settle || round == 1) {
                EXPECT_TRUE(again == saved) << "round " << round << ": " << FirstDifference(saved, again);
            }
            saved = again;
        }
    }

    document_test::NoPrinterApp app;
    Services services;
    CMessageBoxScript boxes;
    int shownBoxes = 0;
    pavo_test::ScratchDir dir;
};

// A picture of two colours and a gradient, as a user's photo would be.
QImage Photo(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, w, h);
    gradient.setColorAt(0, QColor(20, 90, 200));
    gradient.setColorAt(1, QColor(240, 200, 40));
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(w / 4, h / 4, w / 2, h / 2, QColor(200, 30, 30));
    return image;
}

CSettings Styled(COLORREF fill, COLORREF line = RGB(0, 0, 0))
{
    CSettings style;
    style.m_fillColor = fill;
    style.m_lineColor = line;
    style.m_fillKind = kFillSolid;
    return style;
}

// Where the kinds put their objects: a page of the document, each object in
// its own place on a grid of 4 cm.
struct Sheet {
    CPage* pPage;
    QString folder; // for the files an object is made from
    CTavixDoc* pDoc;
    int slot = 0;
    CDraw* Place(CDraw* pObject)
    {
        const CPoint at = pPage->GetSheetOrigin();
        const int x = at.x + (slot % 5) * 40 * kMm + 5 * kMm, y = at.y + (slot / 5) * 40 * kMm + 5 * kMm;
        ++slot;
        document_test::Place(*pPage, pObject, x, y);
        return pObject;
    }
};

LOGFONT Face(const char* face, int points)
{
    LOGFONT lf{};
    lf.lfHeight = points;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

CString Ansi(const char* utf8) { return CString::FromUtf8(utf8); }

struct Kind {
    const char* name;
    std::function<void(Sheet&)> add;
};

// Every kind of object a user makes, each as the program makes it, and
// what a page holds besides: guides, an edit zone, a background.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"rectangle",
         [](Sheet& s) {
             auto* p = new CRectangle;
             BuildRectangleObject(p, 0, 0, 30 * kMm, 20 * kMm, 1.0, Styled(RGB(200, 30, 30)), FALSE);
             s.Place(p);
         }},
        {"ellipse",
         [](Sheet& s) {
             auto* p = new CEllipse;
             p->BuildOutline(POINT{15 * kMm, 0}, POINT{0, 10 * kMm}, 1.0, Styled(RGB(30, 200, 30)), 0.0, 6.2831853,
                             FALSE);
             s.Place(p);
         }},
        {"curve",
         [](Sheet& s) {
             const POINT points[] = {{0, 0}, {40, 80}, {80, -40}, {120, 40}}; // pixels at zoom 1
             auto* p = new CBezier;
             p->Create(points, 4, 1.0, Styled(RGB(0, 0, 0), RGB(0, 0, 200)), FALSE, TRUE);
             s.Place(p);
         }},
        {"polygon",
         [](Sheet& s) {
             // A closed line's points end with its first two again.
             const POINT points[] = {{0, 0},           {25 * kMm, 5 * kMm}, {20 * kMm, 25 * kMm},
                                     {2 * kMm, 20 * kMm}, {0, 0},           {25 * kMm, 5 * kMm}};
             auto* p = new CPolygon;
             p->Create(points, 4, 1.0, Styled(RGB(90, 90, 250)), TRUE, TRUE, FALSE);
             s.Place(p);
         }},
        {"star",
         [](Sheet& s) {
             s.Place(new CEtoile(5, 1, RECT{-15 * kMm, -15 * kMm, 15 * kMm, 15 * kMm}, Styled(RGB(250, 200, 0)), 0.0));
         }},
        {"group",
         [](Sheet& s) {
             auto* p = new CComplexDraw;
             for (int i = 0; i < 2; ++i) {
                 auto* pPart = new CRectangle;
                 BuildRectangleObject(pPart, 0, 0, 10 * kMm, (10 + 5 * i) * kMm, 1.0, Styled(RGB(100, 20 * i, 200)),
                                      FALSE);
                 p->AddChildTail(i * 15 * kMm, 0, pPart);
                 pPart->SetParent(p);
             }
             p->RecalcBounds(0, 0, 0);
             s.Place(p);
         }},
        {"converted figures",
         [](Sheet& s) {
             // As "Convertir en figure" and the end of the reshaping leave
             // them: a rectangle, an ellipse, a group and a graphic text.
             auto* pRect = new CRectangle;
             BuildRectangleObject(pRect, 0, 0, 30 * kMm, 20 * kMm, 1.0, Styled(RGB(200, 130, 30)), FALSE);
             auto* pEllipse = new CEllipse;
             pEllipse->BuildOutline(POINT{15 * kMm, 0}, POINT{0, 10 * kMm}, 1.0, Styled(RGB(30, 100, 200)), 0.0,
                                    6.2831853, FALSE);
             auto* pGroup = new CComplexDraw;
             for (int i = 0; i < 2; ++i) {
                 auto* pPart = new CRectangle;
                 BuildRectangleObject(pPart, 0, 0, 10 * kMm, (10 + 5 * i) * kMm, 1.0, Styled(RGB(100, 20, 200)),
                                      FALSE);
                 pGroup->AddChildTail(i * 15 * kMm, 0, pPart);
                 pPart->SetParent(pGroup);
             }
             pGroup->RecalcBounds(0, 0, 0);
             for (CDraw* pObject : {static_cast<CDraw*>(pRect), static_cast<CDraw*>(pEllipse),
                                    static_cast<CDraw*>(pGroup),
                                    static_cast<CDraw*>(graphictext_test::MakeBlock(Ansi("Fé"), 1, 24.0).release())}) {
                 s.Place(pObject);
                 ASSERT_TRUE(s.pDoc->ConvertToFigure(pObject));
                 POSITION pos = nullptr;
                 CTmpGroup* pSelection = s.pPage->GetSelectionGroup();
                 pSelection->GetFirstChildPosition(&pos);
                 auto* pComplex = CComplexDraw::AsComplex(pos ? pSelection->GetNextChild(&pos) : nullptr);
                 ASSERT_TRUE(pComplex && pComplex->IsFigure());
                 pComplex->SetFigureMode(1);
                 pComplex->DeselectAllPoints(nullptr);
                 pComplex->EndReshape();
                 s.pPage->RecalcBounds(0, 0, 1);
                 s.pPage->Unselect(pComplex);
             }
         }},
        {"text frames",
         [](Sheet& s) {
             for (CTextRect* p : MakeChain(Ansi("Cadre lié\rSuite du texte\r").str(), 2, CRect(0, 0, 30 * kMm, 15 * kMm)))
                 s.Place(p);
         }},
        {"bubble",
         [](Sheet& s) {
             auto p = std::make_unique<CPhylactere>(0, 0, 1.0, 0, 0, CRect(0, 0, 30 * kMm, 20 * kMm), 0);
             LOGFONT lf = Face("DejaVu Sans", 12);
             p->Create(nullptr, 0, 0, 0, 0, 0, 0xFFFFFF, lf, 0, nullptr, 0, 0);
             for (const char* c = "Bulle"; *c; ++c)
                 p->GetBlock()->InsertChar(BYTE(*c), TRUE);
             p->GetBlock()->ReflowAll();
             s.Place(p.release());
         }},
        {"scroll",
         [](Sheet& s) {
             auto p = std::make_unique<CParchemin>(0, 0, 1.0, 0, 0, CRect(0, 0, 30 * kMm, 20 * kMm), 0);
             LOGFONT lf = Face("DejaVu Sans", 12);
             p->Create(nullptr, 0, 0, 0, 0, 0, 0xFFFFFF, lf, 0, nullptr, 0, 0);
             s.Place(p.release());
         }},
        {"graphic text", [](Sheet& s) { s.Place(graphictext_test::MakeBlock(Ansi("Été"), 1, 24.0).release()); }},
        {"sphere text",
         [](Sheet& s) {
             auto p = graphictext_test::MakeBlock("Courbe", 1, 18.0);
             p->SetDeformation(kTransfoSpesSphere, nullptr); // as the deformation task does
             p->ApplyDeformation(TRUE);
             s.Place(p.release());
         }},
        {"cylinder text",
         [](Sheet& s) {
             auto p = graphictext_test::MakeBlock("Courbe", 1, 18.0);
             p->SetDeformation(kTransfoSpesCylindre, nullptr);
             p->ApplyDeformation(TRUE);
             s.Place(p.release());
         }},
        {"every deformation",
         [](Sheet& s) {
             for (DWORD code = kTransfoSpesCourbe; code <= kTransfoSpesCercle2; ++code) {
                 auto p = graphictext_test::MakeBlock("Courbe", 1, 18.0);
                 const POINT path[] = {{0, 0},      {100000, -100000}, {200000, -100000}, {300000, 0},
                                       {2, 0},      {kHandleSentinel, kHandleSentinel}};
                 p->SetDeformation(int(code), code == kTransfoSpesCourbe ? path : nullptr);
                 p->ApplyDeformation(TRUE);
                 s.Place(p.release());
             }
             // Paths from handle lists of 0, 2, 3 and 50 points.
             for (int count : {0, 2, 3, 50}) {
                 std::vector<POINT> handles;
                 for (int i = 0; i < count; ++i)
                     handles.push_back(POINT{60000 * i, i % 2 ? -80000 : 0});
                 handles.push_back(POINT{3 * 256 + 1, 0});
                 handles.push_back(POINT{kHandleSentinel, kHandleSentinel});
                 auto p = graphictext_test::MakeBlock("Chemin", 1, 18.0);
                 p->SetDeformation(int(kTransfoSpesCourbe), handles.data());
                 p->ApplyDeformation(TRUE);
                 s.Place(p.release());
             }
         }},
        {"merge field",
         [](Sheet& s) {
             auto* p = new CTTField(1);
             LOGFONT lf = Face("Liberation Sans", 12);
             p->BuildFromString("Nom", &lf, 1.0, CSettings(), 1);
             s.Place(p);
         }},
        {"word art",
         [](Sheet& s) {
             // Styles 8 and 11 hold outlined letters, whose bounds once
             // followed the zoom their stroke was last flattened at (0.5
             // when read, the preview's when built), which the file does
             // not keep. Style 19's relief once painted its faces unshaded
             // once read: their orientation flags are not stored.
             for (int style : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
                 s.Place(wordart_test::MakeStyle(style, Ansi("Œuvre").GetString(), 24.0, {}).release());
         }},
        {"table", [](Sheet& s) { s.Place(table_test::Table(3, 2, 30000, CRect(0, 0, 30 * kMm, 20 * kMm)).release()); }},
        {"one-cell table",
         [](Sheet& s) { s.Place(table_test::Table(1, 1, 0, CRect(0, 0, 20 * kMm, 10 * kMm)).release()); }},
        {"calendar",
         [](Sheet& s) {
             auto p = std::make_unique<CCalende>(5, 2027, 1, 1);
             p->BuildGrid();
             p->InitGrid(CRect(0, 0, 35 * kMm, 30 * kMm), 0, 0x0200FFFF, table_test::TestFont(), 0, 0, 0);
             p->FillCells();
             s.Place(p.release());
         }},
        {"bar codes",
         [](Sheet& s) {
             for (int type : {int(CBarCode::kEan13), int(CBarCode::kCode128)}) {
                 auto* p = new CBarCode;
                 p->Create(CRect(0, 0, 30 * kMm, 20 * kMm), type);
                 s.Place(p);
             }
         }},
        {"picture",
         [](Sheet& s) {
             auto p = std::make_unique<CForeBmp>();
             struct_LEAD_Bitmap photo;
             L_BitmapFromImage(&photo, Photo(60, 40));
             ASSERT_TRUE(p->LoadFromBitmap(0, 0, photo));
             s.Place(p.release());
         }},
        {"clone",
         [](Sheet& s) {
             auto* pSource = new CRectangle;
             BuildRectangleObject(pSource, 0, 0, 20 * kMm, 10 * kMm, 1.0, Styled(RGB(20, 120, 20)), FALSE);
             s.Place(pSource);
             auto* p = new CClone;
             p->SetSource(pSource);
             pSource->AddClone(p);
             s.Place(p);
         }},
        {"page background",
         [](Sheet& s) {
             auto p = std::make_unique<CBackBmp>();
             const QString paper = s.folder + "/fond.png";
             Photo(84, 120).save(paper);
             ASSERT_TRUE(p->LoadBackground(s.pPage->m_pageSize.cx, s.pPage->m_pageSize.cy, CString::FromQString(paper),
                                           1, TRUE));
             s.pPage->m_pBackground = p.release();
             s.pPage->m_bHasBackground = 1;
             s.pPage->m_bShowBackground = 1;
         }},
        {"guides and edit zone",
         [](Sheet& s) {
             s.pPage->AddGuideLine(new CGuideLine(0, 25 * kMm));
             s.pPage->AddGuideLine(new CGuideLine(1, 70 * kMm));
             const CPoint at = s.pPage->GetSheetOrigin();
             auto* pZone = new CPrefEdZone;
             pZone->Set(at.x + 10 * kMm, at.y + 200 * kMm, 50 * kMm, 20 * kMm);
             s.pPage->AddEditZone(pZone);
             s.pPage->DrawEditZones(nullptr, 1.0, 0, 0); // as the view's next paint

         }},
    };
    return kinds;
}

// A one-page document of the kinds named (all when empty), with recent
// colours.
void MakeDocument(CTavixDoc& doc, const QString& folder, const std::vector<std::string>& names = {})
{
    auto* pPage = new CPage;
    pPage->SetName("Page 1");
    doc.InsertPage(-2, pPage);
    doc.SetCurrentPage(pPage, FALSE);
    Sheet sheet{pPage, folder, &doc};
    for (const Kind& kind : Kinds())
        if (names.empty() || std::find(names.begin(), names.end(), kind.name) != names.end())
            kind.add(sheet);
    doc.AddRecentColor(RGB(200, 30, 30));
    doc.AddRecentColor(RGB(30, 200, 30));
}

// Every document file the tests hold and the installed calibration pages.
QStringList DocumentFiles()
{
    QStringList files;
    QDirIterator it(pavo_test::DataFile(".."), {"*.qvs", "*.qvt", "*.QVS", "*.QVT"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    for (const char* page : {"princalp.qvs", "princall.qvs"})
        files << pavo_test::DataFile(QStringLiteral("../../../resources/") + page);
    files.sort();
    return files;
}

TEST_F(RoundTrip, EveryDocumentOfTheTestsInEveryFormat)
{
    QStringList refused;
    for (const QString& path : DocumentFiles()) {
        const std::string name = QDir(pavo_test::DataFile("..")).relativeFilePath(path).toStdString();
        Opened original = Open(path);
        if (!original.doc) {
            refused << QFileInfo(path).fileName();
            continue;
        }
        const bool older = original.generation < 4;
        for (int format : kFormats) {
            Opened fresh = Open(path);
            Check(*fresh.doc, format, name, older || format > 1);
        }
    }
    // A newer format refused with its message, a gzip stream that is no
    // document and two damaged files of the fuzz findings.
    refused.sort();
    EXPECT_EQ(refused.join(' ').toStdString(),
              "child-offset-int-min-x.qvs child-offset-int-min-y.qvs newer-version.qvs sample.qvs");
}

// Made here rather than read: each kind of object alone, then all of them
// on one page, saved in each format.
TEST_F(RoundTrip, EveryKindOfObjectInEveryFormat)
{
    for (const Kind& kind : Kinds())
        for (int format : kFormats) {
            CTavixDoc doc;
            MakeDocument(doc, dir.path(), {kind.name});
            Check(doc, format, kind.name, format > 1);
        }
    for (int format : kFormats) {
        CTavixDoc doc;
        MakeDocument(doc, dir.path());
        Check(doc, format, "every kind", format > 1);
    }
}

} // namespace



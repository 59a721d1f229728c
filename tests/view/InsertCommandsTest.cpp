// The insert commands: pictures from files and their fit to the page grid, tables and speech bubbles by two
// clicks, merge fields and record indexes in the edited text frame, the enabled state of the Insertion and
// mail-merge menus' commands.
#include "view/dialogs/CDlgAskSizeBmp.h"
#include "view/dialogs/CDlgSelectItem.h"
#include "app/CMainFrame.h"
#include "data/CMergeDataSource.h"
#include "graphictext/CTTField.h"
#include "tests/graphictext/BlockFixture.h"
#include "undo/CInsertFieldDynamicTextTask.h"
#include "undo/CInsertFieldTask.h"
#include "pictures/CTvxBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/ZqMenu.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadScan.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinCaret.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "tables/CTableau.h"
#include "pictures/CTvxEmf.h"
#include "pictures/CTvxWmf.h"
#include "pictures/CMetafileObject.h"
#include "drawing/CComplexDraw.h"
#include "text/CNewBlock.h"
#include "tables/CBarCode.h"
#include "view/dialogs/tables/CDlgCodeBarres.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/platform/gdi/MetafileTestUtil.h"
#include "tests/platform/imaging/SaneTestBackend.h"
#include "view/commands/CInsertCommands.h"
#include "view/dialogs/CDlgPictureQuestions.h"
#include "tests/common/TestUtil.h"
#include "tests/text/FrameChain.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "text/CTextRect.h"
#include "view/dialogs/tables/CDlgTableau.h"
#include "view/input/MouseStates.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QTimer>
#include <QDialog>
#include <QApplication>
#include <sqlite3.h>
#include <QtEndian>
#include <QDir>
#include "platform/win/LocalService.h"

#include <cstring>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using view_test::Command;
using view_test::MouseScene;
using view_test::Update;

namespace {

// The scanner items ask SANE for a device: its test backend is the only one here. Set before any test starts SANE.
const bool kInsertTestSane = (scan_test::UseTestBackend(), true);

// A scene whose edited frames leave no caret behind in the window it closes.
struct FieldScene : MouseScene {
    ~FieldScene() { DestroyCaret(); }
};

// A w x h PNG at dpi dots per inch.
CString WritePng(const pavo_test::ScratchDir& dir, const char* name, int w, int h, int dpi)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QString path = dir.file(name);
    image.save(path, "PNG");
    return CString::FromQString(path);
}

std::vector<CForeBmp*> Pictures(MouseScene& s)
{
    std::vector<CForeBmp*> out;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        if (auto* p = dynamic_cast<CForeBmp*>(s.Page()->GetNextChild(&pos)))
            out.push_back(p);
    return out;
}

// A document linked to an SQLite table of three fields, Nom, Ville and Code.
void LinkSource(MouseScene& s, const pavo_test::ScratchDir& dir)
{
    const QString path = dir.file("adresses.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE T (Nom TEXT, Ville TEXT, Code TEXT); INSERT INTO T VALUES ('A', 'B', 'C');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto source = std::make_unique<CMergeDataSource>(CString::FromQString(path), "T", "", 1);
    ASSERT_TRUE(source->Open());
    s.doc.m_pMergeSource = source.release();
    s.doc.m_strMergePath = CString::FromQString(path);
}

// A text frame "ab" at the front of the page, selected; edited when asked.
CTextRect* Frame(MouseScene& s, bool edited)
{
    CTextRect* frame = MakeChain("ab\r", 1, CRect(0, 0, 6000000, 3000000))[0];
    frame->GetBlock()->ReflowAll();
    view_test::Put(s, frame, 2000000, 2000000);
    s.Page()->SelectObject(frame, FALSE);
    if (edited) {
        s.view.SetMouseState(MS_TEXT_EDITING);
        frame->SetEditState(1);
    }
    return frame;
}

// The codes of the merge fields in the frame's text, in order.
std::vector<int> FieldCodes(CTextRect* frame)
{
    CNewBlock& story = *frame->GetBlock();
    const CString all = story.GetText();
    std::vector<int> codes;
    for (int i = 0; i < all.GetLength(); ++i)
        if (all[i] == 15)
            codes.push_back(story.GetCharAttrAt(story.MakeTextPos(unsigned(i))).m_extra);
    return codes;
}

// A right click at the device point; the object's menu answered with
// "Champ de fusion..." and the field of the given row. False when the menu
// did not offer it.
bool ChooseFieldFromMenu(MouseScene& s, CPoint at, int row)
{
    bool offered = false;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        for (const ZqMenu::Item& item : menu.Items())
            offered = offered || item.nID == ID_INSERT_MERGE_FIELD;
        pavo_test::WhenModal([row] {
            qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectItem::IDC_ITEMS))->setCurrentRow(row);
            pavo_test::ClickModal(IDOK);
        });
        return offered ? UINT(ID_INSERT_MERGE_FIELD) : UINT(0);
    });
    // Object menus send their command to the main window, which hands it to the view.
    s.app.m_pMainWnd = &s.view;
    QTest::mouseClick(s.Window(), Qt::RightButton, Qt::NoModifier, QPoint(at.x, at.y));
    s.app.m_pMainWnd = nullptr;
    ZqMenu::SetTrackHook({});
    return offered;
}

// The page grid's cells, side x side.
void SetCell(MouseScene& s, int side) { s.Page()->m_grid.m_size = CSize(side, side); }

} // namespace

TEST(InsertPicture, APngDropsAtTheClickAsOneUndoStep)
{
    MouseScene s;
    pavo_test::ScratchDir dir;
    SetCell(s, 0);
    s.view.InsertPictureFile(WritePng(dir, "a.png", 200, 100, 150), "png", 0);
    EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_PICTURE);
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    const CPoint at(220, 140);
    s.view.OnMouseMove(0, at);
    s.Click(at);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    ASSERT_EQ(Pictures(s).size(), 1u);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    CForeBmp* picture = Pictures(s)[0];
    EXPECT_EQ(picture->m_dib.m_bmpOriginal.Width, 200);
    CRect rc;
    picture->GetRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(3386666, 1693333)); // 200 x 100 pixels at 150 dpi
    EXPECT_EQ(s.Offset(picture), s.view.CanvasPoint(at));
    s.Tasks().Undo();
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
}

TEST(InsertPicture, APictureLargerThanTheGridCellAsksWhetherToFitIt)
{
    struct Case {
        const char* name;
        int answer;     // IDOK "Oui", IDCANCEL "Non"; 0: no question
        bool reduce;    // the box "Réduction automatique de la résolution"
        int w, h;       // the picture's pixels
        CSize pixels;   // what is placed
        int dpi;        // its effective resolution
    };
    // 3000 x 2000 at 300 dpi on a 50 mm cell: 590 pixels a side.
    const Case cases[] = {
        {"yes", IDOK, false, 3000, 2000, {590, 590}, 299},
        {"yes and reduce", IDOK, true, 3000, 2000, {295, 295}, 149},
        {"no and reduce", IDCANCEL, true, 3000, 2000, {1500, 1000}, 150},
        {"no", IDCANCEL, false, 3000, 2000, {3000, 2000}, 300},
        {"small enough: no question", 0, true, 500, 400, {500, 400}, 300},
    };
    pavo_test::ScratchDir dir;
    const CString big = WritePng(dir, "big.png", 3000, 2000, 300);
    const CString small = WritePng(dir, "small.png", 500, 400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseScene s;
        SetCell(s, 5000000);
        bool asked = false;
        QString question;
        if (c.answer)
            pavo_test::WhenModal([&] {
                asked = true;
                question = qobject_cast<QLabel*>(pavo_test::ModalControl(CDlgAskSizeBmp::IDC_QUESTION))->text();
                auto* box = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgAskSizeBmp::IDC_REDUCE));
                EXPECT_TRUE(box->isChecked()) << "the box starts ticked";
                if (box->isChecked() != c.reduce)
                    box->click();
                pavo_test::ClickModal(c.answer);
            });
        s.view.InsertPictureFile(c.answer ? big : small, "PNG", 0);
        EXPECT_EQ(asked, c.answer != 0);
        if (asked) {
            EXPECT_EQ(question, QString::fromUtf8("Ajuster la taille de l'image à la grille ?"));
        }
        ASSERT_EQ(s.view.GetMouseState(), MS_PLACE_PICTURE);
        auto* picture = dynamic_cast<CForeBmp*>(s.view.GetPlacingObject());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(CSize(picture->m_dib.m_bmpOriginal.Width, picture->m_dib.m_bmpOriginal.Height), c.pixels);
        EXPECT_NEAR(picture->ComputeDPI(FALSE), c.dpi, 1);
        if (c.answer == IDOK) {
            CRect rc;
            picture->GetRect(&rc);
            EXPECT_NEAR(rc.Width(), 5000000, 10000) << "the picture fills the cell";
        }
    }
}

TEST(InsertPicture, AFileThatCannotBeReadSays300AndPlacesNothing)
{
    pavo_test::ScratchDir dir;
    QFile damaged(dir.file("damaged.png"));
    damaged.open(QIODevice::WriteOnly);
    damaged.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'));
    damaged.close();
    for (const CString& path : {CString::FromQString(dir.file("damaged.png")), CString::FromQString(dir.file("none.jpg"))}) {
        SCOPED_TRACE(path.GetString());
        MouseScene s;
        CMessageBoxScript boxes({IDOK});
        s.view.InsertPictureFile(path, path.Right(3), 0);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Import : Format de fichier non reconnu !"));
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
    }
}

// A metafile kept whole is one clip-art object placed at the click; converted, its drawing becomes page objects at
// the click; either is one undo step. A damaged file says 300 and places nothing; Cancel does nothing.
TEST(InsertPicture, AMetafileIsPlacedWholeOrConvertedAtTheClick)
{
    metafile_test::Wmf wmf;
    wmf.objects = 1;
    wmf.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
    metafile_test::Emf emf;
    emf.handles = 2;
    emf.Rec(39, {1, 0, 0xFF, 0}).Rec(37, {1}).Rec(43, {0, 0, 100, 100});
    pavo_test::ScratchDir dir;
    auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        QFile f(dir.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return CString::FromQString(dir.file(name));
    };
    const CString plan = write("plan.wmf", wmf.Placeable(0, 0, 1000, 1000, 1000));
    const CString logo = write("logo.EMF", emf.Bytes(0, 0, 1000, 1000));
    const CString damaged = write("damaged.wmf", std::vector<unsigned char>(10, 1));
    struct Case {
        const char* name;
        CString path;
        int answer;   // IDOK or IDCANCEL in dialog 1602
        bool convert; // "&Transformer en objet Pavonel"
        int state;    // the placement started
        bool placed;  // an object on the page after the click
        bool clipart; // that object is the metafile itself
    };
    const Case cases[] = {
        {"wmf whole", plan, IDOK, false, MS_PLACE_WMF, true, true},
        {"wmf converted", plan, IDOK, true, MS_PLACE_WMF_CONVERTED, true, false},
        {"emf whole", logo, IDOK, false, MS_PLACE_EMF, true, true},
        {"cancelled", plan, IDCANCEL, false, MS_IDLE, false, false},
        {"damaged", damaged, IDOK, false, MS_IDLE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseScene s;
        CMessageBoxScript boxes({IDOK, IDOK});
        bool asked = false;
        pavo_test::WhenModal([&] {
            asked = pavo_test::ModalControl(CDlgEmf::IDC_CONVERT) != nullptr;
            auto* box = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgEmf::IDC_CONVERT));
            if (box && box->isChecked() != c.convert)
                box->click();
            pavo_test::ClickModal(c.answer);
        });
        s.view.InsertPictureFile(c.path, c.path.Right(3), 0);
        EXPECT_TRUE(asked);
        ASSERT_EQ(s.view.GetMouseState(), c.state);
        if (c.state == MS_IDLE) {
            EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
            EXPECT_EQ(boxes.Count() > 0, c.answer == IDOK) << "a damaged file is said, a cancel is not";
            if (boxes.Count() > 0) {
                EXPECT_EQ(boxes.Boxes().back().text, CString::FromUtf8("Import : Format de fichier non reconnu !"));
            }
            continue;
        }
        const CPoint at(240, 160);
        s.view.OnMouseMove(0, at);
        s.Click(at);
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        ASSERT_EQ(s.Page()->GetChildCount(), 1);
        POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
        CDraw* made = s.Page()->GetNextChild(&pos);
        EXPECT_EQ(made->IsWmf() || dynamic_cast<CTvxEmf*>(made) != nullptr, c.clipart);
        EXPECT_EQ(s.Tasks().GetCount(), 1);
        s.Tasks().Undo();
        EXPECT_EQ(s.Page()->GetChildCount(), 0);
    }
}

// The open file dialog picks path when it comes up; the metafile question that follows keeps the drawing whole.
void PickClipartWhenAsked(const QString& path)
{
    pavo_test::WhenModal([path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            PickClipartWhenAsked(path);
            return;
        }
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
        pavo_test::WhenModal([] { pavo_test::ClickModal(IDOK); });
    });
}

CMetafileObject* PlacedClipart(MouseScene& s)
{
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        if (auto* clip = dynamic_cast<CMetafileObject*>(s.Page()->GetNextChild(&pos)))
            return clip;
    return nullptr;
}

// Clip art inserted whole through Insertion > Image... keeps its drawing's shapes as its outline: a text frame
// beside a triangle wraps along the slanted side, not along the rectangle. An enhanced metafile's drop imports its
// shapes too, inside the object's rectangle.
TEST(InsertPicture, ClipArtKeepsItsShapesAndTextWrapsAlongThem)
{
    pavo_test::ScratchDir dir;
    auto write = [&](const char* name, const std::vector<unsigned char>& bytes) {
        QFile f(dir.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return dir.file(name);
    };
    // A right triangle: full width at the top, a point at the bottom left.
    metafile_test::Wmf wmf;
    wmf.Rec(0x020B, {0, 0}).Rec(0x020C, {1000, 1000}).Rec(0x0324, {3, 0, 0, 1000, 0, 0, 1000});
    const QString triangle = write("triangle.wmf", wmf.Placeable(0, 0, 1000, 1000, 1000));

    MouseScene s;
    // Enough text to run down the whole drawing beside it, in the frame's small default size.
    CString text;
    for (int i = 0; i < 16; ++i)
        text += "Les cartes de visite, les \xE9tiquettes et les pochettes de disques se composent ligne apr\xE8s "
                "ligne le long du dessin plac\xE9 \xE0 gauche. ";
    auto* frame = new CTextRect;
    frame->SetRect(CRect(0, 0, 6500000, 8000000));
    frame->SetText(text);
    view_test::Put(s, frame, 0, 0);
    frame->GetBlock()->ReflowAll();

    PickClipartWhenAsked(triangle);
    Command(s, ID_INSERT_PICTURE);
    ASSERT_EQ(s.view.GetMouseState(), MS_PLACE_WMF);
    const CPoint at = s.Device(s.P(0, 0));
    s.view.OnMouseMove(0, at);
    s.Click(at);
    CMetafileObject* clip = PlacedClipart(s);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->GetOutline(), nullptr);
    ASSERT_GT(clip->GetOutline()->GetChildCount(), 0) << "the drop imports the drawing's shapes";
    CRect box, shapes;
    clip->GetRect(&box);
    clip->GetOutline()->GetRect(&shapes);
    EXPECT_NEAR(shapes.left, box.left, 20000);
    EXPECT_NEAR(shapes.right, box.right, 20000);
    EXPECT_NEAR(shapes.bottom, box.bottom, 20000);

    // "Habillage": the text keeps to the right of the clip art.
    TextWrap old;
    clip->ExchangeTextWrap(&old, TextWrap{2, 0, 0});
    clip->ReflowWrappedTexts();
    const CPoint clipAt = s.Offset(clip), frameAt = s.Offset(frame);
    const int edge = clipAt.x + box.right - frameAt.x; // the rectangle's right edge, in the frame
    const CBlock& lines = *frame->GetBlock()->m_frames[0];
    int crossing = 0, inside = 0;
    for (unsigned i = 0; i < lines.m_lineCount; ++i) {
        const CTextLine& line = *lines.m_lines[i];
        const int top = frameAt.y + line.m_bottom - line.m_height - clipAt.y - box.top;
        if (line.m_cellCount == 0 || top < 0 || frameAt.y + line.m_bottom - clipAt.y > box.bottom)
            continue;
        ++crossing;
        const int start = line.m_cells[0].m_x;
        // Never over the triangle: its right side at the line's top is box.Width() - top.
        EXPECT_GE(start + 50000, clipAt.x - frameAt.x + box.Width() - top) << "line " << i;
        if (start < edge - 1000000)
            ++inside;
    }
    EXPECT_GE(crossing, 4);
    EXPECT_GE(inside, 2) << "lines start along the slanted side, left of the rectangle's edge";

    // The enhanced metafile's drop: its path's figure inside the object's rectangle.
    metafile_test::Emf emf;
    emf.Rec(59, {}).Rec(43, {0, 0, 100, 50}).Rec(60, {}).Rec(64, {0, 0, 1, 1});
    const QString logo = write("logo.emf", emf.Bytes(0, 0, 2646, 1323));
    MouseScene e;
    PickClipartWhenAsked(logo);
    Command(e, ID_INSERT_PICTURE);
    ASSERT_EQ(e.view.GetMouseState(), MS_PLACE_EMF);
    e.Click(e.Device(e.P(1000000, 1000000)));
    CMetafileObject* emfClip = PlacedClipart(e);
    ASSERT_NE(emfClip, nullptr);
    ASSERT_NE(emfClip->GetOutline(), nullptr);
    EXPECT_GT(emfClip->GetOutline()->GetChildCount(), 0);
    emfClip->GetRect(&box);
    emfClip->GetOutline()->GetRect(&shapes);
    CRect grown = box;
    grown.InflateRect(50000, 50000);
    EXPECT_TRUE(grown.PtInRect(shapes.TopLeft()) && grown.PtInRect(CPoint(shapes.right - 1, shapes.bottom - 1)))
        << shapes.left << "," << shapes.top << "," << shapes.right << "," << shapes.bottom;
}

// A picture browser that listens under the companion's name on its own thread: the one message it gets.
class FakeBrowser {
public:
    explicit FakeBrowser(const QString& socketPath)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::memcpy(addr.sun_path, path.constData(), std::min(size_t(path.size()), sizeof addr.sun_path - 1));
        ::unlink(path.constData());
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_fd, 1) == 0;
        if (m_ok)
            m_thread = std::thread([this] { Serve(); });
    }
    ~FakeBrowser()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    bool Ok() const { return m_ok; }
    // "topic:text" once the message came.
    QString Received()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    void Serve()
    {
        const int client = ::accept(m_fd, nullptr, nullptr);
        if (client < 0)
            return;
        QByteArray bytes;
        char buffer[512];
        for (;;) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, int(n));
            if (bytes.size() >= 6 && bytes.size() >= 4 + int(qFromBigEndian<quint32>(bytes.constData())))
                break;
        }
        if (bytes.size() >= 6) {
            const int topicLength = qFromBigEndian<quint16>(bytes.constData() + 4);
            m_received = QString::fromUtf8(bytes.mid(6, topicLength)) + u':' + QString::fromUtf8(bytes.mid(6 + topicLength));
        }
        const char taken = 1;
        (void)::write(client, &taken, 1);
        ::close(client);
    }

    int m_fd = -1;
    bool m_ok = false;
    std::thread m_thread;
    QString m_received;
};

// The three collection buttons: a running browser is asked over the program's channel and nothing is started; else
// the browser installed beside the program is started on the collection in the interface language; without one the
// user is told which program is missing.
TEST(InsertCommands, PictureCollectionsAskTheBrowserOrStartItOrSayItIsMissing)
{
    pavo_test::ScratchDir dir;
    // The channel's sockets in a folder of this test's own.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(dir.file("run"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.file("run")));
    struct Restore {
        QByteArray value;
        ~Restore() { value.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", value); }
    } restore{runtime};

    MouseScene s;
    QDir().mkpath(dir.file("bin"));
    s.app.m_content.Init(CString::FromQString(dir.file("bin/pavonel")));
    s.app.m_version.m_languageIndex = 1;
    const struct {
        UINT id;
        const char* prompt;
    } buttons[] = {
        {ID_PICTURE_COLLECTION_CLIPART, "Permet de sélectionner et d'insérer un clipart de la collection Pavonel"},
        {ID_PICTURE_COLLECTION_PHOTO, "Permet de sélectionner et d'insérer une photo de la collection Pavonel"},
        {ID_PICTURE_COLLECTION_DRAWING, "Permet de sélectionner et d'insérer une illustration de la collection Pavonel"},
    };
    for (const auto& b : buttons) {
        EXPECT_TRUE(s.view.OnCmdMsg(b.id, CN_COMMAND_PROBE, 0)) << b.id;
        EXPECT_TRUE(Update(s, b.id).m_bEnabled) << b.id;
        CString text;
        text.LoadString(b.id);
        EXPECT_EQ(text.ToQString().section(u'\n', 0, 0), QString::fromUtf8(b.prompt)) << b.id;
    }

    const QString browser = dir.file("bin/pavoshow");
    {
        CMessageBoxScript boxes({IDOK});
        Command(s, ID_PICTURE_COLLECTION_CLIPART);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text.ToQString(), "Impossible de lancer le programme\n" + browser + ".");
    }

    const QString arguments = dir.file("arguments.txt");
    {
        QFile script(browser);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho \"$@\" > '" + arguments + "'\n").toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    {
        CMessageBoxScript boxes({IDOK});
        Command(s, ID_PICTURE_COLLECTION_PHOTO);
        EXPECT_EQ(boxes.Count(), 0);
        QFile got(arguments);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << "the browser was started";
        EXPECT_EQ(QString::fromUtf8(got.readAll()).trimmed(), "/P /L:FR");
        got.remove();
    }
    {
        FakeBrowser running(CLocalService::SocketPath("Vistarium"));
        ASSERT_TRUE(running.Ok());
        CMessageBoxScript boxes({IDOK});
        Command(s, ID_PICTURE_COLLECTION_DRAWING);
        EXPECT_EQ(running.Received(), "VistariumSwitch:I");
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_FALSE(QFile::exists(arguments)) << "a running browser is not started again";
    }
}

TEST(InsertPicture, FourFilesChosenTogetherAreOnePlacementAndFourPictures)
{
    MouseScene s;
    pavo_test::ScratchDir dir;
    SetCell(s, 0);
    for (const char* name : {"1.png", "2.png", "3.png", "4.png"})
        s.app.m_chosenPictureFiles.Add(WritePng(dir, name, 60, 40, 150));
    s.view.BeginPlacement(MS_PLACE_PICTURE_FILES);
    s.Click(CPoint(100, 100));
    EXPECT_EQ(Pictures(s).size(), 4u);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
}

TEST(InsertCommands, TableAndSpeechBubbleStartTheirTwoClickInsertions)
{
    MouseScene s;
    pavo_test::WhenModal([] {
        pavo_test::TypeAndLeave(CDlgTableau::IDC_ROWS, "3");
        pavo_test::TypeAndLeave(CDlgTableau::IDC_COLUMNS, "4");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_INSERT_TABLE);
    EXPECT_EQ(s.view.GetMouseState(), MS_TABLE_INSERT_WAITING);
    EXPECT_EQ(s.app.m_defaults.m_nbRows, 3);
    EXPECT_EQ(s.app.m_defaults.m_nbCols, 4);
    s.Drag(CPoint(100, 80), {CPoint(200, 150), CPoint(300, 220)});
    ASSERT_EQ(s.Page()->GetChildCount(), 1);
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    auto* table = dynamic_cast<CTableau*>(s.Page()->GetNextChild(&pos));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetChildCount(), 12);

    pavo_test::WhenModal([] { pavo_test::ClickModal(IDCANCEL); });
    Command(s, ID_INSERT_TABLE);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE) << "a cancelled dialog starts nothing";

    Command(s, ID_INSERT_SPEECH_BUBBLE);
    EXPECT_EQ(s.view.GetMouseState(), MS_BUBBLE_INSERT_WAITING);
}

TEST(InsertCommands, MergeFieldsAndRecordIndexesGoIntoTheEditedFrame)
{
    FieldScene s;
    pavo_test::ScratchDir dir;
    LinkSource(s, dir);
    CTextRect* frame = Frame(s, true);
    const int references = s.doc.m_nMergeFields;
    pavo_test::WhenModal([] {
        auto* list = qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectItem::IDC_ITEMS));
        ASSERT_EQ(list->count(), 3) << "the source's fields only";
        list->setCurrentRow(2);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_INSERT_MERGE_FIELD);
    Command(s, ID_INSERT_RECORD_INDEX);
    Command(s, ID_INSERT_RECORD_INDEX_2);
    EXPECT_EQ(FieldCodes(frame), (std::vector<int>{22, 0, 1})) << "Code is the third field: 20 + 2";
    EXPECT_EQ(s.doc.m_nMergeFields, references + 3);
    EXPECT_EQ(s.Tasks().GetCount(), 3);

    pavo_test::WhenModal([] { pavo_test::ClickModal(IDCANCEL); });
    Command(s, ID_INSERT_MERGE_FIELD);
    EXPECT_EQ(s.Tasks().GetCount(), 3) << "a cancelled choice inserts nothing";
}

// In graphic text the chosen field becomes a field block at the insertion point, undoable; a field takes no field.
TEST(InsertCommands, AMergeFieldGoesIntoGraphicTextAtTheCaret)
{
    FieldScene s;
    pavo_test::ScratchDir dir;
    LinkSource(s, dir);
    CTTBlock* block = graphictext_test::MakeBlock("ab", 1, 24.0).release();
    view_test::Put(s, block, 2000000, 2000000);
    s.Page()->SelectObject(block, FALSE);
    block->GetPositionAt(1, TRUE);
    pavo_test::WhenModal([] {
        auto* list = qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectItem::IDC_ITEMS));
        list->setCurrentRow(1);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_INSERT_MERGE_FIELD);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    auto* field = dynamic_cast<CTTField*>(block->GetChildAtPos(block->GetPositionAt(1)));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->m_nFieldIndex, 1);
    CString value;
    field->GetText(value, 1);
    EXPECT_EQ(value, "<<Ville>>") << "the display value of the second field";
    s.Tasks().Undo();
    EXPECT_EQ(block->GetCodeAt(block->GetPositionAt(1)), 'b');
}

// "Associer à un champ de la base de données" from a barcode's or a picture's
// own menu makes the whole object show the chosen field; undo gives back what
// it showed, redo the field again.
TEST(InsertCommands, ABarcodeOrAPictureTakesTheFieldChosenFromItsMenu)
{
    struct Case {
        const char* what;
        CDraw* (*make)();
    } cases[] = {
        {"barcode",
         [] {
             auto* code = new CBarCode;
             code->Create(CRect(0, 0, 4000000, 2000000), CBarCode::kCode128);
             code->SetValue("X1", CBarCode::kCode128);
             return static_cast<CDraw*>(code);
         }},
        {"picture",
         [] {
             auto* picture = new CTvxBmp;
             QImage image(40, 20, QImage::Format_RGB32);
             image.fill(qRgb(200, 40, 40));
             L_BitmapFromImage(&picture->m_dib.m_bmpOriginal, image);
             picture->m_dib.ApplyEffects();
             picture->SetFrameRect(CRect(0, 0, 4000000, 2000000));
             return static_cast<CDraw*>(picture);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldScene s;
        pavo_test::ScratchDir dir;
        LinkSource(s, dir);
        s.doc.m_pMergeSource->ShowValues(); // the record's values, not the field names
        CDraw* object = view_test::Put(s, c.make(), 2000000, 2000000);
        const CString before = object->GetInternalName();
        EXPECT_TRUE(ChooseFieldFromMenu(s, s.Device(s.Offset(object) + CPoint(2000000, 1000000)), 1));
        ASSERT_EQ(s.Tasks().GetCount(), 1);
        EXPECT_EQ(object->GetInternalName(), FieldReferenceName(1)) << "the second field, Ville";
        if (auto* code = dynamic_cast<CBarCode*>(object)) {
            EXPECT_EQ(code->GetText(), CString("B")) << "the record's value";
        }
        s.Tasks().Undo();
        EXPECT_EQ(object->GetInternalName(), before);
        if (auto* code = dynamic_cast<CBarCode*>(object)) {
            EXPECT_EQ(code->GetText(), CString("X1"));
        }
        s.Tasks().Redo();
        EXPECT_EQ(object->GetInternalName(), FieldReferenceName(1));
    }
}

// The same from an edited frame's own menu: the field goes in at the caret,
// undo takes it out, redo puts it back.
TEST(InsertCommands, AFrameTakesTheFieldChosenFromItsMenu)
{
    FieldScene s;
    pavo_test::ScratchDir dir;
    LinkSource(s, dir);
    s.app.m_mode = EditMode::TextBlock;
    CTextRect* frame = Frame(s, true);
    ASSERT_TRUE(ChooseFieldFromMenu(s, s.Device(s.Offset(frame) + CPoint(3000000, 1500000)), 1));
    EXPECT_EQ(FieldCodes(frame), std::vector<int>{21}) << "Ville: 20 + 1";
    s.Tasks().Undo();
    EXPECT_TRUE(FieldCodes(frame).empty());
    s.Tasks().Redo();
    EXPECT_EQ(FieldCodes(frame), std::vector<int>{21});
}

// A barcode filled from a field: the field, then its type; "µ@<<n>>" names the field and, once placed, the document
// counts one more merge reference. Cancelling either dialog places nothing.
TEST(InsertCommands, ABarcodeFromAFieldNamesItsField)
{
    FieldScene s;
    pavo_test::ScratchDir dir;
    LinkSource(s, dir);
    const int references = s.doc.m_nMergeFields;
    pavo_test::WhenModal([] {
        qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectItem::IDC_ITEMS))->setCurrentRow(2);
        pavo_test::ClickModal(IDOK);
        pavo_test::WhenModal([] {
            qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgCodeBarres::IDC_CODE128))->click();
            pavo_test::ClickModal(IDOK);
        });
    });
    Command(s, ID_INSERT_MERGE_BARCODE);
    ASSERT_EQ(s.view.GetMouseState(), MS_PLACE_BARCODE);
    auto* code = dynamic_cast<CBarCode*>(s.view.GetPlacingObject());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->GetInternalName(), CString("\xB5@<<2>>"));
    EXPECT_EQ(code->GetType(), CBarCode::kCode128);
    CRect rc;
    code->GetRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(3000000, 2000000));
    s.view.OnMouseMove(0, CPoint(200, 150));
    s.Click(CPoint(200, 150));
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(s.doc.m_nMergeFields, references + 1);

    for (int cancelled : {0, 1}) {
        pavo_test::WhenModal([cancelled] {
            if (cancelled == 0) {
                pavo_test::ClickModal(IDCANCEL);
                return;
            }
            pavo_test::ClickModal(IDOK);
            pavo_test::WhenModal([] { pavo_test::ClickModal(IDCANCEL); });
        });
        Command(s, ID_INSERT_MERGE_BARCODE);
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE) << cancelled;
        EXPECT_EQ(s.doc.m_nMergeFields, references + 1);
    }
}

// A picture filled from a field: the placeholder follows the pointer named "µSXY" with its sizes in three digits
// each and the field.
TEST(InsertCommands, APictureFromAFieldNamesItsSizeAndField)
{
    FieldScene s;
    pavo_test::ScratchDir dir;
    LinkSource(s, dir);
    SetCell(s, 0);
    const int references = s.doc.m_nMergeFields;
    pavo_test::WhenModal([] {
        qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectItem::IDC_ITEMS))->setCurrentRow(2);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_INSERT_MERGE_PICTURE);
    ASSERT_EQ(s.view.GetMouseState(), MS_PLACE_PICTURE);
    auto* picture = dynamic_cast<CForeBmp*>(s.view.GetPlacingObject());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetInternalName(), CString("\xB5SXY400300@<<2>>"));
    s.view.OnMouseMove(0, CPoint(200, 150));
    s.Click(CPoint(200, 150));
    ASSERT_EQ(Pictures(s).size(), 1u);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(s.doc.m_nMergeFields, references + 1);

    // The reader takes three characters a size: sizes outside 1-999 are brought into them, proportions kept.
    const struct {
        int w, h;
        const char* name;
    } sizes[] = {{400, 300, "\xB5SXY400300@<<2>>"}, {45, 7, "\xB5SXY045007@<<2>>"},
                 {3000, 2000, "\xB5SXY999666@<<2>>"}, {5000, 4, "\xB5SXY999001@<<2>>"},
                 {0, 0, "\xB5SXY001001@<<2>>"}};
    for (const auto& c : sizes)
        EXPECT_EQ(CInsertCommands::MergePictureName(c.w, c.h, 2), CString(c.name)) << c.w << " x " << c.h;
}

// Every insert command of the Insertion and mail-merge menus, enabled exactly when what it makes exists here and
// its own rule holds.
TEST(InsertCommands, TheMenusEnableWhatCanBeMade)
{
    std::set<UINT> inMenus;
    std::function<void(const std::vector<MENUDEF>&)> collect = [&](const std::vector<MENUDEF>& items) {
        for (const MENUDEF& item : items) {
            if (item.nID)
                inMenus.insert(item.nID);
            collect(item.items);
        }
    };
    for (const MENUDEF& menu : CMainFrame::DocumentMenuTable())
        if (QString::fromUtf8(menu.text) == "&Insertion" || QString::fromUtf8(menu.text) == "P&ublipostage")
            collect(menu.items);

    enum Scene { NoSource, EditedFrame, FrameNotEdited, Shape };
    const std::set<UINT> always = {ID_INSERT_PICTURE,       ID_INSERT_OLE_OBJECT,   ID_INSERT_TABLE, ID_INSERT_TREE,
                                   ID_INSERT_FILE_LIST,     ID_INSERT_AUDIO_LIST_ID3,
                                   ID_INSERT_SPEECH_BUBBLE, ID_TWAIN_SELECT_SOURCE, ID_TWAIN_ACQUIRE,
                                   ID_INSERT_BARCODE,       ID_INSERT_AUDIO_LIST_CDDB, ID_ADDRESS_BOOK,
                                   ID_INSERT_CALENDAR,      ID_INSERT_DATABASE_TABLE, ID_DATABASE_MANAGER};
    const std::set<UINT> fields = {ID_INSERT_MERGE_FIELD, ID_INSERT_RECORD_INDEX};
    const std::set<UINT> fromSource = {ID_INSERT_MERGE_BARCODE, ID_INSERT_MERGE_PICTURE};
    for (const std::set<UINT>* group : {&always, &fields, &fromSource})
        for (UINT id : *group)
            EXPECT_TRUE(inMenus.count(id)) << id << " is in no menu";

    for (Scene scene : {NoSource, EditedFrame, FrameNotEdited, Shape}) {
        SCOPED_TRACE(int(scene));
        FieldScene s;
        pavo_test::ScratchDir dir;
        if (scene != NoSource)
            LinkSource(s, dir);
        if (scene == Shape)
            s.Page()->SelectObject(view_test::AddRect(s, s.P(1000000, 1000000).x, s.P(1000000, 1000000).y), FALSE);
        else
            Frame(s, scene != FrameNotEdited);
        auto enabled = [&](UINT id) {
            CCmdUI ui(id);
            ui.DoUpdate(&s.view, TRUE);
            return bool(ui.m_bEnabled);
        };
        for (UINT id : always)
            EXPECT_TRUE(enabled(id)) << id;
        for (UINT id : fromSource)
            EXPECT_EQ(enabled(id), scene != NoSource) << id;
        for (UINT id : {ID_INSERT_MERGE_FIELD, ID_INSERT_RECORD_INDEX, ID_INSERT_RECORD_INDEX_2})
            EXPECT_EQ(enabled(id), scene == EditedFrame) << id;
    }
}

// The vodevise manager is the companion program beside this one, started
// without arguments; a missing one is reported with the path that was tried.
TEST(InsertCommands, TheVodeviseManagerStartsTheCompanionOrSaysItCannot)
{
    MouseScene s;
    pavo_test::ScratchDir dir;
    const CString savedFolder = s.app.m_content.m_programFolder;
    s.app.m_content.m_programFolder = CString::FromQString(dir.path() + "/");
    const QString started = dir.file("started");
    {
        QFile companion(dir.file("pavobase"));
        ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
        companion.write(("#!/bin/sh\necho \"$#\" > '" + started + "'\n").toUtf8());
        companion.close();
        companion.setPermissions(companion.permissions() | QFileDevice::ExeOwner);
    }
    {
        CMessageBoxScript boxes({IDOK});
        Command(s, ID_DATABASE_MANAGER);
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Boxes()[0].text.GetString() : "");
        for (int i = 0; i < 100 && !QFile::exists(started); ++i)
            QTest::qWait(20);
        QFile answer(started);
        ASSERT_TRUE(answer.open(QIODevice::ReadOnly)) << "the companion beside the program was not started";
        EXPECT_EQ(answer.readAll().trimmed(), "0");
    }
    QFile::remove(dir.file("pavobase"));
    {
        CMessageBoxScript boxes({IDOK});
        Command(s, ID_DATABASE_MANAGER);
        ASSERT_EQ(boxes.Count(), 1);
        const CString text = boxes.Boxes()[0].text;
        EXPECT_TRUE(text.Find("Impossible de lancer le programme") == 0) << text.GetString();
        EXPECT_GE(text.Find(CString::FromQString(dir.file("pavobase"))), 0) << text.GetString();
    }
    s.app.m_content.m_programFolder = savedFolder;
}

// The scanner: the user's Cancel in the scan dialog places nothing and
// reports nothing; a scan that fails says so (message 301).
TEST(ScanCommand, CancelIsQuietAndAFailureSaysSo)
{
    MouseScene s;
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                ok ? dialog->accept() : dialog->reject();
        });
    };
    L_SetSelectedScanSource("test:0");
    {
        CMessageBoxScript boxes;
        answer(false);
        Command(s, ID_TWAIN_ACQUIRE);
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(s.view.m_pPlacingObject, nullptr);
    }
    L_SetSelectedScanSource("test:absent");
    {
        CMessageBoxScript boxes({IDOK});
        answer(true);
        Command(s, ID_TWAIN_ACQUIRE);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text.ToQString(), QString::fromUtf8("Import : Problème lors de l'acquisition TWAIN."));
        EXPECT_EQ(s.view.m_pPlacingObject, nullptr);
    }
    L_SetSelectedScanSource({});
}

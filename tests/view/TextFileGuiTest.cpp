// A new user's text, from the keyboard to the file and back: a letter key
// makes a frame, two lines are typed with the view's key events, one word
// is made bold, the document is saved with File Save, closed and opened
// again; the story, the view's picture and a 150-dpi rendering of the page
// must come back. With PAVO_E2E_SHOT set to a folder the pictures before
// and after are written there (run under xvfb-run to look at them).
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "tests/view/MouseScene.h"
#include "tests/view/WindowMouse.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using view_test::MouseScene;

void Key(MouseScene& s, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(s.Window(), key, modifiers);
}

CTextRect* OnlyFrame(CPage& page)
{
    POSITION pos = nullptr;
    page.GetFirstChildPosition(&pos);
    return pos ? AsTextFrame(page.GetNextChild(&pos)) : nullptr;
}

// The page's picture as the file renderer makes it.
QImage Render(CPage& page, int dpi)
{
    const CSize size = page.GetPageSize();
    struct_LEAD_Bitmap bitmap;
    page.RenderToBitmap(&bitmap, int(std::lround(size.cx * double(dpi) / 2540000)),
                        int(std::lround(size.cy * double(dpi) / 2540000)), 1, 1, 1, 1, dpi);
    QImage image = bitmap.image.convertToFormat(QImage::Format_ARGB32);
    L_FreeBitmap(&bitmap);
    return image;
}

// The grey of a pixel seen on white paper.
int OnWhite(QRgb p) { return (qAlpha(p) * qGray(p) + (255 - qAlpha(p)) * 255) / 255; }

// Mean darkness (0 white or transparent, 255 black) of a rectangle.
double Ink(const QImage& image, const QRect& rc)
{
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, rc.top()); y <= std::min(image.height() - 1, rc.bottom()); ++y)
        for (int x = std::max(0, rc.left()); x <= std::min(image.width() - 1, rc.right()); ++x, ++n) {
            sum += 255 - OnWhite(image.pixel(x, y));
        }
    return n ? sum / n : 0;
}

// Pixels whose greys on white differ by more than a few levels.
int Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(OnWhite(a.pixel(x, y)) - OnWhite(b.pixel(x, y))) > 8)
                ++n;
    return n;
}

struct StoryShape {
    CString text;
    std::vector<std::vector<std::pair<unsigned, int>>> runs; // per paragraph: start, weight
    bool operator==(const StoryShape&) const = default;
};

StoryShape ShapeOf(const CNewBlock& story)
{
    StoryShape shape{story.GetText(), {}};
    for (unsigned p = 0; p < story.m_paragraphCount; ++p) {
        const CParagraph& par = *story.m_paragraphs[p];
        shape.runs.emplace_back();
        for (unsigned k = 0; k < par.m_runCount; ++k)
            shape.runs.back().emplace_back(par.m_runStarts[k], int(par.m_runs[k].m_logFont.lfWeight));
    }
    return shape;
}

void KeepShot(const QImage& image, const char* name)
{
    if (const char* dir = std::getenv("PAVO_E2E_SHOT"))
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

} // namespace

TEST(TextFileGui, TypedTextIsSavedReopenedAndRendered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("texte.qvs");
    StoryShape typed;
    QImage before, renderedBefore;
    {
        MouseScene s;
        s.app.EnumerateFonts();
        s.app.m_defaults.m_font = s.app.FindFont("DejaVu Sans", 0);
        ASSERT_GE(s.app.m_defaults.m_font, 0);
        s.app.m_defaults.m_textColor = RGB(0, 0, 0);
        const QImage paper = s.Repainted();
        {
            CMessageBoxScript boxes{IDYES};
            QTest::sendKeyEvent(QTest::Press, s.Window(), Qt::Key_E, QString::fromUtf8("É"), Qt::ShiftModifier);
            QTest::sendKeyEvent(QTest::Release, s.Window(), Qt::Key_E, QString::fromUtf8("É"), Qt::ShiftModifier);
            ASSERT_EQ(boxes.Count(), 1) << "64250 asked";
        }
        CTextRect* frame = OnlyFrame(*s.Page());
        ASSERT_NE(frame, nullptr);
        // The text in DejaVu Sans, Western: the font the user would pick
        // on the text bar.
        CNewBlock& story = *frame->GetBlock();
        for (CCharAttr* attr : {&story.m_typingCharAttr, &story.m_paragraphs[0]->m_runs[0]}) {
            std::strcpy(attr->m_logFont.lfFaceName, "DejaVu Sans");
            attr->m_logFont.lfCharSet = 0;
        }
        view_test::TypeKeys(s, QString::fromUtf8("té à Noël €"));
        Key(s, Qt::Key_Return);
        view_test::TypeKeys(s, QString::fromUtf8("deuxième ligne"));
        // "Noël" picked with the keys, made bold.
        Key(s, Qt::Key_Up);
        Key(s, Qt::Key_Home);
        Key(s, Qt::Key_Right, Qt::NoModifier, 6);
        Key(s, Qt::Key_Right, Qt::ShiftModifier, 4);
        frame->SetBold(TRUE);
        frame->GetBlock()->MeasureAndReflowAll();
        Key(s, Qt::Key_End);
        CString text;
        frame->GetText(text, 1);
        EXPECT_STREQ(text, "\xC9t\xE9 \xE0 No\xEBl \x80\rdeuxi\xE8me ligne");
        typed = ShapeOf(*frame->GetBlock());
        ASSERT_EQ(typed.runs[0].size(), 3u) << "the bold word is a run of its own";
        EXPECT_EQ(typed.runs[0][1], std::make_pair(6u, 700));

        // Out of the frame: the view shows the text, not the paper.
        Key(s, Qt::Key_Escape);
        before = s.Repainted();
        KeepShot(before, "text-before.png");
        CRect rc;
        frame->GetFrameRect(rc);
        const CPoint offset = s.Offset(frame);
        rc.OffsetRect(offset);
        const QRect area(view_test::Q(s.Device(rc.TopLeft())), view_test::Q(s.Device(rc.BottomRight())));
        EXPECT_GT(Differences(paper.copy(area), before.copy(area)), 50) << "glyphs show in the frame";
        renderedBefore = Render(*s.Page(), 150);

        // File Save on a new document asks for its name.
        bool asked = false;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                asked = true;
                box->selectFile(path);
                QMetaObject::invokeMethod(box, "accept");
            }
        });
        s.doc.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, 0);
        EXPECT_TRUE(asked);
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_FALSE(s.doc.IsModified());
    }

    MouseScene s;
    s.app.EnumerateFonts();
    ASSERT_TRUE(s.doc.OnOpenDocument(CString::FromUtf8(path.toUtf8().constData())));
    // The scene's own empty page stays first; the file's page follows.
    s.doc.m_pCurrentPage = s.doc.GetPage(s.doc.GetPageCount() - 1);
    s.view.ZoomFullPage();
    CTextRect* frame = OnlyFrame(*s.Page());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ShapeOf(*frame->GetBlock()), typed);
    const QImage after = s.Repainted();
    KeepShot(after, "text-after.png");
    EXPECT_LT(Differences(before, after), before.width() * before.height() / 200) << "the same picture";

    // The page at 150 dpi: the two lines in ink, the bold word darker than
    // its neighbours, as before saving; qvsrender (PAVO_QVSRENDER, set by
    // the test run) makes the same picture of the saved file.
    const QImage rendered = Render(*s.Page(), 150);
    KeepShot(rendered, "text-150dpi.png");
    EXPECT_LT(Differences(renderedBefore, rendered), rendered.width() * rendered.height() / 500);
    if (const char* tool = std::getenv("PAVO_QVSRENDER")) {
        const QString png = dir.filePath("texte.png");
        QProcess render;
        render.start(QString::fromLocal8Bit(tool), {path, "1", "150", png});
        ASSERT_TRUE(render.waitForFinished(60000));
        EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().constData();
        const QImage file = QImage(png).convertToFormat(QImage::Format_ARGB32);
        KeepShot(file, "text-qvsrender.png");
        EXPECT_LT(Differences(file, rendered), rendered.width() * rendered.height() / 500);
    }
    CRect rc;
    frame->GetFrameRect(rc);
    POINT at{};
    s.Page()->GetChildOffset(&at, frame);
    const CPoint sheet = s.Page()->GetSheetOrigin();
    const CPoint origin(at.x - sheet.x, at.y - sheet.y);
    const CNewBlock& story = *frame->GetBlock();
    auto pixels = [](int units) { return int(units * 150.0 / 2540000); };
    auto cellBox = [&](unsigned line, unsigned from, unsigned to) {
        const CTextLine& l = *story.m_frames[0]->GetLine(line);
        const int x0 = origin.x + rc.left + l.GetCell(from).m_x;
        const int x1 = origin.x + rc.left + l.GetCell(to).m_x;
        const int y1 = origin.y + rc.top + l.m_bottom;
        const int y0 = y1 - l.m_height;
        return QRect(QPoint(pixels(x0), pixels(y0)), QPoint(pixels(x1) - 1, pixels(y1) - 1));
    };
    const QRect line1 = cellBox(0, 0, 12), line2 = cellBox(1, 0, 14);
    EXPECT_GT(Ink(rendered, line1), 10.0);
    EXPECT_GT(Ink(rendered, line2), 10.0);
    const double bold = Ink(rendered, cellBox(0, 6, 10));
    EXPECT_GT(bold, Ink(rendered, cellBox(0, 0, 5)));
    EXPECT_GT(bold, Ink(rendered, cellBox(1, 0, 8)));
}

// The picture of a picture-filled text replaced, and given back whole.
#include "graphictext/CTTBmp.h"
#include "pictures/CCadre.h"
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/undo/UndoHarness.h"
#include "undo/CChangeTTBitmapTask.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace undo_test {
namespace ttbmp_task_test {

// The file lives in the temporary directory and goes with it, so the path is good only as long as
// dir exists.
QString WriteTtbPng(const QTemporaryDir& dir, const char* name, int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// The picture record as the archive writes it.
pavo_test::Bytes PictureBytes(CTTBmp& text)
{
    // Comparing the stored bytes covers the effect and the frame along with the pixels, without
    // naming each field.
    return pavo_test::Store([&](CArchive& ar) { text.Picture().Serialize(ar, 10); });
}

class TTBmpTask : public UndoHarness {
public:
    // A picture-filled text on page 1 whose picture has an effect and a
    // frame, selected.
    CTTBmp* AddText()
    {
        // The block remains the test's own and is freed on return; the text is built from it and
        // placed separately.
        auto block = graphictext_test::MakeBlock("Image");
        auto* text = new CTTBmp;
        EXPECT_TRUE(text->CreateFromBlock(block.get(), Png("first.png", 30, 20, qRgb(200, 40, 40))));
        SEffet effect;
        effect.m_nType = 7; // black and white
        text->Picture().AddEffect(effect, TRUE);
        CCadre frame;
        frame.m_nThickness = 20;
        text->Picture().SetFrame(frame);
        document_test::Place(*Page(1), text, 1000000, 1000000);
        Select({text});
        return text;
    }
    CString Png(const char* name, int w, int h, QRgb colour)
    {
        return CString::FromQString(WriteTtbPng(m_dir, name, w, h, colour));
    }
    // Each test has a fixture of its own, hence a fresh directory: file names cannot clash between
    // tests.
    QTemporaryDir m_dir;
};

TEST_F(TTBmpTask, UndoGivesBackTheExactPictureAndRedoTheNewOne)
{
    CTTBmp* text = AddText();
    const pavo_test::Bytes before = PictureBytes(*text);
    const CString path = Png("second.png", 50, 40, qRgb(10, 200, 10));
    ExpectRoundTrip([&] { return new CChangeTTBitmapTask(&m_doc, path); });
    // The first picture is 30 wide and the second 50, so the width tells which one the text holds.
    EXPECT_EQ(text->Picture().m_bmpOriginal.Width, 50);
    EXPECT_TRUE(text->Picture().GetFrame()) << "the frame stays with a new picture";
    const pavo_test::Bytes after = PictureBytes(*text);
    m_stack.Undo();
    EXPECT_EQ(PictureBytes(*text), before);
    // The file read once: a redo after it went gives the same picture.
    ASSERT_TRUE(QFile::remove(path.ToQString()));
    m_stack.Redo();
    EXPECT_EQ(PictureBytes(*text), after);
    EXPECT_STREQ(m_stack.GetLastDoneTask()->GetName(), "Importation Image");
}

TEST_F(TTBmpTask, AFailedLoadChangesNothing)
{
    CTTBmp* text = AddText();
    const Snapshot before = Snap();
    // No file of that name was written, so the load fails.
    auto* task = new CChangeTTBitmapTask(&m_doc, CString::FromQString(m_dir.filePath("none.png")));
    // The failed task still enters the history. Loaded() is read while it is there, then the step
    // is dropped, which leaves the count at 0 and the document as in the snapshot.
    m_stack.AddTask(task);
    EXPECT_EQ(task->Loaded(), 0);
    m_stack.UndoAndDiscardLast();
    EXPECT_EQ(m_stack.GetCount(), 0);
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(text->Picture().m_bmpOriginal.Width, 30);
}

} // namespace ttbmp_task_test
} // namespace undo_test

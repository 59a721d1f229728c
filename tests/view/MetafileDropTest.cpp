// The conversion drops: a Windows or enhanced metafile file placed as page
// objects where the user clicks, in one undoable step.
#include "platform/win/AfxMessageBox.h"
#include "tests/platform/gdi/MetafileTestUtil.h"
#include "tests/view/MouseScene.h"
#include "view/input/MouseStates.h"
#include "view/tools/CPlacementTool.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using view_test::MouseScene;

namespace {

// The file closes when `f` goes out of scope on return, so the bytes are on disk before the caller
// uses the path. `dir` deletes its contents when destroyed and must outlive each use of that path.
CString WriteMetafile(const QTemporaryDir& dir, const char* name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return CString::FromQString(path);
}

} // namespace

TEST(MetafileDrop, WindowsAndEnhancedMetafilesArePlacedAsObjects)
{
    QTemporaryDir dir;
    metafile_test::Wmf wmf;
    // Two records go in, yet the count below expects one page child for the whole file.
    wmf.Rec(0x0324, {3, 0, 0, 100, 0, 0, 100}).Rec(0x041B, {200, 300, 100, 0});
    metafile_test::Emf emf;
    emf.Rec(59, {}).Rec(43, {0, 0, 100, 50}).Rec(60, {}).Rec(64, {0, 0, 1, 1});
    struct Case {
        int state;
        CString path;
    } cases[] = {
        {MS_PLACE_WMF_CONVERTED, WriteMetafile(dir, "a.wmf", wmf.Placeable(0, 0, 1000, 1000, 1000))},
        {MS_PLACE_EMF_CONVERTED, WriteMetafile(dir, "a.emf", emf.Bytes(0, 0, 2646, 1323))},
        {MS_PLACE_WMF_CONVERTED, WriteMetafile(dir, "bad.wmf", {1, 2, 3})},
    };
    // A fresh scene for each case starts the page and the undo stack empty, so the counts below
    // belong to one placement.
    for (const Case& c : cases) {
        MouseScene s;
        CMessageBoxScript boxes({IDOK, IDOK});
        CPlacementTool& tool = s.view.Tool<CPlacementTool>();
        tool.m_placeFilePath = c.path;
        tool.m_placeBlackWhite = 0;
        s.view.m_placeRect = CRect(0, 0, 40, 40);
        tool.BeginPlacement(c.state);
        s.Click(CPoint(120, 90));
        // The placement ends on the click even when the file cannot be read.
        EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
        // "bad.wmf" has seven characters, so the last seven of the path single it out; "a.wmf" is
        // shorter and cannot match.
        const bool bad = c.path.Right(7) == "bad.wmf";
        EXPECT_EQ(s.Page()->GetChildCount(), bad ? 0 : 1) << c.path;
        EXPECT_EQ(s.Tasks().GetCount(), bad ? 0 : 1) << c.path;
        // A damaged file: the reader's message, then that nothing was made.
        EXPECT_EQ(boxes.Count(), bad ? 2 : 0) << c.path;
    }
}

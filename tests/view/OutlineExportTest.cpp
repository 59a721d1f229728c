// The authoring command that writes a shape's outline for the page's paper picture: each part with its own count,
// points and position, read back whole by the outline reader; the file only ever lands in "rma/" of the
// application-data folder.
#include "document/PaperOutlineFile.h"
#include "figures/CFigure.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/common/TestUtil.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Appends four bytes, lowest first: 258 becomes 2, 1, 0, 0. The shift is done on the unsigned
// value, so negative coordinates come out in two's complement.
void PutInt32LE(QByteArray& out, int value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += char((unsigned(value) >> shift) & 0xFF);
}

} // namespace

TEST(OutlineExport, EachPartOfAFigureKeepsItsCountPointsAndPosition)
{
    pavo_test::ScratchDir dir;
    // Points the data folder into the scratch folder before the scene is created, so the export
    // lands there.
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    view_test::MouseScene s;
    s.app.m_content.m_advancedMode = 1;
    // The name carries a parent folder and a capital letter; neither may reach the written file
    // name.
    s.Page()->m_strPaperPicture = "../X.png";
    drawing_test::Group group;
    drawing_test::AddTail(&group, drawing_test::NewRectangle(0, 0, 1000000, 1000000), 100000, 100000);
    // Half the size and elsewhere, so mixing up the two parts' points or positions would show in
    // the bytes.
    drawing_test::AddTail(&group, drawing_test::NewRectangle(0, 0, 500000, 500000), 2100000, 3100000);
    auto* figure = static_cast<CFigure*>(group.ConvertToFigure());
    ASSERT_TRUE(figure && figure->IsKindOf(RUNTIME_CLASS(CFigure)));
    ASSERT_EQ(figure->GetOutlinePartCount(), 2);
    view_test::Put(s, figure, 3000000, 4000000);
    s.Page()->SelectObject(figure, FALSE);

    // The layout by hand: two records of the part's points, the first again, and the first point on the page.
    POINT* points[2] = {};
    int counts[2] = {};
    figure->GetPoints(points, counts);
    QByteArray expected;
    PutInt32LE(expected, 2);
    for (int p = 0; p < 2; ++p) {
        // One more than the part's points, because the first is written again to close the
        // outline. With four points the count is 5 and the modulo gives the indices 0, 1, 2, 3, 0.
        PutInt32LE(expected, counts[p] + 1);
        for (int i = 0; i <= counts[p]; ++i) {
            PutInt32LE(expected, points[p][i % counts[p]].x);
            PutInt32LE(expected, points[p][i % counts[p]].y);
        }
        // The figure's points are relative to its own origin, so the place where it was put is
        // added to give the position on the page.
        PutInt32LE(expected, points[p][0].x + 3000000);
        PutInt32LE(expected, points[p][0].y + 4000000);
    }

    // Answers the message box, so it must exist before the command runs.
    CMessageBoxScript boxes({IDOK});
    view_test::Command(s, ID_EXPORT_OUTLINE);
    const QString folder = dir.file("data/Pavonel/rma");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text.ToQString(), QString::fromUtf8("Fichier sauvé : ") + folder + "/x.rma");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"x.rma"}) << "the name keeps its base only";
    EXPECT_FALSE(QFile::exists(dir.file("data/Pavonel/x.rma")));
    QFile written(folder + "/x.rma");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);

    const std::vector<PaperOutline> read = ReadPaperOutlineFile((folder + "/x.rma").toUtf8().constData());
    ASSERT_EQ(read.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        // The reader gives back the plain count: the closing repeat is not among the vertices.
        ASSERT_EQ(int(read[size_t(p)].vertices.size()), counts[p]);
        EXPECT_EQ(read[size_t(p)].vertices[0], CPoint(points[p][0]));
    }

    // Outside authoring, nothing is written.
    QFile::remove(folder + "/x.rma");
    // The first file was removed just before, so one found after the command could only be a new
    // one.
    s.app.m_content.m_advancedMode = 0;
    view_test::Command(s, ID_EXPORT_OUTLINE);
    EXPECT_FALSE(QFile::exists(folder + "/x.rma"));
}

TEST(OutlineExport, TheFileNameKeepsThePictureBaseNameOnly)
{
    // Folders are cut at either slash and the name is put in lower case. Only a png ending is
    // replaced; any other stays, as in plan.jpg.rma. A name with nothing left after the cut gives
    // an empty result.
    const struct {
        const char* picture;
        const char* file;
    } cases[] = {
        {"Carte.PNG", "carte.rma"}, {"../x.png", "x.rma"}, {"a\\..\\..\\b.png", "b.rma"},
        {"plan.jpg", "plan.jpg.rma"}, {"..", ""}, {"dossier/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperOutlineFileName(c.picture), CString(c.file)) << c.picture;
}

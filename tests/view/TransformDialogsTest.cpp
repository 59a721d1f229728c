// The "Transformations" sub-menu: the modeless rotation, slant, resize and
// mirror dialogs applying through the view, and the list that removes an
// object's recorded transformations.
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "view/dialogs/CDlgSupprTransf.h"
#include "view/dialogs/CDlgTransform.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CListBox.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewCommands.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <numbers>

using view_test::AddRect;
using view_test::Command;
using view_test::Update;
using view_test::ViewScene;

namespace {


CDlgTransform* Dialog(ViewScene& s, CTavixApp::TransformDialog which) { return s.app.GetTransformDialog(which); }

QPushButton* Button(CWnd* dlg, int id) { return qobject_cast<QPushButton*>(dlg->GetDlgItem(id)->m_hWnd); }

CString Text(CWnd* dlg, int id)
{
    CString text;
    dlg->GetDlgItemText(id, text);
    return text;
}

CRect ObjectRect(CDraw* o)
{
    CRect r;
    o->GetRect(&r);
    return r;
}

} // namespace

TEST(TransformDialogs, CentreFollowsTheReferencePoint)
{
    const CRect frame(100, 200, 301, 400);
    const struct {
        int point;
        CPoint centre;
    } cases[] = {{0, {100, 200}}, {4, {200, 300}}, {5, {301, 300}}, {7, {200, 400}}, {8, {301, 400}}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgTransform::CentreFromReference(frame, c.point), c.centre) << c.point;
    // Halves truncate toward zero on negative frames too.
    EXPECT_EQ(CDlgTransform::CentreFromReference(CRect(-301, -3, 0, 0), 4), CPoint(-150, -1));
}

TEST(TransformDialogs, OpeningWithNothingSelectedShowsTheDialogWithApplyDisabled)
{
    ViewScene s;
    s.doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(Update(s, ID_ROTATE).m_nCheck);
    Command(s, ID_ROTATE);
    CDlgTransform* dlg = Dialog(s, CTavixApp::kDlgRotation);
    ASSERT_TRUE(dlg->GetSafeHwnd());
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_FALSE(Button(dlg, CDlgTransform::IDC_APPLY)->isEnabled());
    EXPECT_EQ(Update(s, ID_ROTATE).m_nCheck, 1);
    // Only an apply marks the document modified, not the opening.
    EXPECT_FALSE(s.doc.IsModified());
    dlg->SetDlgItemText(CDlgTransform::IDC_ANGLE, "90");
    Button(dlg, CDlgTransform::IDC_APPLY)->click();
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    Button(dlg, 206)->click(); // "&Fermer"
    EXPECT_FALSE(dlg->GetSafeHwnd());
    EXPECT_FALSE(Update(s, ID_ROTATE).m_nCheck);
}

TEST(TransformDialogs, EachDialogAppliesItsTransformationAsOneUndoStep)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000);
    s.Page()->SelectObject(box, FALSE);
    const CRect before = ObjectRect(box);
    const struct {
        UINT command;
        CTavixApp::TransformDialog which;
        int field;
        const char* value;
        const char* label;
    } cases[] = {
        {ID_ROTATE, CTavixApp::kDlgRotation, CDlgTransform::IDC_ANGLE, "90", "Rotation Objet"},
        {ID_SCALE, CTavixApp::kDlgScaling, CDlgTransform::IDC_SCALE_H, "200", "Redimensionnement Objet"},
        {ID_SLANT, CTavixApp::kDlgSlant, CDlgTransform::IDC_SLANT_H, "30", "Inclinaison Objet"},
        {ID_MIRROR, CTavixApp::kDlgReflection, CDlgTransform::IDC_ANGLE, "90", "Miroir"},
    };
    for (const auto& c : cases) {
        Command(s, c.command);
        CDlgTransform* dlg = Dialog(s, c.which);
        ASSERT_TRUE(Button(dlg, CDlgTransform::IDC_APPLY)->isEnabled()) << c.label;
        dlg->SetDlgItemText(c.field, c.value);
        Button(dlg, CDlgTransform::IDC_APPLY)->click();
        EXPECT_STREQ(s.Tasks().GetUndoName(), c.label);
        EXPECT_NE(ObjectRect(box), before) << c.label;
        // Back at its neutral value for the next apply.
        EXPECT_EQ(dlg->m_bActive, 1);
        s.Tasks().Undo();
        EXPECT_EQ(ObjectRect(box), before) << c.label;
        Button(dlg, 206)->click();
    }
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
}

TEST(TransformDialogs, RotationTurnsAboutTheCentreAndResetsItsAngle)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000, 2000000, 1000000);
    s.Page()->SelectObject(box, FALSE);
    Command(s, ID_ROTATE);
    CDlgTransform* dlg = Dialog(s, CTavixApp::kDlgRotation);
    dlg->SetDlgItemText(CDlgTransform::IDC_ANGLE, "90");
    Button(dlg, CDlgTransform::IDC_APPLY)->click();
    const CRect r = ObjectRect(box);
    EXPECT_NEAR(r.Width(), 1000000, 2);
    EXPECT_NEAR(r.Height(), 2000000, 2);
    EXPECT_EQ(Text(dlg, CDlgTransform::IDC_ANGLE), "0,00");
    // Choosing the command again keeps the window and takes the selection anew.
    dlg->SetDlgItemText(CDlgTransform::IDC_ANGLE, "45");
    QWidget* window = dlg->m_hWnd;
    Command(s, ID_ROTATE);
    EXPECT_EQ(dlg->m_hWnd, window);
    EXPECT_EQ(Text(dlg, CDlgTransform::IDC_ANGLE), "0,00");
}

TEST(TransformDialogs, ScalingKeepsProportionsAndSlantIsLimitedTo89Degrees)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000);
    s.Page()->SelectObject(box, FALSE);
    Command(s, ID_SCALE);
    auto* scaling = static_cast<CDlgScaling*>(Dialog(s, CTavixApp::kDlgScaling));
    qobject_cast<QAbstractButton*>(scaling->GetDlgItem(337)->m_hWnd)->click();
    scaling->SetDlgItemText(CDlgTransform::IDC_SCALE_H, "50");
    EXPECT_EQ(Text(scaling, CDlgTransform::IDC_SCALE_V), "50,0");
    Button(scaling, CDlgTransform::IDC_APPLY)->click();
    EXPECT_NEAR(ObjectRect(box).Width(), 1000000, 2);
    EXPECT_NEAR(ObjectRect(box).Height(), 500000, 2);

    Command(s, ID_SLANT);
    auto* slant = static_cast<CDlgSlanting*>(Dialog(s, CTavixApp::kDlgSlant));
    slant->SetDlgItemText(CDlgTransform::IDC_SLANT_H, "100");
    EXPECT_NEAR(slant->m_dSlantH, 89.0 * std::numbers::pi / 180.0, 1e-9);
    slant->SetDlgItemText(CDlgTransform::IDC_SLANT_H, "-100");
    EXPECT_NEAR(slant->m_dSlantH, -89.0 * std::numbers::pi / 180.0, 1e-9);
}

TEST(TransformDialogs, ListLinesShowTheRecordsAsTyped)
{
    const CString mm("mm");
    const struct {
        int kind;
        double a, b;
        const char* line;
    } cases[] = {
        // The tests run with French numbers: the user's decimal comma.
        {1, -std::numbers::pi / 2, 0, "Rotation: 90,0  \xB0"},
        {1, 3.5, 0, "Rotation: 159,5 \xB0"},
        {6, 1.5, 0.5, "Mise \xE0 l'\xE9" "chelle: 150,0 %, 50,0  %"},
        {8, 100000, -2000, "Transl.: 1,0   mm -0,0  mm"},
        {10, 0, 0, "D\xE9" "formation du texte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgSupprTransf::FormatLine(c.kind, c.a, c.b, 0.01, mm), c.line) << c.kind;
}

TEST(TransformDialogs, RemovingEveryTransformationRestoresTheObjectAndDropsTheHistory)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000);
    s.Page()->SelectObject(box, FALSE);
    const CRect before = ObjectRect(box);
    Command(s, ID_ROTATE);
    CDlgTransform* rotation = Dialog(s, CTavixApp::kDlgRotation);
    rotation->SetDlgItemText(CDlgTransform::IDC_ANGLE, "30");
    Button(rotation, CDlgTransform::IDC_APPLY)->click();
    Command(s, ID_SCALE);
    CDlgTransform* scaling = Dialog(s, CTavixApp::kDlgScaling);
    scaling->SetDlgItemText(CDlgTransform::IDC_SCALE_H, "150");
    scaling->SetDlgItemText(CDlgTransform::IDC_SCALE_V, "50");
    Button(scaling, CDlgTransform::IDC_APPLY)->click();
    ASSERT_EQ(s.Tasks().GetCount(), 2);
    EXPECT_TRUE(Update(s, ID_REMOVE_TRANSFORMS).m_bEnabled);

    // The modal dialog is driven from inside its own loop.
    QStringList lines;
    QTimer::singleShot(0, [&] {
        auto* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        auto* list = modal->findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        for (auto* box : modal->findChildren<QAbstractButton*>()) {
            if (box->text() == "&Toutes")
                box->click();
        }
        for (auto* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == "&Supprimer")
                button->click();
        }
        EXPECT_EQ(list->count(), 0);
        modal->close();
    });
    Command(s, ID_REMOVE_TRANSFORMS);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Mise à l'échelle: 150,0 %, 50,0")));
    EXPECT_TRUE(lines[1].startsWith("Rotation: 30,0"));
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_NEAR(ObjectRect(box).Width(), before.Width(), 2);
    EXPECT_NEAR(ObjectRect(box).Height(), before.Height(), 2);
}

TEST(TransformDialogs, RemoveCommandNeedsExactlyOneObject)
{
    ViewScene s;
    CDraw* a = AddRect(s, 1000000, 1000000);
    CDraw* b = AddRect(s, 5000000, 1000000);
    s.Page()->SelectObject(a, FALSE);
    s.Page()->SelectObject(b, TRUE);
    EXPECT_FALSE(Update(s, ID_REMOVE_TRANSFORMS).m_bEnabled);
    // Reached from a context menu before the update ran: nothing is shown.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    Command(s, ID_REMOVE_TRANSFORMS);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

// Paste special, deleting characters of a text (message 305), and the
// double click on the selected object.
#include "document/CAppClipboard.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTChar.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewFixture.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::ViewScene;

namespace {

constexpr UINT ID_COPY = 57634, ID_PASTE_SPECIAL = 32776, ID_DELETE = 32775;

// The offset and the object go in one after the other, both at the front, so that the page's two
// lists stay in step. The coordinates count from the page's top-left corner, hence the added page
// position.
template <class T>
T* Put(ViewScene& s, T* object, int x, int y)
{
    const POINT at{s.Page()->m_ptPosition.x + x, s.Page()->m_ptPosition.y + y};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, object, FALSE);
    object->SetParent(s.Page());
    return object;
}

// The rectangle, 2 by 1 cm, is built at its own origin; Put alone decides where it stands on the
// page.
CLine* Shape(ViewScene& s, int x, int y)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 2000000, 1000000, 1.0, CSettings(), FALSE);
    return Put(s, p, x, y);
}

void Command(ViewScene& s, UINT id) { s.view.OnCmdMsg(id, CN_COMMAND, 0); }

} // namespace

TEST(ViewEditSpecial, PasteSpecialListsWhatIsOfferedAndPastesAtOnce)
{
    ViewScene s;
    CLine* box = Shape(s, 1000000, 1000000);
    s.Page()->SelectObject(box, FALSE);
    Command(s, ID_COPY);

    QStringList listed;
    // The entries are copied while the dialog is open, because the combo box belongs to it. The
    // lambda runs inside the command below, so capturing locals by reference is sound.
    WhenModal([&] {
        auto* list = qobject_cast<QComboBox*>(ModalControl(533));
        for (int i = 0; i < list->count(); ++i)
            listed << list->itemText(i);
        ClickModal(IDOK);
    });
    Command(s, ID_PASTE_SPECIAL);
    // Only membership is checked, since copying an object may offer further formats. The bitmap
    // case below compares the whole list.
    EXPECT_TRUE(listed.contains(QStringLiteral("Pavonel Brisko Direvizare"))) << listed.join('|').toStdString();
    EXPECT_EQ(s.Page()->GetChildCount(), 2); // no placement
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    // Copying pushes no task; the single one is the paste.
    EXPECT_EQ(s.Tasks().GetCount(), 1);

    WhenModal([] { ClickModal(IDCANCEL); });
    Command(s, ID_PASTE_SPECIAL);
    EXPECT_EQ(s.Page()->GetChildCount(), 2);

    // A damaged picture is refused with 213 and changes nothing.
    auto* data = new QMimeData;
    // BM is the signature that opens a bitmap file. With nothing after it, the format is offered
    // in the list but no picture can be read from it.
    data->setData("image/bmp", QByteArray("BM"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    // Answers the error box with OK. It has to exist before the command that raises the box.
    CMessageBoxScript boxes({IDOK});
    WhenModal([&] {
        auto* list = qobject_cast<QComboBox*>(ModalControl(533));
        // Still holds the entries of the first dialog.
        listed.clear();
        for (int i = 0; i < list->count(); ++i)
            listed << list->itemText(i);
        ClickModal(IDOK);
    });
    Command(s, ID_PASTE_SPECIAL);
    EXPECT_EQ(listed, QStringList{QString::fromUtf8("Bitmap indépendant du dispositif Windows")});
    // Asserted, not just expected, because the next line reads the first box.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Impossible de créer l'objet."));
    EXPECT_EQ(s.Page()->GetChildCount(), 2);
}

TEST(ViewEditSpecial, DeletingCharactersOfATextAsksFirstAndCancelDeletesNothing)
{
    ViewScene s;
    auto* text = Put(s, new CTextDraw, 1000000, 1000000);
    CTTChar* chars[2] = {new CTTChar('a'), new CTTChar('b')};
    // The text is put together by hand, with each offset added just before its character as in
    // Put. The two characters stand 500000 units apart.
    for (int i = 0; i < 2; ++i) {
        const POINT at{i * 500000, 0};
        text->AddOffsetsHead(&at);
        text->AddChildHead(at.x, at.y, chars[i]);
        chars[i]->SetParent(text);
    }
    // The character itself is selected, not the text that holds it, which is what makes the
    // deletion ask first.
    s.Page()->SelectObject(chars[0], FALSE);
    ASSERT_EQ(s.view.GetSingleSelection(), chars[0]);

    bool asked = false;
    WhenModal([&] {
        asked = true;
        ClickModal(IDCANCEL);
    });
    Command(s, ID_DELETE);
    EXPECT_TRUE(asked);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_EQ(text->GetChildCount(), 2);

    WhenModal([] { ClickModal(IDOK); });
    Command(s, ID_DELETE);
    EXPECT_EQ(s.Tasks().GetCount(), 2); // the ungroup, then the deletion
    // The ungrouping hands the characters to the page, and the deleted one still names the page as
    // its parent.
    EXPECT_EQ(chars[0]->GetParent(), s.Page());
    EXPECT_EQ(s.Page()->GetChildCount(), 1); // the other character is left
}

TEST(ViewEditSpecial, DoubleClickOnATextStartsItsEditingMode)
{
    ViewScene s;
    auto* frame = Put(s, new CTextRect, 1000000, 1000000);
    auto* graphic = Put(s, new CTextDraw, 6000000, 1000000);
    s.Page()->SelectObject(frame, FALSE);
    s.view.OnLButtonDblClk(0, CPoint(10, 10));
    EXPECT_EQ(s.app.m_nMode, 9);

    s.app.m_nMode = 0;
    // Emptied so that the second double click finds the graphic text alone in the selection.
    s.Page()->GetSelectionGroup()->EmptyLists();
    s.Page()->SelectObject(graphic, FALSE);
    // The same point as before, although the two objects stand at different places: the selection
    // decides what is edited, not the position clicked.
    s.view.OnLButtonDblClk(0, CPoint(10, 10));
    EXPECT_EQ(s.app.m_nMode, 17);
    EXPECT_EQ(s.view.GetMouseState(), CTavixView::kMouseEditingText);
    EXPECT_EQ(graphic->GetEditMode(), 1);
    s.app.m_nMode = 0;
}

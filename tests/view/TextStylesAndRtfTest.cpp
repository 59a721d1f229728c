// Another program's RTF pasted into an edited frame through the paste
// command, and the style dialogs: saving asks for a name, applying keeps one
// style at a time and deleting takes the style and its effect away.
#include "app/CTavixApp.h"
#include "document/CAppClipboard.h"
#include "platform/win/AfxCommandIds.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/dialogs/text/CDlgTextStyle.h"
#include "view/dialogs/text/CDlgTextStylesApply.h"
#include "undo/CTaskStack.h"

#include <QClipboard>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::ViewScene;

namespace {

// Runs the paste command and the text-style dialogs against a view scene, then reads the results
// back from the frame's story, the undo stack and the app's style list. A modal dialog holds up
// Command or DoModal until it closes, so each dialog test hands its clicks and checks to WhenModal
// first, and they run while the dialog is open. A frame is selected before the command is sent,
// because both the paste and the styles act on it. Checks made inside the dialog show the live
// effect, those after it what OK or Cancel left behind.
CTextRect* RtfEditedFrame(ViewScene& s, const char* text)
{
    auto* frame = view_test::Put(s, new CTextRect, 3000000, 3000000);
    frame->SetText(text);
    s.Page()->SelectObject(frame, FALSE);
    return frame;
}

// The offset counts characters from the start of the story, which MakeTextPos turns into a
// position: in "Gras souligné" 0 is the G, 4 the space and 5 the s.
const LOGFONT& StyleFontAt(CTextRect* frame, unsigned offset)
{
    CNewBlock& story = *frame->GetBlock();
    return story.GetCharAttrAt(story.MakeTextPos(offset)).m_logFont;
}

TEST(RtfPaste, AWordProcessorsRtfKeepsBoldUnderlineAndAccents)
{
    ViewScene s;
    CTextRect* frame = RtfEditedFrame(s, "");
    // The mode and the mouse state are set by hand to the pair a frame being typed into has, so
    // the paste goes into its text without any click or key first.
    s.app.m_mode = EditMode::TextBlock;
    s.view.SetMouseState(CTavixView::kMouseEditingText);
    auto* data = new QMimeData;
    data->setText(QStringLiteral("Gras soulign\u00e9"));
    data->setData("text/rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b Gras} {\\ul soulign\\u233\\'e9}\\par}");
    // The clipboard takes ownership of the QMimeData, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    Command(s, ID_EDIT_PASTE);
    // The first \r comes from \par, the second is the paragraph end the empty frame already had,
    // which is all that is left after the undo below.
    EXPECT_EQ(frame->GetBlock()->GetText(), CString("Gras soulign\xE9\r\r"));
    EXPECT_EQ(StyleFontAt(frame, 0).lfWeight, 700);
    // Offset 4 is the space between the two RTF groups: bold must end with the first group and
    // underline must not begin before the second.
    EXPECT_EQ(StyleFontAt(frame, 4).lfWeight, 400);
    EXPECT_TRUE(StyleFontAt(frame, 5).lfUnderline);
    EXPECT_FALSE(StyleFontAt(frame, 4).lfUnderline);
    // One undo step takes the whole paste back, and redo brings it again.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(frame->GetBlock()->GetText(), CString("\r"));
    Command(s, ID_EDIT_REDO);
    EXPECT_EQ(frame->GetBlock()->GetText(), CString("Gras soulign\xE9\r\r"));

    // Not RTF after all: the plain text goes in.
    frame->SetText("");
    auto* fake = new QMimeData;
    fake->setText(QStringLiteral("simple"));
    // Data offered as text/rtf but without an RTF header must not be inserted as it is or lost;
    // the plain text next to it is taken instead.
    fake->setData("text/rtf", "pas du rtf");
    QGuiApplication::clipboard()->setMimeData(fake);
    Command(s, ID_EDIT_PASTE);
    EXPECT_EQ(frame->GetBlock()->GetText(), CString("simple\r"));
    s.app.m_mode = EditMode::Selection;
}

TEST(TextStyleDialogs, SaveIsEnabledByANameAndEachKindHidesItsBoxes)
{
    using D = CDlgTextStyle;
    // The 13 attribute boxes the four dialogs have in common. An id missing from a case's hidden
    // list must be visible and ticked: the character style hides 6, so 7 remain.
    const int all[] = {D::IDC_FONT,   D::IDC_SIZE,   D::IDC_TEXT_COLOR, D::IDC_BOLD,      D::IDC_ITALIC,
                       D::IDC_UNDERLINE, D::IDC_JUST, D::IDC_BORDER,    D::IDC_FILL,      D::IDC_SHADOW,
                       D::IDC_HIGHLIGHT, D::IDC_VJUST, D::IDC_SPACING};
    CDlgTTTextStyle tt;
    CDlgTextRectStyle frame;
    CDlgParaStyle para;
    CDlgTableauStyle table;
    const struct Case {
        CDlgTextStyle* dialog;
        const char* caption;
        std::vector<int> hidden;
    } cases[] = {
        {&tt, "Style du texte graphique", {D::IDC_HIGHLIGHT, D::IDC_VJUST, D::IDC_SPACING}},
        {&frame, "Style du bloc de texte", {D::IDC_SPACING}},
        {&para, "Style du caractère",
         {D::IDC_BORDER, D::IDC_FILL, D::IDC_SHADOW, D::IDC_JUST, D::IDC_VJUST, D::IDC_SPACING}},
        {&table, "Style du tableau", {D::IDC_UNDERLINE, D::IDC_HIGHLIGHT}},
    };
    for (const Case& c : cases) {
        // Queued before DoModal, which returns only once the dialog is closed; the references it
        // captures stay valid because the dialog runs within this same pass of the loop.
        WhenModal([&c, &all] {
            QWidget* top = QApplication::activeModalWidget();
            EXPECT_EQ(top->windowTitle(), QString::fromUtf8(c.caption));
            auto* save = qobject_cast<QPushButton*>(ModalControl(IDOK));
            ASSERT_TRUE(save);
            EXPECT_EQ(save->text(), QStringLiteral("Sauver"));
            EXPECT_FALSE(save->isEnabled());
            for (int id : all) {
                // A hidden box must also be unticked, or the style would store an attribute the
                // user was never shown.
                const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
                auto* box = qobject_cast<QCheckBox*>(ModalControl(id));
                ASSERT_TRUE(box) << id;
                EXPECT_EQ(box->isVisible(), !hidden) << c.caption << " " << id;
                EXPECT_EQ(box->isChecked(), !hidden) << c.caption << " " << id;
            }
            auto* name = qobject_cast<QLineEdit*>(ModalControl(D::IDC_NAME));
            QTest::keyClicks(name, "Titre");
            EXPECT_TRUE(save->isEnabled());
            // Emptying the field must disable the button again: its state follows the current
            // text, not the first key typed.
            name->clear();
            EXPECT_FALSE(save->isEnabled());
            QTest::keyClicks(name, "Titre");
            // The font box starts ticked, so this click clears it. After the dialog closes m_bFont
            // is therefore 0, while the untouched size box gives 1.
            qobject_cast<QCheckBox*>(ModalControl(D::IDC_FONT))->click();
            save->click();
        });
        ASSERT_EQ(c.dialog->DoModal(), IDOK) << c.caption;
        EXPECT_EQ(c.dialog->m_strName, CString("Titre"));
        EXPECT_EQ(c.dialog->m_bFont, 0);
        EXPECT_EQ(c.dialog->m_bSize, 1);
    }
    // The boxes hidden for a character style also reach the members as 0 after OK, so a sum of 0
    // means that none of the four was stored.
    EXPECT_EQ(para.m_bBorder + para.m_bFill + para.m_bJust + para.m_bShadow, 0);
}

// Text-frame styles that set one look each.
void AddFrameStylesForTest(ViewScene& s)
{
    const char* names[] = {"Gras", "Italique", "Souligne"};
    for (int i = 0; i < 3; ++i) {
        auto* style = new CTextStyle;
        style->m_strName = names[i];
        (i == 0 ? style->m_nBold : i == 1 ? style->m_nItalic : style->m_nUnderline) = 1;
        // List 1 is the one the apply dialog offers for a selected text frame, in this order: row
        // 0 bold, row 1 italic, row 2 underlined.
        s.app.m_textStyles[1].push_back(style);
    }
}

// Looks in the dialog that is open at the moment, so it is only of use inside a WhenModal
// callback.
QListWidget* ApplyDialogList() { return qobject_cast<QListWidget*>(ModalControl(CDlgTextStylesApply::IDC_STYLES)); }

TEST(TextStyleDialogs, ClickingThroughStylesKeepsTheLastAndCancelNone)
{
    ViewScene s;
    CTextRect* frame = RtfEditedFrame(s, "Bonjour");
    AddFrameStylesForTest(s);
    WhenModal([&s, frame] {
        EXPECT_EQ(QApplication::activeModalWidget()->windowTitle(), QStringLiteral("Styles de texte"));
        QListWidget* list = ApplyDialogList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 3);
        // Changing the current row applies that style at once. Each further row must first take
        // back the one before, or the three looks would pile up.
        for (int row = 0; row < 3; ++row)
            list->setCurrentRow(row);
        EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
        // With both counts at 1 after three rows, the first two styles are neither in effect nor
        // left on the stack.
        EXPECT_EQ(s.Tasks().GetCount(), 1);
        // Any weight under 700 counts as not bold, so the check does not depend on the frame's
        // starting weight.
        EXPECT_LT(StyleFontAt(frame, 0).lfWeight, 700);
        EXPECT_FALSE(StyleFontAt(frame, 0).lfItalic);
        EXPECT_TRUE(StyleFontAt(frame, 0).lfUnderline);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_TABLE_STYLE);
    // Cancel has to undo the style applied while browsing, since that was a real change to the
    // document and not a mere preview.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
    EXPECT_FALSE(StyleFontAt(frame, 0).lfUnderline);

    WhenModal([] {
        // Same path ended with OK: the italic style applied by the row change stays, as a single
        // step that can be undone.
        ApplyDialogList()->setCurrentRow(1);
        ClickModal(IDOK);
    });
    Command(s, ID_TABLE_STYLE);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_TRUE(StyleFontAt(frame, 0).lfItalic);
}

TEST(TextStyleDialogs, DeletingJustAfterApplyingTakesTheEntryAndItsEffect)
{
    ViewScene s;
    CTextRect* frame = RtfEditedFrame(s, "Bonjour");
    AddFrameStylesForTest(s);
    WhenModal([&s, frame] {
        QListWidget* list = ApplyDialogList();
        ASSERT_TRUE(list);
        ClickModal(CDlgTextStylesApply::IDC_DELETE); // nothing selected: nothing happens
        EXPECT_EQ(list->count(), 3);
        list->setCurrentRow(0);
        EXPECT_EQ(StyleFontAt(frame, 0).lfWeight, 700);
        // Deleting takes back the effect of the style as well as its entry. The entries below move
        // up, so "Italique" is now row 0.
        ClickModal(CDlgTextStylesApply::IDC_DELETE);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Italique"));
        EXPECT_LT(StyleFontAt(frame, 0).lfWeight, 700);
        ClickModal(IDOK);
    });
    Command(s, ID_TABLE_STYLE);
    // The app's own list has shrunk too, not just the rows shown in the dialog.
    ASSERT_EQ(s.app.m_textStyles[1].size(), 2u);
    EXPECT_EQ(s.app.m_textStyles[1][0]->m_strName, CString("Italique"));
    // OK has nothing to keep: the bold step went with its style, and "Italique", now in its place,
    // must not have been applied instead.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
    EXPECT_LT(StyleFontAt(frame, 0).lfWeight, 700);
}

} // namespace

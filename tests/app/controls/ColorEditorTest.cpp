// The colour editor that styling dialogs embed: its label by kind, the
// active document's recent colours as samples, and its pipette, which keeps
// the order of a colour already listed and puts a new one first.
#include "app/CTavixApp.h"
#include "view/dialogs/color/CCtrlCouleur.h"
#include "document/CTavixDoc.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/CommandIds.h"
#include "resources/DialogIds.h"
#include "tests/app/controls/ControlTestUtil.h"
#include "tests/common/TestUtil.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pavo_test::RecordingDialog;

constexpr UINT kEditorHost = 9712;
// The palette-relative flag in the high byte. The recent colours carry it here, and the editor's
// picks must carry it too or they would not equal the listed ones.
constexpr COLORREF kPalette = 0x02000000;

// The template holds no controls, only a stretch, because the editor is created over it as a
// child.
const bool editorHostRegistered = CDialogTemplate::Register(kEditorHost, [](CDialogTemplate& t) {
    auto* box = new QVBoxLayout;
    box->addStretch();
    t.SetLayout(box);
});

// Gives each test an application with an active document, whose recent colours the editor shows,
// and a recording host as the editor's parent. A test fills the document first, then calls Open.
class ColorEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(editorHostRegistered);
        NewDocument();
        host.Open();
        host.m_hWnd->setGeometry(40, 40, 300, 120);
    }
    // m_pDoc is declared after m_app and so is destroyed before it. Clearing the pointer keeps the
    // application from holding a freed document meanwhile.
    void TearDown() override { m_app.m_pActiveDocument = nullptr; }
    void NewDocument()
    {
        // The assignment frees the previous document, so the application's raw pointer has to be
        // replaced straight after.
        m_pDoc = std::make_unique<CTavixDoc>();
        m_app.m_pActiveDocument = m_pDoc.get();
    }

    // The editor as an owner creates it, over the host.
    void Open(CCtrlCouleur& editor, COLORREF color, int kind)
    {
        // Colour and kind go in before Create; nothing hands them over later, yet the label and
        // the swatch are expected to show them.
        editor.m_color = color;
        editor.m_nKind = kind;
        ASSERT_TRUE(editor.Create(IDD_COLOR_EDITOR, &host));
        editor.MoveWindow(0, 0, 280, 80);
        editor.ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    std::vector<COLORREF> Recent() const
    {
        // Zeroed and returned whole, so the vector has a fixed length and comparing two of them
        // compares the order as well.
        COLORREF colors[CTavixDoc::kRecentColors] = {};
        m_pDoc->GetRecentColors(colors);
        return {colors, colors + CTavixDoc::kRecentColors};
    }
    static int VisibleSamples(CCtrlCouleur& editor)
    {
        int n = 0;
        // A sample may have no window at all, so the handle is tested before visibility. Each
        // visible one adds 1.
        for (CWndColorSample& s : editor.m_recent)
            n += s.m_hWnd && s.IsWindowVisible();
        return n;
    }
    // Turns the pipette on with its button, then clicks over a window of the given colour.
    void PickWithPipette(CCtrlCouleur& editor, QColor color)
    {
        // Stands at its default place, x from 700 and y from 420, clear of the host, which ends at
        // x 340, and stays up until the pick is over.
        pavo_test::ColorFiller filler(color);
        auto* pipette = qobject_cast<QCheckBox*>(editor.GetDlgItem(ID_PIPETTE)->m_hWnd);
        // A failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(pipette, nullptr);
        QTest::mouseClick(pipette, Qt::LeftButton);
        ASSERT_TRUE(editor.m_bPipette);
        // The events go to the editor, not to the filler under the pointer, since the editor holds
        // the capture while the pipette is on. One pick ends the mode and unticks the button.
        pavo_test::MoveCapturedMouseTo(editor.m_hWnd, filler.Centre());
        pavo_test::ReleaseCapturedMouseAt(editor.m_hWnd, filler.Centre());
        EXPECT_FALSE(editor.m_bPipette);
        EXPECT_FALSE(pipette->isChecked());
    }

    // The order of these members matters: m_xdg needs the folder's paths, and both must be in
    // place before m_app is constructed and remain until it is gone.
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CTavixApp m_app;
    std::unique_ptr<CTavixDoc> m_pDoc;
    RecordingDialog host{kEditorHost};
};

TEST_F(ColorEditor, LabelByKindAndOneSamplePerRecentColour)
{
    const struct {
        int kind;
        int recent;
        const char* label;
    } cases[] = {{9, 3, "2e couleur"}, {8, 0, "Couleur"}, {0, 8, "Couleur"}};
    for (const auto& c : cases) {
        NewDocument();
        // New colours go to the front, so they are added from last to first: for three, 60, 40, 20
        // leaves 20 at the head. The counts 3, 0 and 8 cover a partly filled, an empty and a full
        // row.
        for (int i = c.recent; i > 0; --i)
            m_pDoc->AddRecentColor(kPalette | COLORREF(i * 20));
        CCtrlCouleur editor(&host);
        Open(editor, RGB(1, 2, 3), c.kind);
        CString label;
        editor.GetDlgItemText(CCtrlCouleur::IDC_LABEL, label);
        EXPECT_EQ(label, CString(c.label)) << c.kind;
        EXPECT_EQ(VisibleSamples(editor), c.recent) << c.kind;
        if (c.recent > 0) {
            EXPECT_EQ(editor.m_recent[0].m_color, kPalette | 20u);
        }
        EXPECT_EQ(editor.m_swatch.m_color, RGB(1, 2, 3));
        editor.DestroyWindow();
    }
}

TEST_F(ColorEditor, RecentSampleGoesToSwatchAndParentWithoutReordering)
{
    for (COLORREF c : {kPalette | 0x30u, kPalette | 0x20u, kPalette | 0x10u})
        m_pDoc->AddRecentColor(c);
    const std::vector<COLORREF> before = Recent();
    CCtrlCouleur editor(&host);
    Open(editor, RGB(1, 2, 3), 12);
    // Added as 0x30, 0x20, 0x10, the list reads backwards, so index 2 holds 0x30.
    QTest::mouseClick(editor.m_recent[2].m_hWnd, Qt::LeftButton);
    EXPECT_EQ(editor.m_color, kPalette | 0x30u);
    EXPECT_EQ(editor.m_swatch.m_color, kPalette | 0x30u);
    ASSERT_EQ(host.Count(WM_COLORCHANGED), 1);
    EXPECT_EQ(host.sent.back().wParam, WPARAM(12));
    EXPECT_EQ(host.sent.back().lParam, LPARAM(kPalette | 0x30u));
    EXPECT_EQ(Recent(), before);
}

TEST_F(ColorEditor, PipetteKeepsListedColourInPlaceAndPutsNewOneFirst)
{
    const COLORREF green = kPalette | RGB(10, 200, 30);
    for (int i = 7; i >= 1; --i)
        m_pDoc->AddRecentColor(i == 3 ? green : kPalette | COLORREF(i));
    m_pDoc->AddRecentColor(kPalette | 0x99u); // eight listed, green third
    const std::vector<COLORREF> before = Recent();
    // The list is now 0x99, 1, 2, green, 4, 5, 6, 7, with the newest first, which puts green at
    // index 3.
    ASSERT_EQ(before[3], green);
    CCtrlCouleur editor(&host);
    Open(editor, RGB(1, 2, 3), 9);

    // Already listed: the colour is taken, the order stays.
    PickWithPipette(editor, QColor(10, 200, 30));
    // The screen yields plain 10, 200, 30. The palette flag has to be added before the search, or
    // the colour would count as new and move to the front.
    EXPECT_EQ(editor.m_color, green);
    EXPECT_EQ(editor.m_swatch.m_color, green);
    EXPECT_EQ(Recent(), before);
    ASSERT_EQ(host.Count(WM_COLORCHANGED), 1);
    EXPECT_EQ(host.sent.back().wParam, WPARAM(9));
    EXPECT_EQ(host.sent.back().lParam, LPARAM(green));

    // A new colour goes first and the eighth drops.
    const COLORREF blue = kPalette | RGB(20, 40, 220);
    PickWithPipette(editor, QColor(20, 40, 220));
    EXPECT_EQ(editor.m_color, blue);
    std::vector<COLORREF> expected = {blue};
    // One in front, one off the end: blue, 0x99, 1, 2, green, 4, 5, 6.
    expected.insert(expected.end(), before.begin(), before.end() - 1);
    EXPECT_EQ(Recent(), expected);
    EXPECT_EQ(editor.m_recent[0].m_color, blue);
    EXPECT_EQ(VisibleSamples(editor), 8);
    EXPECT_EQ(host.Count(WM_COLORCHANGED), 2);
}

} // namespace

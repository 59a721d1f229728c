// The editing-mode commands seen from the frame: which mode bars they show
// and hide, what the selection is told, the view's mouse state, the text
// frame that Ctrl+F3 puts into editing, and the values alone without a view;
// the display switches and the fonts used, as the menus reach them.
#include "document/CUserServices.h"
#include "drawing/CListUsedFonts.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewCommands.h"
#include "text/CTextRect.h"
#include "tests/common/QuietUserServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using view_test::ViewScene;

namespace {

// The frame's side of the mode switches, as a log.
class RecordingFrame : public QuietUserServices {
public:
    RecordingFrame() { SetUserServices(this); }
    ~RecordingFrame() override { SetUserServices(nullptr); }

    void UpdateObjectMenu(BOOL bShow, int, std::initializer_list<int>) override
    {
        log.push_back(bShow ? "selected" : "deselected");
    }
    void ShowContextBar(ContextBar) override { log.push_back("context bar"); }
    void ShowModeBar(EditMode kind, BOOL bShow) override
    {
        log.push_back((bShow ? "show " : "hide ") + std::to_string(ToInt(kind)));
    }
    void ShowCommandPrompt(UINT nID) override { log.push_back("prompt " + std::to_string(nID)); }
    void ShowUsedFonts(const CListUsedFonts& fonts) override
    {
        for (int i = 0; i < fonts.GetCount(); ++i)
            log.push_back("font " + std::string(LPCTSTR(fonts.GetAt(i).m_face)));
    }

    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The mode commands as the menu, the keys and the mode palette call them.
void Switch(ViewScene& s, EditMode mode)
{
    switch (mode) {
    case EditMode::Selection: s.doc.OnModeSelection(ID_MODE_SELECTION); break;
    case EditMode::GraphicText: s.doc.OnModeGraphicText(ID_MODE_GRAPHIC_TEXT); break;
    case EditMode::TextBlock: s.doc.OnModeTextBlock(ID_MODE_TEXT_BLOCK); break;
    default: s.doc.OnModeDrawing(ID_MODE_DRAWING); break;
    }
}

CTextRect* AddFrame(ViewScene& s, int x, int y)
{
    auto* frame = new CTextRect;
    return view_test::Put(s, frame, x, y);
}

} // namespace

TEST(ModeCommands, SelectionModeAgainTellsTheSelectionAndChangesNoBar)
{
    ViewScene s;
    CDraw* rect = view_test::AddRect(s, 3000000, 3000000);
    s.Page()->SelectObject(rect, FALSE);
    RecordingFrame frame;
    s.view.SetMouseState(29);
    Switch(s, EditMode::Selection);
    EXPECT_EQ(frame.Take(), (Log{"deselected", "selected"}));
    EXPECT_EQ(s.view.GetMouseState(), CPageViewLink::kMouseIdle);
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
}

// Leaving a text mode with only texts selected keeps that mode's bar; with
// another object it goes. Either way the selection's context bar comes.
TEST(ModeCommands, LeavingATextModeKeepsItsBarForTextsOnly)
{
    for (const bool onlyTexts : {true, false}) {
        ViewScene s;
        CDraw* picked = onlyTexts ? static_cast<CDraw*>(AddFrame(s, 3000000, 3000000))
                                  : view_test::AddRect(s, 3000000, 3000000);
        s.Page()->SelectObject(picked, FALSE);
        RecordingFrame frame;
        Switch(s, EditMode::GraphicText);
        EXPECT_EQ(s.app.m_barKind, EditMode::GraphicText);
        Log log = frame.Take();
        EXPECT_NE(std::find(log.begin(), log.end(), "hide 0"), log.end());
        EXPECT_NE(std::find(log.begin(), log.end(), "show 17"), log.end());
        Switch(s, EditMode::Selection);
        log = frame.Take();
        EXPECT_EQ(std::find(log.begin(), log.end(), "hide 17") != log.end(), !onlyTexts) << onlyTexts;
        EXPECT_NE(std::find(log.begin(), log.end(), "show 0"), log.end());
        EXPECT_EQ(s.app.m_mode, EditMode::Selection);
    }
}

// Ctrl+F3 with one text frame: the caret timer at the blink period and the
// frame in editing; with two, nobody edits and the mode starts idle.
TEST(ModeCommands, TextBlockModeEditsASingleFrame)
{
    for (const int frames : {1, 2}) {
        ViewScene s;
        CTextRect* first = AddFrame(s, 3000000, 3000000);
        s.Page()->SelectObject(first, FALSE);
        if (frames == 2)
            s.Page()->SelectObject(AddFrame(s, 8000000, 3000000), TRUE);
        Switch(s, EditMode::TextBlock);
        EXPECT_EQ(s.app.m_mode, EditMode::TextBlock);
        if (frames == 1) {
            EXPECT_EQ(s.view.GetTimerPeriod(kTimerCaret), GetCaretBlinkTime());
            EXPECT_EQ(first->GetEditMode(), 1);
            EXPECT_EQ(s.view.GetMouseState(), CPageViewLink::kMouseEditingText);
        } else {
            EXPECT_EQ(s.view.GetTimerPeriod(kTimerCaret), 0u);
            EXPECT_EQ(first->GetEditMode(), 0);
            EXPECT_EQ(s.view.GetMouseState(), 68);
        }
    }
}

// An insertion (a table, a scroll) ends the text mode it starts in: the
// mode palette, which shows the bar kind, then shows the selection mode the
// program is in.
TEST(ModeCommands, EndingTheTextEditLeavesModeAndPaletteOnTheSelection)
{
    for (const EditMode mode : {EditMode::TextBlock, EditMode::GraphicText}) {
        ViewScene s;
        s.Page()->SelectObject(AddFrame(s, 3000000, 3000000), FALSE);
        RecordingFrame frame;
        Switch(s, mode);
        ASSERT_EQ(s.app.m_barKind, mode);
        s.view.EndCurrentEdits(s.app.m_mode, TRUE);
        EXPECT_EQ(s.app.m_mode, EditMode::Selection) << ToInt(mode);
        EXPECT_EQ(s.app.m_barKind, EditMode::Selection) << ToInt(mode);
    }
}

// A task going back to the drawing mode (code 1) drops the shape being
// drawn; without a view only the mode and bar kind change.
TEST(ModeCommands, TaskCodeAndNoView)
{
    ViewScene s;
    s.doc.OnModeDrawing(ID_MODE_DRAWING);
    s.Page()->m_nConstructionKind = 3;
    s.doc.OnModeDrawing(1);
    EXPECT_EQ(s.Page()->m_nConstructionKind, -1);

    s.doc.RemoveView(&s.view);
    RecordingFrame frame;
    for (UINT code : {UINT(1), UINT(ID_MODE_GRAPHIC_TEXT)}) {
        s.doc.OnModeGraphicText(code);
        EXPECT_EQ(s.app.m_mode, EditMode::GraphicText);
        EXPECT_EQ(s.app.m_barKind, EditMode::GraphicText);
        s.doc.OnModeSelection(code);
    }
    EXPECT_TRUE(frame.Take().empty());
    s.doc.AddView(&s.view);
}

// Entering the zoom mode twice keeps the mode it was entered from.
TEST(ModeCommands, ZoomTwiceKeepsTheEarlierMode)
{
    ViewScene s;
    s.doc.OnModeDrawing(ID_MODE_DRAWING);
    s.doc.EnterZoomMode(0);
    s.doc.EnterZoomMode(0);
    EXPECT_EQ(s.app.m_mode, EditMode::Zoom);
    EXPECT_EQ(s.app.m_barKind, EditMode::Drawing);
}

TEST(DisplayCommands, ThePicturesSwitchFlipsTheDocumentsMarkAndTheFontsUsedComeFromEveryPage)
{
    ViewScene s(2);
    RecordingFrame frame;
    // The switch is the view's command, its mark the document's update.
    auto mark = [&s] {
        CCmdUI ui(ID_VIEW_PICTURES);
        s.doc.OnCmdMsg(ID_VIEW_PICTURES, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui));
        return ui.m_nCheck;
    };
    ASSERT_TRUE(s.doc.m_bShowPictures);
    EXPECT_EQ(mark(), 1);
    view_test::Command(s, ID_VIEW_PICTURES);
    EXPECT_FALSE(s.doc.m_bShowPictures);
    EXPECT_EQ(mark(), 0);
    view_test::Command(s, ID_VIEW_PICTURES);
    EXPECT_EQ(mark(), 1);

    // Two frames in one face, one on each page: the face is listed once.
    CTextRect* first = AddFrame(s, 1000000, 1000000);
    CPage* second = s.doc.GetPage(1);
    auto* other = new CTextRect;
    const POINT at{second->m_ptPosition.x + 1000000, second->m_ptPosition.y + 1000000};
    second->AddOffsetsHead(&at);
    second->InsertObject(at.x, at.y, other, FALSE);
    other->SetParent(second);
    for (CTextRect* text : {first, other})
        strcpy(text->GetBlock()->m_paragraphs[0]->m_runs[0].m_logFont.lfFaceName, "Arial");
    frame.Take();
    s.doc.OnCmdMsg(ID_FONTS_USED, CN_COMMAND, 0);
    const Log fonts = frame.Take();
    EXPECT_EQ(fonts, Log{"font Arial"});
}

TEST(DisplayCommands, TheBarsCombosShowTheirPromptsWhenTheyDropDown)
{
    ViewScene s;
    RecordingFrame frame;
    for (UINT id : {ID_ZOOM_COMBO, ID_FONT_COMBO, ID_SIZE_COMBO, ID_LINE_WIDTH_COMBO, ID_TOOL_SIDES, ID_TOOL_RATIO,
                    ID_TOOL_CORNER, ID_FILL_MODE_COMBO})
        EXPECT_TRUE(s.doc.OnCmdMsg(id, CBN_DROPDOWN, 0)) << id;
    EXPECT_EQ(frame.Take(), (Log{"prompt 123", "prompt 112", "prompt 114", "prompt 117", "prompt 51342",
                                 "prompt 51345", "prompt 51347", "prompt 32830"}));
    // Other notifications and other boxes show nothing.
    EXPECT_FALSE(s.doc.OnCmdMsg(ID_ZOOM_COMBO, CBN_CLOSEUP, 0));
    EXPECT_FALSE(s.doc.OnCmdMsg(ID_TOOL_SIDES_LABEL, CBN_DROPDOWN, 0));
    EXPECT_TRUE(frame.Take().empty());
}

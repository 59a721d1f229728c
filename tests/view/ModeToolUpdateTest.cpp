// Check marks of the mode and drawing-tool commands, and the drawing bar's
// option boxes, as the mode and tool change.
#include "platform/win/CCmdUI.h"
#include "platform/win/CWnd.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

using view_test::ViewScene;

namespace {

CCmdUI DocUpdate(ViewScene& s, UINT id, CWnd* pBar = nullptr)
{
    CCmdUI ui(id);
    ui.m_pOther = pBar;
    s.doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui));
    return ui;
}

// A bar holding the drawing tools' six option controls.
struct OptionBar {
    static constexpr UINT kIds[6] = {ID_TOOL_SIDES, ID_TOOL_SIDES_LABEL, ID_TOOL_RATIO,
                                     ID_TOOL_RATIO_LABEL, ID_TOOL_CORNER, ID_TOOL_CORNER_LABEL};
    OptionBar()
    {
        bar.Create("", "", 0, CRect(0, 0, 300, 20), nullptr, 1);
        for (int i = 0; i < 6; ++i) {
            controls[i] = std::make_unique<CWnd>();
            controls[i]->Create("", "", WS_VISIBLE, CRect(i * 40, 0, i * 40 + 30, 20), &bar, kIds[i]);
        }
    }
    ~OptionBar()
    {
        for (auto& c : controls)
            c->DestroyWindow();
        bar.DestroyWindow();
    }
    void SetAll(BOOL bOn)
    {
        for (auto& c : controls)
            c->EnableWindow(bOn);
    }
    std::array<bool, 6> Enabled() const
    {
        std::array<bool, 6> out{};
        for (int i = 0; i < 6; ++i)
            out[i] = controls[i]->IsWindowEnabled() != FALSE;
        return out;
    }
    CWnd bar;
    std::unique_ptr<CWnd> controls[6];
};

} // namespace

TEST(ModeToolUpdate, ChecksFollowTheModeAndTheTool)
{
    ViewScene s;
    auto command = [&s](UINT id) { return [&s, id] { s.doc.OnCmdMsg(id, CN_COMMAND, 0); }; };
    const UINT modes[] = {51191, 51192, 32828, 51194, 51319};
    const UINT tools[] = {51197, 51198, 51200, 51201, 51199, 51207, 51277, 51278, 51208, 51209, 51210, 51279};
    const struct {
        const char* name;
        std::function<void()> act;
        UINT mode; // the one mode command checked
        UINT tool; // the one tool command checked
    } steps[] = {
        {"start", [] {}, 51191, 51197},
        {"drawing mode", command(51194), 51194, 51197},
        {"rectangle", command(51207), 51194, 51207},
        {"star", command(51279), 51194, 51279},
        {"polygon", command(51278), 51194, 51278},
        {"rounded rectangle", command(51208), 51194, 51208},
        // Zooming keeps the mark of the mode it was entered from.
        {"zoom",
         [&s] {
             s.view.OnCmdMsg(51212, CN_COMMAND, 0);
             EXPECT_EQ(s.app.m_mode, EditMode::Zoom);
         }, 51194, 51208},
        {"graphic text", command(51192), 51192, 51208},
        {"text block", command(32828), 32828, 51208},
        {"reshape", [&s] { s.view.OnCmdMsg(51319, CN_COMMAND, 0); }, 51319, 51208},
        {"selection", command(51191), 51191, 51208},
    };
    for (const auto& step : steps) {
        step.act();
        for (UINT id : modes)
            EXPECT_EQ(DocUpdate(s, id).m_nCheck, id == step.mode ? 1 : 0) << step.name << " " << id;
        for (UINT id : tools)
            EXPECT_EQ(DocUpdate(s, id).m_nCheck, id == step.tool ? 1 : 0) << step.name << " " << id;
    }
}

// The polygon's, rounded rectangle's and star's updates enable the option
// controls of the bar that asks: whatever order they run in and whatever
// the controls showed before, each tool ends with its own set.
TEST(ModeToolUpdate, OptionControlsFollowTheToolInEveryOrderOfTheThreeUpdates)
{
    ViewScene s;
    OptionBar bar;
    //                    sides  label  ratio  label  corner label
    using Row = std::array<bool, 6>;
    const Row none{}, sides{true, true, false, false, false, false};
    const Row star{true, true, true, true, false, false}, corner{false, false, false, false, true, true};
    auto expected = [&](int tool) { return tool == 11 ? star : tool == 7 ? sides : tool == 8 ? corner : none; };
    for (int tool = 0; tool < 12; ++tool) {
        std::array<UINT, 3> order{ID_TOOL_POLYGON, ID_TOOL_ROUND_RECT, ID_TOOL_STAR};
        std::sort(order.begin(), order.end());
        do {
            for (BOOL before : {FALSE, TRUE}) {
                s.doc.m_nTool = tool;
                bar.SetAll(before);
                for (UINT id : order)
                    DocUpdate(s, id, &bar.bar);
                EXPECT_EQ(bar.Enabled(), expected(tool))
                    << "tool " << tool << " order " << order[0] << "," << order[1] << "," << order[2];
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
    // A menu item's update (no bar) touches no control.
    bar.SetAll(TRUE);
    s.doc.m_nTool = 0;
    DocUpdate(s, ID_TOOL_STAR);
    EXPECT_EQ(bar.Enabled(), (Row{true, true, true, true, true, true}));
}

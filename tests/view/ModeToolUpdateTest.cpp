// Check marks of the mode and drawing-tool commands, and the drawing bar's
// option boxes, as the mode and tool change.
#include "platform/win/CCmdUI.h"
#include "tests/view/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using view_test::ViewScene;

namespace {

CCmdUI DocUpdate(ViewScene& s, UINT id)
{
    CCmdUI ui(id);
    s.doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui));
    return ui;
}

} // namespace

TEST(ModeToolUpdate, ChecksFollowTheModeAndToolAndTheBoxesTheirTools)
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
        std::vector<UINT> enabled;
        std::vector<UINT> disabled;
    } steps[] = {
        {"start", [] {}, 51191, 51197, {}, {51342, 51345, 51347}},
        {"drawing mode", command(51194), 51194, 51197, {}, {}},
        {"rectangle", command(51207), 51194, 51207, {}, {51342, 51343, 51345, 51347}},
        {"star", command(51279), 51194, 51279, {51342, 51343, 51344, 51345}, {51346, 51347}},
        {"polygon", command(51278), 51194, 51278, {51342, 51343}, {51344, 51345, 51347}},
        {"rounded rectangle", command(51208), 51194, 51208, {51346, 51347}, {51342, 51345}},
        // Zooming keeps the mark of the mode it was entered from.
        {"zoom",
         [&s] {
             s.view.OnCmdMsg(51212, CN_COMMAND, 0);
             EXPECT_EQ(s.app.m_mode, EditMode::Zoom);
         }, 51194, 51208, {}, {}},
        {"graphic text", command(51192), 51192, 51208, {}, {}},
        {"text block", command(32828), 32828, 51208, {}, {}},
        {"reshape", [&s] { s.view.OnCmdMsg(51319, CN_COMMAND, 0); }, 51319, 51208, {}, {}},
        {"selection", command(51191), 51191, 51208, {}, {}},
    };
    for (const auto& step : steps) {
        step.act();
        for (UINT id : modes)
            EXPECT_EQ(DocUpdate(s, id).m_nCheck, id == step.mode ? 1 : 0) << step.name << " " << id;
        for (UINT id : tools)
            EXPECT_EQ(DocUpdate(s, id).m_nCheck, id == step.tool ? 1 : 0) << step.name << " " << id;
        for (UINT id : step.enabled)
            EXPECT_TRUE(DocUpdate(s, id).m_bEnabled) << step.name << " " << id;
        for (UINT id : step.disabled)
            EXPECT_FALSE(DocUpdate(s, id).m_bEnabled) << step.name << " " << id;
    }
}

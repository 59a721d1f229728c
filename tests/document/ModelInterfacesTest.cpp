// The built-in answers of the interfaces the application installs: without
// an application the model behaves as it did without an application object.
#include "document/CAppState.h"
#include "document/CPaperSizeTable.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "drawing/CSettings.h"
#include "platform/win/AfxMessageBox.h"

#include <gtest/gtest.h>

TEST(ModelInterfaces, BuiltInStateAnswersAsWithoutAnApplication)
{
    // The test stops here if an application object is installed, because everything below holds
    // only for the built-in state.
    ASSERT_FALSE(AppStateInstalled());
    CAppState& state = AppState();
    // The built-in state accepts the setter but drops the value, so the getter still reports
    // Selection. SetBatchUpdate below behaves alike: 1 is passed in and 0 is read back.
    state.SetEditMode(EditMode::Drawing, TRUE);
    EXPECT_EQ(state.GetEditMode(), EditMode::Selection) << "the mode of no application stays";
    EXPECT_FALSE(state.GetBarKind().has_value());
    state.SetBatchUpdate(1);
    EXPECT_EQ(state.GetBatchUpdate(), 0);
    EXPECT_FALSE(AppViewSuspended());
    EXPECT_FALSE(state.GetSettings().has_value());
    EXPECT_FALSE(state.GetDefaultShadowColor().has_value());
    EXPECT_EQ(state.GetGridItems(), nullptr);
    EXPECT_GT(state.GetPaperSizes().GetCount(), 1);
    // The path starts non-empty so that the IsEmpty check proves the call cleared it, besides
    // returning 0.
    CString path = "kept";
    EXPECT_EQ(state.ResolveResourcePath(path, nullptr, "a.png", 4, 0), 0);
    EXPECT_TRUE(path.IsEmpty());
    // With no substitution table to consult, the fallback passed as second argument comes back.
    EXPECT_EQ(state.GetFontSubstitute("Old Face", "Arial"), CString("Arial"));
    EXPECT_EQ(state.GetActiveDocument(), nullptr);
    EXPECT_EQ(state.GetActiveView(), nullptr);
    CTavixDoc doc;
    EXPECT_EQ(state.FindDocumentView(&doc), nullptr);
}

TEST(ModelInterfaces, BuiltInUserServicesShowPlainBoxesAndNothingElse)
{
    // The script answers the one expected box with IDNO and records it, so both the returned
    // answer and the box type can be checked.
    CMessageBoxScript boxes({IDNO});
    EXPECT_EQ(UserServices().ShowMessage(CString("Question ?"), MB_YESNO), IDNO);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].type, UINT(MB_YESNO));
    // Menus, bars, swatches and progress have nothing to update.
    UserServices().UpdateObjectMenu(TRUE, 2, {-1, 1});
    UserServices().ShowContextBar(ContextBar::Object);
    UserServices().SetColorSwatches(CSettings(), 0, CUserServices::kNoSwatchColor);
    UserServices().ShowProgress();
    UserServices().SetProgressPos(50);
    UserServices().HideProgress();
    // The count is still 1, so none of the calls above opened a box.
    EXPECT_EQ(boxes.Count(), 1);
}

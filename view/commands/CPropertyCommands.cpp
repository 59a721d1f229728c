/*
 * Carries out property commands on the view's selection and keeps the colour and text bars in step
 * with it. A handler typically reads the selection, returns quietly when something it needs is
 * absent, runs a modal dialog and hands a task to the document's m_taskStack as one undo step.
 * Changes that belong together are gathered in a CMultiTask and pushed once. Internal names and
 * the default styles are written directly, without undo. The view's four style records link the
 * parts: 0 and 1 for shapes, 2 and 3 for text, the even ones shown with nothing selected and the
 * odd ones for a selection.
 */
#include "view/commands/CPropertyCommands.h"
#include "view/commands/CInsertCommands.h"
#include "view/commands/CPictureCommands.h"

#include "pictures/CTvxBmp.h"

#include "document/CAppState.h"
#include "view/dialogs/color/CColorsBar.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "view/ContentLocator.h"
#include "view/CViewFrame.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CDraw.h"
#include "drawing/CLine.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/KeyboardLayout.h"
#include "drawing/KeyboardCharset.h"
#include "pictures/CMetafileObject.h"
#include "pictures/CTvxBmp.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "text/CTextDraw.h"
#include "tables/CBarCode.h"
#include "tables/CCalende.h"
#include "view/dialogs/tables/CDlgCalende.h"
#include "view/dialogs/tables/CDlgCodeBarres.h"
#include "undo/CBarCodePropertiesTask.h"
#include "undo/CCalendeTasks.h"
#include "undo/CUndoServices.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CChangeZorderTask.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CHabillageTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "undo/CReplicateTask.h"
#include "undo/CTransformObjectTask.h"
#include "view/CTavixView.h"
#include "view/tools/CTextTool.h"
#include "view/commands/CColorCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/dialogs/CDlgHabit.h"
#include "view/dialogs/CDlgInternalName.h"
#include "view/dialogs/CDlgProperty.h"
#include "view/dialogs/CDlgReplication.h"
#include "view/dialogs/CDlgZorder.h"
#include "view/input/MouseStates.h"

#include <QLocale>

#include <vector>

// Several ids share a handler, so changing OnObjectProperties also changes ID_CHANGE_DATE.
// ID_TRANSFORM_PALETTE has just its enabling here, by the same rule as the size command. Commands
// without an update entry in this map, such as ID_TEXT_WRAP and ID_MANAGER_DELETE, depend on the
// tests at the start of their handlers.
BEGIN_MESSAGE_MAP(CPropertyCommands, CViewCommands)
    ON_COMMAND(ID_OBJECT_PROPERTIES, OnObjectProperties)
    ON_COMMAND(ID_OBJECT_PROPERTIES_ALT, OnObjectProperties)
    ON_COMMAND(ID_CHANGE_DATE, OnObjectProperties)
    ON_COMMAND(ID_OBJECT_POSITION, OnObjectPosition)
    ON_COMMAND(ID_OBJECT_SIZE, OnObjectSize)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_POSITION, OnUpdateObjectPosition)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_SIZE, OnUpdateObjectSize)
    ON_UPDATE_COMMAND_UI(ID_TRANSFORM_PALETTE, OnUpdateObjectSize)
    ON_COMMAND(ID_TEXT_WRAP, OnTextWrap)
    ON_COMMAND(ID_REPLICATION, OnReplication)
    ON_UPDATE_COMMAND_UI(ID_REPLICATION, OnUpdateReplication)
    ON_COMMAND(ID_INITIAL_PROPORTION, OnInitialProportion)
    ON_COMMAND(ID_RESET_VALUES, OnResetValues)
    ON_COMMAND(ID_OBJECT_MANAGER, OnObjectManager)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_MANAGER, OnUpdateObjectManager)
    ON_COMMAND(ID_HYPERLINK_KEY, OnHyperlinkKey)
    ON_COMMAND(ID_MANAGER_DUPLICATE, OnManagerDuplicate)
    ON_COMMAND(ID_MANAGER_DELETE, OnManagerDelete)
END_MESSAGE_MAP()

CPropertyCommands::~CPropertyCommands() { delete m_pObjectManager; }

namespace {

// OpenSelectedObject compares GetTableKind with the same 3 as a literal, so the two must change
// together.
constexpr int kTableCalendar = 3;

} // namespace

// Tries the kinds that have a dialog of their own first and falls back to the size page. A new
// kind needs its test before that fallback, and in OpenSelectedObject too if a double click is to
// open it.
void CPropertyCommands::OnObjectProperties()
{
    CDraw* object = m_view.GetSingleSelection();
    if (!m_view.m_pCurrentPage || AppEditMode() != EditMode::Selection || !object)
        return;
    auto* complex = dynamic_cast<CComplexDraw*>(object);
    // The runtime class test is what makes the static_cast valid; an object that answers IsBarCode
    // without being a CBarCode goes on to the tests below.
    if (object->IsBarCode() && object->IsKindOf(RUNTIME_CLASS(CBarCode))) {
        EditBarcode(*static_cast<CBarCode*>(object));
        return;
    }
    if (complex && complex->GetComplexType() == kComplexYearCalendar) {
        EditYearOfCalendars(*complex);
        return;
    }
    // Both conditions are needed: a CCalende with another table kind gets the ordinary size
    // dialog.
    if (auto* calendar = dynamic_cast<CCalende*>(object); calendar && object->GetTableKind() == kTableCalendar) {
        EditCalendar(*calendar);
        return;
    }
    RunSizeDialog(CDlgProperty::kSizePage);
}

// The barcode's dialog; its answer is one undo step.
void CPropertyCommands::EditBarcode(CBarCode& code)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc)
        return;
    CDlgCodeBarreProperties dialog(&m_view);
    dialog.SetFromBarcode(code);
    if (dialog.DoModal() != IDOK)
        return;
    doc->m_taskStack.AddTask(new CBarCodePropertiesTask(doc, dialog.m_nType, dialog.m_strResult,
                                                        dialog.m_bShowNumber, dialog.m_nRotation));
}

// Dialog 751 on the calendar's values; its answer is one undo step.
void CPropertyCommands::EditCalendar(CCalende& calendar)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc)
        return;
    int month = 0, year = 0, dayNames = 0, title = 0;
    calendar.GetDateFields(&month, &year, &dayNames, &title);
    CDlgCalende dialog(&m_view);
    // The title value goes in as it is and comes back as 1 or 0, unlike the year of calendars,
    // which stores 2 or 0.
    dialog.SetFromCalendar(month, year, dayNames, title, 0);
    if (dialog.DoModal() != IDOK)
        return;
    // The task receives the document and the answers but no calendar, so the calendar must still
    // be the selected object when it runs.
    doc->m_taskStack.AddTask(
        new CCalendeTask(doc, dialog.m_nMonthIndex, dialog.GetYear(), dialog.GetDayNameKind(), dialog.m_bTitle ? 1 : 0));
}

// A year of calendars takes the dialog's year and header rows; each
// calendar keeps its month. Its titles name the month alone (kind 2).
void CPropertyCommands::EditYearOfCalendars(CComplexDraw& group)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.m_pCurrentPage;
    if (!doc || !page)
        return;
    // The calendars are collected before any task runs, so the loop that changes them does not
    // walk the group's child list at the same time. Children that are not calendars are left out.
    std::vector<CCalende*> calendars;
    POSITION pos = group.GetFirstChildPosition(nullptr);
    while (pos)
        if (auto* calendar = dynamic_cast<CCalende*>(group.GetNextChild(&pos)))
            calendars.push_back(calendar);
    if (calendars.empty())
        return;
    int month = 0, year = 0, dayNames = 0, title = 0;
    // The first calendar stands for the whole year when the dialog is filled; differing values in
    // the others are not shown and are replaced on OK.
    calendars.front()->GetDateFields(&month, &year, &dayNames, &title);
    CDlgCalende dialog(&m_view);
    // Month 0 is a filler, since each calendar keeps its own. Halving turns the stored title kind
    // into a yes or no: 2 becomes 1 and 0 stays 0. The answer is turned back into 2 or 0 when the
    // tasks are made.
    dialog.SetFromCalendar(0, year, dayNames, title / 2, 1);
    if (dialog.DoModal() != IDOK)
        return;
    auto* multi = new CMultiTask(doc);
    {
        // The batch covers all the selection changes below and ends at the closing brace, before
        // the combined task is pushed.
        CBatchUpdate batch;
        for (auto it = calendars.rbegin(); it != calendars.rend(); ++it) {
            // Of the four values just the month is used again; the dialog's answers replace the
            // other three.
            int own = 0, y = 0, d = 0, t = 0;
            (*it)->GetDateFields(&own, &y, &d, &t);
            // CCalendeTask is not told which calendar to change, so each one is made the sole
            // selection before its task is run. Moving AddAndDo ahead of these lines would apply a
            // month to the wrong calendar.
            page->GetSelectionGroup()->EmptyLists();
            page->SelectObject(*it, FALSE);
            page->GetSelectionGroup()->Refresh();
            multi->AddAndDo(
                new CCalendeTask(doc, own, dialog.GetYear(), dialog.GetDayNameKind(), dialog.m_bTitle ? 2 : 0));
        }
        // Selects the group again, so the user finds the same selection as before the command.
        page->GetSelectionGroup()->EmptyLists();
        page->SelectObject(&group, FALSE);
        page->GetSelectionGroup()->Refresh();
    }
    // Pushed once after the loop, so a single undo takes back the whole year.
    doc->m_taskStack.AddTask(multi);
}

void CPropertyCommands::OnObjectPosition() { RunSizeDialog(CDlgProperty::kPositionPage); }

void CPropertyCommands::OnObjectSize() { RunSizeDialog(CDlgProperty::kSizePage); }

// Shared by the position, size and general property commands; page merely chooses the tab shown
// first. It accepts several selected objects, so a limit to one has to be set by the caller or the
// update handler.
void CPropertyCommands::RunSizeDialog(int page)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || !m_view.m_pCurrentPage || m_view.NothingSelected())
        return;
    try {
        CDlgProperty dialog(doc, &m_view);
        dialog.m_nInitialTab = page;
        // The dialog can put its change on the undo stack while still open, and m_bApplied tells
        // that it did. After OK that step stays. After a cancel without m_bApplied the stack must
        // be left alone, or an earlier, unrelated step would be undone.
        const INT_PTR result = dialog.DoModal();
        // Cancelling must not leave the cancelled change to be redone.
        if (result != IDOK && dialog.m_bApplied)
            doc->m_taskStack.UndoAndDiscardLast();
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

namespace {

// The copy mode a series asks for: -N for a text that is a number N other
// than 0 (digits only), 65 for the letter A; 0 for any other text.
int SeriesMode(CDraw* object)
{
    // A null object is allowed: the cast then gives null and the result is 0. OnReplication relies
    // on this when several objects are selected.
    auto* text = dynamic_cast<CTextDraw*>(object);
    if (!text || object->GetTextKind() == 0)
        return 0;
    CString value;
    text->GetText(value, 0);
    // Blanks are removed at the end alone: "7 " gives -7, while " 7" fails the digit test and
    // gives 0.
    value.TrimRight();
    // The letter is the one positive result and numbers come back negative, so the two kinds of
    // series cannot be confused. A small "a" is no series.
    if (value == "A")
        return 'A';
    // Nine digits at most keep the value within an int: 999999999 is below 2147483647, so neither
    // atoi nor the change of sign can overflow.
    if (value.IsEmpty() || value.GetLength() > 9)
        return 0;
    for (int i = 0; i < value.GetLength(); ++i)
        if (value[i] < '0' || value[i] > '9')
            return 0;
    // Leading zeros are accepted, so "007" gives -7. "000" gives 0, which the caller takes as no
    // series.
    const int n = atoi(value);
    return n != 0 ? -n : 0;
}

} // namespace

void CPropertyCommands::OnReplication()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || !m_view.m_pCurrentPage || m_view.NothingSelected())
        return;
    CDlgReplication dialog(m_view.m_pCurrentPage, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    int columns = 0, rows = 0, stepX = 0, stepY = 0;
    dialog.GetResult(columns, rows, stepX, stepY);
    // A grid of no cell, or of the selection's own cell alone, adds nothing: no empty undo step.
    if (columns <= 0 || rows <= 0 || (columns == 1 && rows == 1))
        return;
    // One int carries either the kind of copy or the start of a series. A series is offered for
    // plain copies alone, never for clones, and refusing the question leaves kCopies in place.
    int mode = dialog.GetCreateClones() ? CReplicateTask::kClones : CReplicateTask::kCopies;
    if (mode == CReplicateTask::kCopies) {
        const int series = SeriesMode(m_view.GetSingleSelection());
        if (series != 0 && AfxMessageBox(IDS_ASK_SERIES, MB_YESNO | MB_ICONQUESTION) == IDYES)
            mode = series;
    }
    doc->m_taskStack.AddTask(new CReplicateTask(doc, mode, columns, rows, stepX, stepY));
}

// Without a page the group stays null, and the chain of tests stops before anything is asked of
// it.
void CPropertyCommands::OnUpdateReplication(CCmdUI* pCmdUI)
{
    // As "Clone": the grid repeats objects of the page, not a member, a
    // cell or a clone.
    CTmpGroup* group = m_view.m_pCurrentPage ? m_view.CurrentSelection() : nullptr;
    pCmdUI->Enable(AppEditMode() == EditMode::Selection && group && !m_view.NothingSelected() &&
                   group->IsTopLevel());
}

void CPropertyCommands::OnUpdateObjectPosition(CCmdUI* pCmdUI)
{
    // Position needs exactly one object, although RunSizeDialog would take several.
    pCmdUI->Enable(AppEditMode() == EditMode::Selection && m_view.GetSingleSelection() != nullptr);
}

void CPropertyCommands::OnUpdateObjectSize(CCmdUI* pCmdUI)
{
    BOOL enable = AppEditMode() == EditMode::Selection && m_view.m_pCurrentPage && !m_view.NothingSelected();
    if (enable) {
        CTmpGroup* group = m_view.CurrentSelection();
        // Every selected object must have bit 0 set in its handle mask; the loop stops at the
        // first that lacks it. A mask of 6 gives 6 & 1 = 0 and disables the command, a mask of 7
        // gives 1 and keeps it enabled.
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos && enable;)
            enable = (group->GetNextChild(&pos)->GetHandleMask() & 1) != 0;
    }
    pCmdUI->Enable(enable);
}

void CPropertyCommands::OnTextWrap()
{
    CDraw* object = m_view.GetSingleSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!object || !doc || !object->CanWrapText())
        return;
    TextWrap wrap;
    object->GetWrap(&wrap);
    // Text can flow inside anything but an open line.
    auto* line = dynamic_cast<CLine*>(object);
    // An object that says it is a line but is no CLine counts as open, so text inside it is not
    // offered.
    const BOOL insideAllowed = !object->IsLine() || (line && line->IsClosed());
    CDlgHabit dialog(&m_view);
    dialog.SetValues(wrap, insideAllowed);
    if (dialog.DoModal() != IDOK)
        return;
    try {
        doc->m_taskStack.AddTask(new CHabillageTask(doc, dialog.GetValues()));
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

void CPropertyCommands::OnInitialProportion()
{
    CDraw* selected = m_view.GetSingleSelection();
    auto* object = dynamic_cast<CMetafileObject*>(selected);
    // At most one of the two pointers is set, and the choice of task below depends on that. With
    // no single selection both casts give null and the command ends.
    auto* picture = object ? nullptr : dynamic_cast<CTvxBmp*>(selected);
    CTavixDoc* doc = m_view.GetTavixDocument();
    if ((!object && !picture) || !doc)
        return;
    try {
        // A null task means there is nothing to restore, and then no undo step is added.
        if (CTask* task = object ? object->MakeInitialProportionTask() : picture->MakeInitialProportionTask()) {
            doc->m_taskStack.AddTask(task);
            // The task repaints where the object is now, not the sides it left.
            m_view.Invalidate(FALSE);
        }
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

// Puts the application's defaults back into the view's styles for shapes and text. Both records
// are built from fresh CSettings objects, so fields not assigned here also return to their initial
// values. Objects on the page are not touched, and nothing goes on the undo stack.
void CPropertyCommands::OnResetValues()
{
    CViewServices* app = ViewServices();
    if (!app)
        return;
    const AppDefaults& d = app->Defaults();
    CSettings shapes;
    shapes.m_fillColor = d.m_color;
    shapes.m_secondColor = d.m_bkColor;
    shapes.m_lineColor = d.m_borderColor;
    shapes.m_shadowColor = d.m_shColor;
    shapes.m_fillKind = kFillSolid;
    CSettings text;
    text.m_lineJoin = 1;
    text.m_fillColor = d.m_textColor;
    text.m_secondColor = 0x02FFFFFF; // palette-relative white
    text.m_lineColor = d.m_textColor;
    text.m_shadowColor = d.m_shColor;
    text.m_fillKind = kFillSolid;
    m_view.StyleRecord(0) = shapes;
    m_view.StyleRecord(2) = text;
    // Records 1 and 3, used for a selection, are copies of 0 and 2, so these two lines must come
    // after the assignments above.
    m_view.StyleRecord(1) = m_view.StyleRecord(0);
    m_view.StyleRecord(3) = m_view.StyleRecord(2);
    m_view.m_curTextAttrs.bold = d.m_bold;
    m_view.m_curTextAttrs.italic = d.m_italic;
    m_view.m_curTextAttrs.underline = d.m_underline;
    m_view.m_curTextAttrs.just[0] = m_view.m_curTextAttrs.just[1] = d.m_just;
    m_view.m_curTextAttrs.extra = 0;
    m_view.m_textColors[0] = d.m_textColor;
    m_view.m_textColors[1] = 0x0200FFFF; // palette-relative yellow highlight
}

// --- Object manager -------------------------------------------------------------

void CPropertyCommands::OnUpdateObjectManager(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->GetChildCount() > 0);
    // A hidden manager still exists as an object with a window, so visibility has to be tested as
    // well for the check mark to be right.
    pCmdUI->SetCheck(m_pObjectManager && m_pObjectManager->m_hWnd && m_pObjectManager->IsWindowVisible());
}

// The manager is a tool window: the page keeps the keyboard, so that the
// main window's keys (F9 to hide it again, Ctrl+Z) still reach it.
void CPropertyCommands::GiveKeyboardBackToView()
{
    if (!m_view.m_hWnd)
        return;
    // Activation comes before the focus, because the keyboard goes to a focused widget only while
    // its window is active.
    m_view.m_hWnd->activateWindow();
    m_view.TakeFocus();
}

// Works as a toggle: a visible manager is hidden, a hidden one shown again, and one without a
// window is built anew.
void CPropertyCommands::OnObjectManager()
{
    if (m_pObjectManager && m_pObjectManager->m_hWnd) {
        if (m_pObjectManager->IsWindowVisible()) {
            m_pObjectManager->ShowWindow(SW_HIDE);
        } else {
            m_pObjectManager->ShowWindow(SW_SHOW);
            // UpdateObjectManager skips a hidden window, so the list may be out of date and is
            // filled again on showing.
            m_pObjectManager->Populate();
            GiveKeyboardBackToView();
        }
        return;
    }
    // Reached with no manager or with one that has lost its window; deleting null does nothing.
    delete m_pObjectManager;
    m_pObjectManager = new CDlgZorder(&m_view);
    if (!m_pObjectManager->Create()) {
        delete m_pObjectManager;
        // The pointer must be cleared after a failed creation, since the destructor and the next
        // call would otherwise use the deleted object.
        m_pObjectManager = nullptr;
        return;
    }
    m_pObjectManager->Populate();
    // At the view's top-left corner, keeping its size.
    CRect view;
    m_view.GetWindowRect(&view);
    CRect own;
    m_pObjectManager->GetWindowRect(&own);
    // Moved while not yet shown, so that it does not appear elsewhere first.
    m_pObjectManager->MoveWindow(view.left, view.top, own.Width(), own.Height());
    m_pObjectManager->ShowWindow(SW_SHOW);
    GiveKeyboardBackToView();
}

void CPropertyCommands::UpdateObjectManager()
{
    if (m_pObjectManager && m_pObjectManager->m_hWnd && m_pObjectManager->IsWindowVisible())
        m_pObjectManager->Refresh();
}

// One key with two uses: in advanced mode with something selected it edits internal names,
// otherwise it toggles the object manager.
void CPropertyCommands::OnHyperlinkKey()
{
    CViewServices* app = ViewServices();
    if (!app || !app->Content().m_advancedMode || m_view.NothingSelected()) {
        OnObjectManager();
        return;
    }
    EditInternalName();
}

// Authoring: the selected objects' internal names, not undoable.
void CPropertyCommands::EditInternalName()
{
    // Expects a selection and a document and tests neither; OnHyperlinkKey has checked the
    // selection before calling.
    CTmpGroup* group = m_view.CurrentSelection();
    CDraw* single = group->GetSingleMember();
    CDlgInternalName dialog(&m_view);
    // With several objects selected the dialog is given no starting name, and OK writes the same
    // name to each of them.
    if (single)
        dialog.SetLink(single->GetInternalName());
    if (dialog.DoModal() != IDOK)
        return;
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
        group->GetNextChild(&pos)->SetInternalName(dialog.GetLink());
    // No task is pushed here, so the document has to be marked as modified by hand.
    m_view.GetTavixDocument()->SetModifiedFlag();
}

void CPropertyCommands::OnManagerDuplicate()
{
    CDraw* source = m_view.GetSingleSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!source || !doc)
        return;
    try {
        CDraw* copy = source->Clone();
        if (!copy)
            return;
        auto* multi = new CMultiTask(doc);
        try {
            // On its source, selected, then just behind it in the stacking order.
            POINT at{0, 0};
            // The offset of the source in the page becomes the place of the copy, so both lie
            // exactly on each other.
            m_view.m_pCurrentPage->GetChildOffset(&at, source);
            copy->SetParent(m_view.m_pCurrentPage);
            multi->AddAndDo(new CCreateObjectTask(doc, copy, at.x, at.y, 0, FALSE,
                                                  CCreateObjectTask::kInteractive, m_view.m_pCurrentPage));
            // This comes second because the copy must already be on the page before the stacking
            // order is changed relative to it.
            multi->AddAndDo(new CChangeZorderTask(doc, source));
        } catch (...) {
            // Until AddTask is called the combined task belongs to this method, so it is deleted
            // here. Rethrowing passes the exception to the outer handler, which reports it.
            delete multi;
            throw;
        }
        doc->m_taskStack.AddTask(multi);
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

void CPropertyCommands::OnManagerDelete()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || m_view.NothingSelected())
        return;
    try {
        // The whole selection goes in one task, so one undo brings all of it back.
        doc->m_taskStack.AddTask(new CDeleteObjectTask(doc, TRUE));
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

// --- The double click on the selection ------------------------------------------

namespace {

constexpr int kSettingsGradientPointOpen = 18;

} // namespace

// Routes a double click by the kind of the selected object, and the first match wins: tag, text,
// tree, part of a group holding a picture, picture, then barcode or calendar. Other objects get no
// dialog. The order matters, as an object may satisfy more than one test.
void CPropertyCommands::OpenSelectedObject(CPoint point)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CDraw* object = m_view.GetSingleSelection();
    // The mouse state has to be read here, before it is reset to idle below. The style recorded is
    // the one the object has at this moment.
    if (m_view.HasMouseState() && m_view.GetMouseState() == MS_GRADIENT_PRESSED && object && doc) {
        CSettings style;
        object->GetSettings(&style);
        doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, style, kSettingsGradientPointOpen));
    }
    // Done before the tests for null, so a double click on nothing also ends a pending mouse
    // action.
    m_view.SetMouseState(MS_IDLE);
    if (!object || !doc)
        return;
    if (object->IsTag()) {
        m_view.Commands<CTextCommands>().OnEditTagText();
        return;
    }
    auto* complex = dynamic_cast<CComplexDraw*>(object);
    if (auto* text = dynamic_cast<CTextDraw*>(object); text && object->GetTextKind() != 0) {
        if (object->IsTextRect()) {
            doc->OnModeTextBlock(ID_MODE_TEXT_BLOCK);
        } else {
            doc->OnModeGraphicText(ID_MODE_GRAPHIC_TEXT);
            // Graphic text has its editing state, edit flag and caret timer set here, after the
            // state was made idle above; the text frame branch needs just the mode change.
            m_view.SetMouseState(CTavixView::kMouseEditingText);
            text->SetEditState(1);
            m_view.StartCaretTimer();
        }
        // The caret where the double click was.
        m_view.Tool<CTextTool>().PlaceCaret(text, point);
        text->UpdateCaret();
        text->ShowCaret();
        return;
    }
    if (object->IsTreeDiagram()) {
        m_view.Commands<CInsertCommands>().OnModifyTree();
        return;
    }
    // A part of a masked picture (or of another group holding a picture) gives the selection to its group.
    if (auto* parent = CComplexDraw::AsComplex(object->GetParent());
        parent && parent != m_view.m_pCurrentPage && parent->ContainsPicture()) {
        // The page is excluded in the test above because it is itself the parent of objects lying
        // directly on it. The old rectangle is taken before SelectObject changes the group, then
        // shifted by the page's selection offset, so that the area of the former selection can be
        // repainted afterwards.
        CTmpGroup* selection = m_view.CurrentSelection();
        CRect old;
        selection->GetRect(&old);
        old.OffsetRect(m_view.m_pCurrentPage->m_ptSelectionOffset);
        object->UpdateUI(0);
        m_view.m_pCurrentPage->SelectObject(parent, FALSE);
        m_view.InvalidateDocRect(old, FALSE, 1);
        parent->UpdateUI(1);
        parent->UpdateStyleBar();
        // Comes last, since the picture command works on the selection, which is now the parent
        // group.
        m_view.Commands<CPictureCommands>().OnChangePicture();
        return;
    }
    if (object->IsPicture() || (complex && complex->ContainsPicture())) {
        m_view.Commands<CPictureCommands>().OnChangePicture();
        return;
    }
    // Restricted to kinds with a dialog of their own, because OnObjectProperties would open the
    // size dialog for anything else.
    if (object->IsBarCode() || object->GetTableKind() == 3 ||
        (complex && complex->GetComplexType() == kComplexYearCalendar))
        OnObjectProperties();
}

// --- The selection bar ------------------------------------------------------------

namespace {

constexpr COLORREF kNone = CColorsBar::kNoColor;

} // namespace

BYTE CPropertyCommands::CurrentKeyboardCharSet() { return CharsetFromLangId(GetKeyboardLanguageId()); }

// First half of a language change: it notes whether the character set differs, and
// OnInputLangChange acts on that. A switch between two languages with the same character set
// leaves mode 0, and the font is kept.
void CPropertyCommands::OnInputLangChangeRequest(const QLocale& locale)
{
    const BYTE charSet = CharsetFromLangId(LanguageIdOfLocale(locale));
    // Compared before the new value is stored on the next line; in the other order the two would
    // always be equal.
    m_view.m_inputLangMode = charSet != m_keyboardCharSet ? 1 : 0;
    m_keyboardCharSet = charSet;
}

void CPropertyCommands::OnInputLangChange()
{
    if (m_view.m_inputLangMode == 0)
        return;
    // Mode 2 marks the change as taken up, and it is set even if no matching font is found below.
    m_view.m_inputLangMode = 2;
    const CViewFrame* frame = ViewFrame();
    CViewServices* app = ViewServices();
    const FontList::Entry* font = frame ? frame->GetStyleBarFontName() : nullptr;
    if (!font || !app)
        return;
    // Face and character set are looked up together, since the same face may be listed for several
    // character sets.
    const int index = app->FindFont(font->face, font->charSet);
    if (index < 0)
        return; // a face the application does not list: the current one stays
    m_view.m_curTextAttrs.font = index;
    m_view.m_curTextAttrs.defaultFont = index;
    // Selected text is written in the new language's face too.
    if (!m_view.NothingSelected())
        m_view.Commands<CTextCommands>().ApplyTextFormat(CChangeStaticTextSettingsTask::kFace);
}

// The caller must have loaded the record if it is to match the object. For several objects
// UpdateContextBars passes record 1 or 3 without loading it, so the bar shows what that record
// last held.
void CPropertyCommands::ShowSelectionStyle(int record, COLORREF first, COLORREF second)
{
    m_nShownRecord = record;
    GetColorsBar().SetColors(m_view.StyleRecord(record), first, second);
    m_view.Commands<CColorCommands>().FollowSelection(record, first, second);
}

void CPropertyCommands::UpdateContextBars()
{
    CTmpGroup* group = m_view.CurrentSelection();
    if (!group)
        return;
    CViewServices* app = ViewServices();
    // Without the application services the mode counts as plain selection and the frame as not
    // full screen.
    const EditMode mode = app ? app->Mode() : EditMode::Selection;
    const CViewFrame* frame = app ? app->MainFrame() : nullptr;
    // Full screen and the other modes skip just this refresh; the colours and text attributes
    // below are still brought up to date.
    if (!(frame && frame->IsFullScreen()) && (mode == EditMode::Selection || mode == EditMode::TextBlock || mode == EditMode::GraphicText))
        group->UpdateStyleBar();

    const int count = group->GetChildCount();
    CTextCommands& text = m_view.Commands<CTextCommands>();
    if (count == 0) {
        // The text style bars show what new text would take.
        text.ShowTextFontInStyleBars();
        // No object is selected, so the records for new objects apply: 2 while writing graphic
        // text, 0 otherwise. The swatches are cleared and the colour commands get -1 in place of a
        // record.
        m_nShownRecord = mode == EditMode::GraphicText ? 2 : 0;
        for (int i = 0; i < 6; ++i)
            GetColorsBar().SetSwatchColor(kNone, i);
        m_view.Commands<CColorCommands>().FollowSelection(-1, kNone, kNone);
        m_view.RefreshTransformDialogs();
        return;
    }
    if (count > 1) {
        text.ShowTextFontInStyleBars();
        ShowSelectionStyle(group->ContainsText(2) ? 3 : 1, kNone, kNone);
        return;
    }
    CDraw* object = group->GetSingleMember();
    // Starts from the case of a plain shape, record 1 without text colours. A table or text frame
    // keeps record 1 but shows the view's two text colours. Graphic text, a TTChar or a tree takes
    // record 3 and shows its fill as the first colour, with no second one.
    int record = 1;
    bool textColors = false;   // the view's current text colours
    bool fillAsText = false;   // the record's fill colour as the text colour
    // Tables are tested before text, so an object answering to both is treated as a table.
    if (object->GetTableKind() != 0) {
        text.SyncTextAttributes(object);
        textColors = true;
    } else if (object->GetTextKind() != 0) {
        text.SyncTextAttributes(object);
        if (object->IsTextRect()) {
            textColors = true;
        } else {
            record = 3;
            fillAsText = true;
        }
    } else if (object->IsTTChar() || object->IsTreeDiagram()) {
        record = 3;
        fillAsText = true;
    } else {
        text.ShowTextFontInStyleBars();
    }
    // Overwrites the view's record with the object's settings. It must come before the colours are
    // chosen, since the fill colour is read back from this same record.
    object->GetSettings(&m_view.StyleRecord(record));
    COLORREF first = kNone, second = kNone;
    if (textColors) {
        first = m_view.m_textColors[0];
        second = m_view.m_textColors[1];
    } else if (fillAsText) {
        first = m_view.StyleRecord(record).m_fillColor;
    }
    ShowSelectionStyle(record, first, second);
}

/*
 * Both handlers run the same template and differ only in the task class, which receives a callback
 * for making text frames and reports through its count whether there is anything to do.
 */
#include "view/commands/CTextPouringCommands.h"

#include "document/CTavixDoc.h"
#include "platform/gdi/GdiFontTypes.h"
#include "resources/CommandIds.h"
#include "text/CTextRect.h"
#include "undo/CHabitTasks.h"
#include "view/CTavixView.h"
#include "view/tools/NewText.h"

BEGIN_MESSAGE_MAP(CTextPouringCommands, CViewCommands)
    ON_COMMAND(ID_TEXT_INSIDE, OnPlaceTextInside)
    ON_COMMAND(ID_DRESS_PAGE, OnDressPage)
END_MESSAGE_MAP()

template <class Task>
void CTextPouringCommands::PushPouring()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || !m_view.m_pCurrentPage)
        return;
    // The new frames take the view's current text attributes, as a frame
    // the user draws does; without a usable font, the poured frame's look.
    CTavixView& view = m_view;
    const NewTextFrameMaker makeFrame = [&view](int width, int height) -> CTextRect* {
        LOGFONT font;
        BuildNewTextFont(view, &font);
        // Tested before the allocation, so a refusal leaves no frame to free.
        if (font.lfHeight <= 0 || !font.lfFaceName[0])
            return nullptr;
        auto* frame = new CTextRect;
        CreateFrameInCurrentText(view, frame, width, height);
        return frame;
    };
    auto* task = new Task(doc, makeFrame);
    // A task with a count of 0 would put an empty step on the stack, so it is deleted here; once
    // added, it is no longer this function's to delete.
    if (task->GetCount() > 0)
        doc->m_taskStack.AddTask(task);
    else
        delete task;
}

void CTextPouringCommands::OnPlaceTextInside() { PushPouring<CHabitInterieurTask>(); }

void CTextPouringCommands::OnDressPage() { PushPouring<CHabitFondTask>(); }

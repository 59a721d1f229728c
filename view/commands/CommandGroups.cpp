/*
 * Gives a view its set of command groups by naming each group class once in a call to the view's
 * Commands template. The groups derive from CViewCommands and hold a reference to that view, so
 * they must not be used after it is gone. A new group needs both its header above and a line in
 * the function below.
 */
#include "view/commands/CommandGroups.h"

#include "view/CTavixView.h"
#include "view/commands/CAlignTargetCommands.h"
#include "view/commands/CArrangeCommands.h"
#include "view/commands/CCloneCommands.h"
#include "view/commands/CColorCommands.h"
#include "view/commands/CConstructionCommands.h"
#include "view/commands/CDeformationCommands.h"
#include "view/commands/CObjectStyleCommands.h"
#include "view/commands/CEditCommands.h"
#include "view/commands/CInsertCommands.h"
#include "view/commands/CLineStyleCommands.h"
#include "view/commands/CObjectZoomCommands.h"
#include "view/commands/CPageBackgroundCommands.h"
#include "view/commands/CPageCommands.h"
#include "view/commands/CPageFormatCommands.h"
#include "view/commands/CPropertyCommands.h"
#include "view/commands/CShapeStyleCommands.h"
#include "view/commands/CParagraphCommands.h"
#include "view/commands/CPictureCommands.h"
#include "view/commands/CAddressBookCommands.h"
#include "view/commands/CScanCommands.h"
#include "view/commands/CSpellingCommands.h"
#include "view/commands/CTableCommands.h"
#include "view/commands/CStackingCommands.h"
#include "view/commands/CTextPouringCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/commands/CTransformDialogCommands.h"
#include "view/commands/CHtmlMailCommands.h"
#include "view/print/CPrintCommands.h"

// No two groups (nor a group and the view) handle the same command or update, so this order changes no routing; it
// follows the menus.
void MakeCommandGroups(CTavixView& view)
{
    // Should a later group come to handle an ID that an earlier one already handles, the order
    // would start to matter, since the view offers a command to the groups in turn.
    view.Commands<CEditCommands>();
    view.Commands<CStackingCommands>();
    view.Commands<CArrangeCommands>();
    view.Commands<CAlignTargetCommands>();
    view.Commands<CPageCommands>();
    view.Commands<CPageFormatCommands>();
    view.Commands<CPageBackgroundCommands>();
    view.Commands<CPropertyCommands>();
    view.Commands<CCloneCommands>();
    // This group maps two commands and no update handlers, so it checks for a document and a
    // current page when a command runs.
    view.Commands<CTextPouringCommands>();
    view.Commands<CDeformationCommands>();
    view.Commands<CLineStyleCommands>();
    view.Commands<CShapeStyleCommands>();
    view.Commands<CColorCommands>();
    view.Commands<CObjectStyleCommands>();
    view.Commands<CObjectZoomCommands>();
    view.Commands<CPictureCommands>();
    view.Commands<CInsertCommands>();
    view.Commands<CScanCommands>();
    view.Commands<CAddressBookCommands>();
    view.Commands<CSpellingCommands>();
    // Here each command has an update handler too, so both entries of a pair must stay in the same
    // group's map.
    view.Commands<CTransformDialogCommands>();
    view.Commands<CTextCommands>();
    view.Commands<CParagraphCommands>();
    view.Commands<CTableCommands>();
    view.Commands<CPrintCommands>();
    view.Commands<CConstructionCommands>();
    view.Commands<CHtmlMailCommands>();
}

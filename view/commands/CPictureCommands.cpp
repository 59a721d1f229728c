/*
 * Carries out the menu and toolbar commands for pictures, picture-filled graphic text and masked
 * groups. The message map pairs commands with update handlers, and both sides go through the same
 * small finders, which return null when the selection does not fit. A typical command finds its
 * target, asks its question through the runner that PictureDialogs returns, and gives a task to
 * the document's stack, so that undo covers it. Inverting a mask and linking a file bypass the
 * stack and set the modified flag themselves. Where edits in progress are ended first, the
 * selection is read again afterwards if a pointer to it is needed.
 */
#include "view/commands/CPictureCommands.h"

#include "view/CViewServices.h"
#include "view/CWndPageTabs.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBmp.h"
#include "pictures/CForeBmp.h"
#include "pictures/CMetafileObject.h"
#include "pictures/CTvxBmp.h"
#include "pictures/SEffet.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/StringIds.h"
#include "undo/CChangeBitmapTask.h"
#include "undo/CChangeTTBitmapTask.h"
#include "undo/CEffetTask.h"
#include "undo/CMultiTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CSuppressCloneTask.h"
#include "undo/CPictureMaskTasks.h"
#include "undo/CPictureTasks.h"
#include "undo/CTransformObjectTask.h"
#include "undo/CUngroupTask.h"
#include "view/CTavixView.h"
#include "view/commands/PictureCut.h"
#include "view/commands/PictureDialogLink.h"
#include "view/dialogs/CPictureDialogs.h"
#include "view/commands/SelectionMembers.h"
#include "view/input/MouseStates.h"
#include "view/tools/CCropTool.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// The static runner lives as long as the program, so the pointer below has a valid target from the
// start and can return to it at any time.
CPictureDialogs g_programPictureDialogs;
CPictureDialogRunner* g_pictureDialogs = &g_programPictureDialogs;

// The group of the effects sheet each command of the effects menu opens.
int EffectGroupOf(UINT nID)
{
    // The result is the group's zero-based position; -1 marks an id that opens no group, and
    // OnEffects then shows nothing.
    switch (nID) {
    case ID_PICTURE_EFFECTS: // the picture's own item in the menu bar, on the first group
    case ID_EFFECTS_RELIEF: return 0;
    case ID_EFFECTS_TEXTURES: return 1;
    case ID_EFFECTS_ARTISTIC: return 2;
    case ID_EFFECTS_LIGHT: return 3;
    case ID_EFFECTS_OPTICAL: return 4;
    case ID_EFFECTS_DEFORMATIONS: return 5;
    case ID_EFFECTS_OTHERS: return 6;
    default: return -1;
    }
}

// The picture's own file is there, with the size it had when read.
bool OriginalFileIsThere(const CDIB& dib)
{
    // Size is the whole test of identity: a file of the same name but another length counts as
    // missing, and OnLinkPicture then asks for the original.
    const QFileInfo file(dib.m_strFileName.ToQString());
    return !dib.m_strFileName.IsEmpty() && file.isFile() && file.size() == dib.m_nDiskSize;
}

// Effect type numbers shared by the code that adds an effect and the code that looks for it again:
// OnRestoreColors finds black-and-white and colorize effects by these values, so both sides must
// change together.
constexpr int kEffectBlackAndWhite = 7, kEffectColorize = 11;
constexpr int kMaskedPicture = CMasqueBMPTask::kMaskedPicture, kInvertedMask = CMasqueBMPTask::kInvertedMask;

// Wider than SinglePicture: a metafile counts too, which lets the mask commands accept one beside
// a shape.
bool IsPictureLike(CDraw* object) { return object->IsPicture() || object->IsWmf() || object->IsEmf(); }

} // namespace

// The effects entries use ON_COMMAND_EX because that form passes the command id, from which the
// one handler works out the group. A new effects command needs its entry here and its case in
// EffectGroupOf, or it opens nothing.
BEGIN_MESSAGE_MAP(CPictureCommands, CViewCommands)
    ON_COMMAND(ID_PICTURE_BLACK_WHITE, OnBlackAndWhite)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_BLACK_WHITE, OnUpdateSinglePicture)
    ON_COMMAND(ID_PICTURE_RESTORE_COLORS, OnRestoreColors)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_RESTORE_COLORS, OnUpdateSinglePicture)
    ON_COMMAND(ID_INITIAL_PROPORTION, OnInitialProportion)
    ON_UPDATE_COMMAND_UI(ID_INITIAL_PROPORTION, OnUpdateSingleObject)
    ON_COMMAND(ID_CHANGE_PICTURE, OnChangePicture)
    ON_UPDATE_COMMAND_UI(ID_CHANGE_PICTURE, OnUpdateChangePicture)
    ON_COMMAND(ID_TEXT_TO_MASK, OnTextToPictureMask)
    ON_UPDATE_COMMAND_UI(ID_TEXT_TO_MASK, OnUpdateTextToPictureMask)
    ON_COMMAND(ID_REMOVE_TEXT_PICTURE, OnRemoveTextPicture)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_TEXT_PICTURE, OnUpdateRemoveTextPicture)
    ON_COMMAND(ID_PICTURE_CROP, OnCrop)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_CROP, OnUpdateCrop)
    ON_COMMAND(ID_CROP_CANCEL, OnCropCancel)
    ON_UPDATE_COMMAND_UI(ID_CROP_CANCEL, OnUpdateCropCancel)
    ON_COMMAND(ID_MASK_WITH_SHAPE, OnMaskWithShape)
    ON_COMMAND(ID_MASK_WITH_SHAPE_DIRECT, OnMaskWithShapeDirect)
    ON_UPDATE_COMMAND_UI(ID_MASK_WITH_SHAPE, OnUpdateMaskWithShape)
    ON_UPDATE_COMMAND_UI(ID_MASK_WITH_SHAPE_DIRECT, OnUpdateMaskWithShape)
    ON_COMMAND(ID_INVERT_MASK, OnInvertMask)
    ON_COMMAND(ID_CONVERT_TO_TRANSPARENT, OnConvertToTransparent)
    ON_UPDATE_COMMAND_UI(ID_CONVERT_TO_TRANSPARENT, OnUpdateMaskedPicture)
    ON_COMMAND(ID_FIT_TO_MASK, OnFitToMask)
    ON_COMMAND(ID_MOVE_MASK, OnMoveMask)
    ON_COMMAND(ID_MOVE_MASKED_PICTURE, OnMoveMaskedPicture)
    ON_COMMAND(ID_SELECT_MASKED_PICTURE, OnSelectMaskedPicture)
    ON_UPDATE_COMMAND_UI(ID_INVERT_MASK, OnUpdateMaskedPicture)
    ON_UPDATE_COMMAND_UI(ID_FIT_TO_MASK, OnUpdateMaskedPicture)
    ON_UPDATE_COMMAND_UI(ID_MOVE_MASK, OnUpdateMaskedPicture)
    ON_UPDATE_COMMAND_UI(ID_MOVE_MASKED_PICTURE, OnUpdateMaskedPicture)
    ON_UPDATE_COMMAND_UI(ID_SELECT_MASKED_PICTURE, OnUpdateMaskedPicture)
    ON_COMMAND(ID_PICTURE_CUT_TO_GRID, OnCutPictureToGrid)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_CUT_TO_GRID, OnUpdateSinglePicture)
    ON_COMMAND(ID_PICTURE_LINK, OnLinkPicture)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_LINK, OnUpdateLinkPicture)
    ON_COMMAND(ID_PICTURE_TRANSPARENCY, OnTransparency)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_TRANSPARENCY, OnUpdateSinglePicture)
    ON_COMMAND(ID_PICTURE_FRAME, OnPictureFrame)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_FRAME, OnUpdateSinglePicture)
    ON_COMMAND(ID_PICTURE_COLORIZE, OnColorize)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_COLORIZE, OnUpdateSinglePicture)
    ON_COMMAND(ID_PICTURE_REMOVE_EFFECTS, OnRemoveEffects)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_REMOVE_EFFECTS, OnUpdateSinglePicture)
    ON_COMMAND(ID_PICTURE_ADJUST_COLORS, OnAdjustColors)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_ADJUST_COLORS, OnUpdateSingleObject)
    ON_COMMAND_EX(ID_PICTURE_EFFECTS, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_EFFECTS, OnUpdateSinglePicture)
    ON_COMMAND_EX(ID_EFFECTS_RELIEF, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_EFFECTS_RELIEF, OnUpdateSingleObject)
    ON_COMMAND_EX(ID_EFFECTS_TEXTURES, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_EFFECTS_TEXTURES, OnUpdateSingleObject)
    ON_COMMAND_EX(ID_EFFECTS_ARTISTIC, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_EFFECTS_ARTISTIC, OnUpdateSingleObject)
    ON_COMMAND_EX(ID_EFFECTS_LIGHT, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_EFFECTS_LIGHT, OnUpdateSingleObject)
    ON_COMMAND_EX(ID_EFFECTS_OPTICAL, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_EFFECTS_OPTICAL, OnUpdateSingleObject)
    ON_COMMAND_EX(ID_EFFECTS_DEFORMATIONS, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_EFFECTS_DEFORMATIONS, OnUpdateSingleObject)
    ON_COMMAND_EX(ID_EFFECTS_OTHERS, OnEffects)
    ON_UPDATE_COMMAND_UI(ID_EFFECTS_OTHERS, OnUpdateSingleObject)
    ON_COMMAND(ID_MIX_PICTURES, OnMixPictures)
    ON_UPDATE_COMMAND_UI(ID_MIX_PICTURES, OnUpdateMixPictures)
    ON_COMMAND(ID_PICTURE_RESOLUTION, OnReduceResolution)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_RESOLUTION, OnUpdateSinglePicture)
    ON_COMMAND(ID_UNGROUP, OnUngroup)
    ON_UPDATE_COMMAND_UI(ID_UNGROUP, OnUpdateUngroup)
END_MESSAGE_MAP()

// --- Masked pictures --------------------------------------------------------------

MaskedParts FindMaskedParts(CDraw* object)
{
    // The pointers in the result are borrowed from the group's children and must not be deleted by
    // the caller.
    MaskedParts parts;
    auto* group = object ? CComplexDraw::AsComplex(object) : nullptr;
    if (!group || (group->GetComplexType() != kMaskedPicture && group->GetComplexType() != kInvertedMask))
        return parts;
    // GetNextChild moves pos on, so the loop has no step of its own. The first picture child and
    // the first child of another kind win; later ones are passed over. Each offset is the child's
    // place inside the group, needed before the bounds of the two can be compared.
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;) {
        CDraw* child = group->GetNextChild(&pos);
        POINT at{0, 0};
        group->GetDirectChildOffset(&at, child);
        if (child->IsPicture()) {
            if (!parts.picture) {
                parts.picture = child;
                parts.pictureAt = at;
            }
        } else if (!parts.mask) {
            parts.mask = child;
            parts.maskAt = at;
        }
    }
    // The group is filled in last and only when both parts were found. Callers can therefore test
    // group alone and then use picture and mask without further null checks; with a null group,
    // one of the two may still be set.
    if (parts.picture && parts.mask)
        parts.group = group;
    return parts;
}

bool IsMaskCandidate(CDraw* object)
{
    // Null is accepted and answers false, so callers need no test of their own.
    if (!object)
        return false;
    // A line or figure needs a closed outline, since an open one encloses no area for the picture
    // to show through.
    if (object->IsLine() || object->IsFigure()) {
        auto* complex = CComplexDraw::AsComplex(object);
        return complex && complex->IsClosed();
    }
    // Graphic text qualifies, as a single character or as an object with a text kind other than 0;
    // a text frame does not.
    return object->IsTTChar() || (object->GetTextKind() != 0 && !object->IsTextRect());
}

// --- Update rules -----------------------------------------------------------------

CTvxBmp* CPictureCommands::SinglePicture() const
{
    // The runtime class is checked as well as IsPicture because the static_cast below would accept
    // an object of another class without complaint.
    CDraw* pObject = m_view.GetSingleSelection();
    return pObject && pObject->IsPicture() && pObject->IsKindOf(RUNTIME_CLASS(CTvxBmp))
               ? static_cast<CTvxBmp*>(pObject)
               : nullptr;
}

void CPictureCommands::OnUpdateSinglePicture(CCmdUI* pCmdUI) { pCmdUI->Enable(SinglePicture() != nullptr); }

void CPictureCommands::OnUpdateSingleObject(CCmdUI* pCmdUI) { pCmdUI->Enable(m_view.GetSingleSelection() != nullptr); }

void CPictureCommands::OnUpdateChangePicture(CCmdUI* pCmdUI)
{
    // Two targets, matching the two branches of OnChangePicture: a picture or a group containing
    // one, and graphic text filled with a picture.
    pCmdUI->Enable(ChangeTarget() != nullptr || SingleTextPicture() != nullptr);
}

void CPictureCommands::OnUpdateCrop(CCmdUI* pCmdUI)
{
    // While cropping, the command stays enabled whatever the selection is, so that it can be
    // chosen again from inside the mode.
    pCmdUI->Enable(AppEditMode() == EditMode::Crop || SinglePicture() != nullptr);
}

void CPictureCommands::OnUpdateCropCancel(CCmdUI* pCmdUI) { pCmdUI->Enable(AppEditMode() == EditMode::Crop); }

void CPictureCommands::OnUpdateMaskWithShape(CCmdUI* pCmdUI)
{
    // The picture and the shape may have been selected in either order, so both pairings are
    // tried. The size test comes first and keeps the indexing within the vector.
    const std::vector<CDraw*> members = SelectionMembers(m_view.CurrentSelection());
    pCmdUI->Enable(members.size() == 2 && ((IsPictureLike(members[0]) && IsMaskCandidate(members[1])) ||
                                           (IsPictureLike(members[1]) && IsMaskCandidate(members[0]))));
}

void CPictureCommands::OnUpdateMaskedPicture(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FindMaskedParts(m_view.GetSingleSelection()).group != nullptr);
}

void CPictureCommands::OnUpdateUngroup(CCmdUI* pCmdUI)
{
    CDraw* object = m_view.GetSingleSelection();
    // Ungrouping is held back during free deformation, even for an object with several children.
    pCmdUI->Enable(object && object->HasSeveralChildren() && AppEditMode() != EditMode::FreeDeformation);
}

// --- Colours and size ---------------------------------------------------------------

void CPictureCommands::OnBlackAndWhite()
{
    CTvxBmp* pPicture = SinglePicture();
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pPicture || !pDoc)
        return;
    // Black and white is an effect like the others, recorded by its type, which is what
    // OnRestoreColors searches for.
    SEffet effect;
    effect.m_nType = kEffectBlackAndWhite;
    pDoc->m_taskStack.AddTask(new CEffetTask(pDoc, pPicture, &effect));
}

void CPictureCommands::OnRestoreColors()
{
    CTvxBmp* picture = SinglePicture();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!picture || !doc)
        return;
    // One effect is removed per call, the first match in list order. With types 3, 7, 11 the index
    // 1 is taken out and the 11 remains for a second call. The function returns straight after
    // AddTask, because the list it is walking may have changed by then.
    const std::vector<SEffet*>& effects = picture->m_dib.m_effects;
    for (int i = 0; i < int(effects.size()); ++i) {
        if (effects[i]->m_nType == kEffectBlackAndWhite || effects[i]->m_nType == kEffectColorize) {
            doc->m_taskStack.AddTask(new CEffetRemoveTask(doc, picture, 1, &i));
            return;
        }
    }
}

void CPictureCommands::OnInitialProportion()
{
    CDraw* object = m_view.GetSingleSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!object || !doc)
        return;
    // The object builds its own task, and a null one means there is nothing to do, so no empty
    // step reaches the undo list.
    CTask* task = nullptr;
    if (object->IsPicture() && object->IsKindOf(RUNTIME_CLASS(CTvxBmp)))
        task = static_cast<CTvxBmp*>(object)->MakeInitialProportionTask();
    else if (auto* metafile = dynamic_cast<CMetafileObject*>(object))
        task = metafile->MakeInitialProportionTask();
    if (task)
        doc->m_taskStack.AddTask(task);
}

// --- Replacing the picture ------------------------------------------------------------

CDraw* CPictureCommands::ChangeTarget() const
{
    // For a group the group itself is returned, not the picture inside it, so a caller must not
    // cast the result to a picture class.
    CDraw* object = m_view.GetSingleSelection();
    if (!object)
        return nullptr;
    if (object->IsPicture())
        return object;
    if (auto* group = CComplexDraw::AsComplex(object); group && group->ContainsPicture())
        return object;
    return nullptr;
}

void CPictureCommands::OnChangePicture()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CViewServices* app = ViewServices();
    // Picture-filled text is tried first and has its own task; this branch returns in every case,
    // so the code below deals with pictures and groups alone.
    if (doc && app && SingleTextPicture()) {
        m_view.EndCurrentEdits(AppEditMode(), TRUE);
        CString path, name;
        if (!app->DoPictureFileDialog(path, name, IDS_CHANGE_PICTURE, IDS_PICTURE_FILTER, &m_view, CString(), FALSE))
            return;
        // Success is known once the stack has taken the task. A failed load is therefore undone
        // and discarded, which leaves no dead step in the undo list, and the message comes after
        // the document is back as it was.
        auto* task = new CChangeTTBitmapTask(doc, path);
        doc->m_taskStack.AddTask(task);
        if (!task->Loaded()) {
            doc->m_taskStack.UndoAndDiscardLast();
            AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION);
        }
        return;
    }
    if (!doc || !app || !ChangeTarget())
        return;
    // Edits in progress are closed before the file dialog opens, so even a cancelled dialog leaves
    // them ended.
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CString path, name;
    if (!app->DoPictureFileDialog(path, name, IDS_CHANGE_PICTURE, IDS_PICTURE_FILTER, &m_view, CString(), FALSE))
        return;
    // For "logo.wmf" ReverseFind gives 4 and Mid(5) gives "wmf", upper-cased for the comparison.
    // Without a dot it gives -1, so Mid(0) returns the whole path, which matches neither metafile
    // extension and leads to the resize question.
    CString ext = path.Mid(path.ReverseFind('.') + 1);
    ext.MakeUpper();
    // A metafile fits inside the old frame at its own resolution, unasked.
    int sizing = 1, reduce = 0;
    if (ext != "EMF" && ext != "WMF" && !PictureDialogs().AskResize(m_view, sizing, reduce))
        return;
    // Same order as for text pictures: add, ask whether it succeeded, and take it off the stack
    // again on failure.
    auto* task = new CChangeBitmapTask(doc, path, sizing, reduce);
    doc->m_taskStack.AddTask(task);
    if (!task->Succeeded()) {
        doc->m_taskStack.UndoAndDiscardLast();
        AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION);
    }
}

// --- Picture-filled graphic text --------------------------------------------------------

CTTBlock* CPictureCommands::SingleTextBlock() const
{
    // IsKindOf also accepts derived classes, and CTTBmp is one, so text that already holds a
    // picture has to be refused by its own test. Text of kind 3 is refused too.
    CDraw* object = m_view.GetSingleSelection();
    if (!object || object->IsTTBmp() || !object->IsKindOf(RUNTIME_CLASS(CTTBlock)) || object->GetTextKind() == 3)
        return nullptr;
    return static_cast<CTTBlock*>(object);
}

CTTBmp* CPictureCommands::SingleTextPicture() const
{
    CDraw* object = m_view.GetSingleSelection();
    return object && object->IsTTBmp() ? static_cast<CTTBmp*>(object) : nullptr;
}

void CPictureCommands::OnUpdateTextToPictureMask(CCmdUI* pCmdUI) { pCmdUI->Enable(SingleTextBlock() != nullptr); }

void CPictureCommands::OnUpdateRemoveTextPicture(CCmdUI* pCmdUI) { pCmdUI->Enable(SingleTextPicture() != nullptr); }

void CPictureCommands::ReplaceSelectedText(CDraw* pOld, CDraw* pNew)
{
    // Takes over pNew: it ends up in the replacement task, or is deleted here if the user
    // declines. pOld stays with the document. A caller must not touch pNew after the call.
    CTavixDoc* doc = m_view.GetTavixDocument();
    auto* task = new CMultiTask(doc);
    if (pOld->HasClones(FALSE)) {
        if (UserServices().ShowMessage(IDS_ASK_DELETE_CLONES, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            delete task;
            delete pNew;
            return;
        }
        // The clones go before the object they depend on, inside the same multiple task, so one
        // undo brings back both the clones and the old text.
        task->AddAndDo(new CSuppressCloneTask(doc));
    }
    // AddAndDo carries out the replacement at once; the finished bundle is then handed to the
    // stack as a single step.
    task->AddAndDo(new CReplaceObjectTask(doc, pOld, pNew, 3));
    doc->m_taskStack.AddTask(task);
    doc->SetModifiedFlag(TRUE);
}

void CPictureCommands::OnTextToPictureMask()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CViewServices* app = ViewServices();
    if (!doc || !app || !SingleTextBlock())
        return;
    // Ending the edits can change the selection, so the block is looked up after it and tested
    // again; a pointer taken earlier could be stale.
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CTTBlock* block = SingleTextBlock();
    CString path, name;
    if (!block || !app->DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, &m_view, CString(), FALSE))
        return;
    CWaitCursor wait;
    // The new text belongs to this function until ReplaceSelectedText receives it, hence the
    // delete on the failure path.
    auto* text = new CTTBmp;
    // A file that cannot be read keeps the block as it is.
    if (!text->CreateFromBlock(block, path)) {
        delete text;
        AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ReplaceSelectedText(block, text);
}

void CPictureCommands::OnRemoveTextPicture()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || !SingleTextPicture())
        return;
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    // Read again for the same reason as in OnTextToPictureMask: the check above was made before
    // the edits ended.
    CTTBmp* text = SingleTextPicture();
    if (!text)
        return;
    // A plain block: the copy of everything but the picture.
    auto* block = new CTTBlock;
    // The qualified name calls the base class's copy directly, even where CTTBmp overrides it. An
    // ordinary virtual call could try to copy picture data into a block that has no place for it.
    text->CTTBlock::CopyTo(block);
    ReplaceSelectedText(text, block);
}

// --- Crop -------------------------------------------------------------------------------

void CPictureCommands::OnCrop() { m_view.Tool<CCropTool>().OnCrop(); }

void CPictureCommands::OnCropCancel() { m_view.Tool<CCropTool>().OnCropCancel(); }

// --- Masks ------------------------------------------------------------------------------

void CPictureCommands::OnMaskWithShape() { MaskWithShape(true); }

void CPictureCommands::OnMaskWithShapeDirect() { MaskWithShape(false); }

void CPictureCommands::MaskWithShape(bool bAsk)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    // The enabling rule is run again on a local CCmdUI, so the command and its menu item cannot
    // disagree about what may be masked. The handler does not look at the id, so one id serves
    // both commands.
    CCmdUI ui(ID_MASK_WITH_SHAPE_DIRECT);
    OnUpdateMaskWithShape(&ui);
    if (!doc || !ui.m_bEnabled)
        return;
    // The menu's command asks how they fit; the direct one keeps the sizes.
    int fitting = 0, invert = 0;
    // The direct command skips the dialog and keeps fitting and invert at 0. Cancelling the dialog
    // adds no task.
    if (bAsk && !PictureDialogs().Mask(m_view, fitting, invert))
        return;
    doc->m_taskStack.AddTask(new CMasqueBMPTask(doc, fitting, invert));
}

void CPictureCommands::OnInvertMask()
{
    const MaskedParts parts = FindMaskedParts(m_view.GetSingleSelection());
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!parts.group || !doc)
        return;
    // Not undoable, as inverting again gives it back; the file still changed.
    parts.group->SetComplexType(parts.group->GetComplexType() == kMaskedPicture ? kInvertedMask : kMaskedPicture);
    doc->SetModifiedFlag(TRUE);
    m_view.CurrentSelection()->Refresh();
}

void CPictureCommands::OnConvertToTransparent()
{
    // Flattens a masked group into one picture with an alpha mask: the group is drawn into an
    // image, its colours and its alpha are split into two bitmaps, and a new picture made from
    // them takes the old one's place.
    const MaskedParts parts = FindMaskedParts(m_view.GetSingleSelection());
    CTavixDoc* doc = m_view.GetTavixDocument();
    // FindMaskedParts accepts whatever answers IsPicture, but the pixel size below comes from
    // m_dib, so the picture has to be a CTvxBmp here.
    auto* old = parts.group ? dynamic_cast<CTvxBmp*>(parts.picture) : nullptr;
    if (!old || !doc)
        return;
    // The bounds are moved by the picture's offset into the group's coordinates, because it is the
    // group that gets drawn, with this area as its origin.
    CRect area;
    old->GetBoundRect(&area, FALSE);
    area.OffsetRect(parts.pictureAt);
    // A zero size would give an empty image, and a zero area width would divide by zero in the
    // zoom.
    const int width = old->m_dib.m_bmpDisplay.Width, height = old->m_dib.m_bmpDisplay.Height;
    if (width <= 0 || height <= 0 || area.Width() <= 0)
        return;
    // The group drawn over transparency at the picture's own resolution: what
    // the mask lets show becomes opaque, the rest stays transparent.
    QImage drawn(width, height, QImage::Format_ARGB32_Premultiplied);
    if (drawn.isNull())
        return;
    drawn.fill(Qt::transparent);
    {
        // The inner block destroys the device context before the image is read, so that no painter
        // is still open on it.
        CDC dc;
        dc.AttachImage(&drawn);
        // Zoom is in thousandths: a picture 600 pixels wide over an area of 3000 units gives 600 *
        // 1000 / 3000 = 200, so the area's width lands exactly on the image's width.
        const double zoom = double(width) * 1000.0 / area.Width();
        const CRect everywhere(-2000000000, -2000000000, 2000000000, 2000000000);
        parts.group->Draw(0, 0, &dc, zoom, area.left, area.top, everywhere, 1, 0, 0);
    }
    // The coverage is taken from the alpha channel. Converting the image straight to grey would
    // measure its brightness instead, and a dark but visible pixel would come out nearly
    // transparent.
    const QImage alphaOnly = drawn.convertToFormat(QImage::Format_Alpha8);
    // The alpha bytes are reread as grey levels without conversion, so alpha 255 becomes grey 255
    // and 0 stays 0. This QImage constructor merely borrows the buffer; copy() gives grey its own
    // pixels, independent of alphaOnly.
    const QImage grey =
        QImage(alphaOnly.constBits(), width, height, alphaOnly.bytesPerLine(), QImage::Format_Grayscale8).copy();
    // Both start zeroed because the chain below stops at its first failure: alpha may still be
    // unfilled when the two are freed at the end.
    struct_LEAD_Bitmap colours{}, alpha{};
    auto picture = std::make_unique<CForeBmp>();
    const bool made = L_BitmapFromImage(&colours, drawn.convertToFormat(QImage::Format_RGB32)) == SUCCESS &&
                      L_BitmapFromImage(&alpha, grey) == SUCCESS &&
                      picture->LoadFromBitmap(width, height, colours);
    if (made) {
        // The new picture inherits the old one's rectangle and file name, so it sits at the same
        // size and still knows where it came from.
        CRect own;
        old->GetRect(&own);
        picture->SetCropRect(own.left, own.top, own.right, own.bottom);
        picture->m_dib.m_strFileName = old->m_dib.m_strFileName;
        picture->m_dib.SetAlphaMask(&alpha, FALSE);
    }
    // Freed before the early return, so that success and failure both release them; on failure the
    // unique_ptr also deletes the new picture.
    L_FreeBitmap(&colours);
    L_FreeBitmap(&alpha);
    if (!made)
        return;
    // The group is dissolved first, since the old picture is its child until then and the
    // replacement addresses it as an object of its own. release() hands the new picture to the
    // task, and the pair undoes as one step.
    auto* multi = new CMultiTask(doc);
    multi->AddAndDo(new CUngroupTask(doc));
    multi->AddAndDo(new CReplaceObjectTask(doc, old, picture.release(), 5));
    doc->m_taskStack.AddTask(multi);
}

void CPictureCommands::OnFitToMask()
{
    const MaskedParts parts = FindMaskedParts(m_view.GetSingleSelection());
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!parts.group || !doc)
        return;
    // Both bounds are brought into the group's coordinates before they are compared. A picture
    // from 0 to 100 under a mask from 20 to 80 overlaps in 20 to 80, which differs from the
    // picture, so it is fitted. A picture from 30 to 60 equals its overlap and is left alone, as
    // is one that misses the mask entirely.
    CRect picture, mask, overlap;
    parts.picture->GetBoundRect(&picture, FALSE);
    parts.mask->GetBoundRect(&mask, FALSE);
    picture.OffsetRect(parts.pictureAt);
    mask.OffsetRect(parts.maskAt);
    // Only a picture reaching outside its mask has anything to lose.
    if (overlap.IntersectRect(picture, mask) && overlap != picture)
        doc->m_taskStack.AddTask(new CAjustMaskTask(doc));
}

void CPictureCommands::OnMoveMask() { StartMaskMove(true); }

void CPictureCommands::OnMoveMaskedPicture() { StartMaskMove(false); }

void CPictureCommands::StartMaskMove(bool bMask)
{
    // Selects one part inside the group and starts a drag without a button press: the pointer is
    // placed on the part's centre and the view enters the mask-moving state.
    const MaskedParts parts = FindMaskedParts(m_view.GetSingleSelection());
    CPage* page = m_view.m_pCurrentPage;
    if (!parts.group || !page)
        return;
    CDraw* child = bMask ? parts.mask : parts.picture;
    CTmpGroup* selection = page->GetSelectionGroup();
    // Refreshed before the selection changes and again at the end, so that both the old and the
    // new selection are redrawn.
    selection->Refresh();
    page->SelectObject(child, FALSE);
    CRect r;
    // The rectangle is relative to the selection group; the page's selection offset turns it into
    // document coordinates, and the scroll origin and zoom then turn its centre into a window
    // point.
    selection->GetRect(&r);
    r.OffsetRect(page->m_ptSelectionOffset);
    CPoint centre;
    DocToDevicePoint(centre, r.CenterPoint().x - m_view.m_scrollOrigin.x, r.CenterPoint().y - m_view.m_scrollOrigin.y,
                     m_view.m_zoom);
    // The centre is recorded as the last button-down point and the cursor is put on the same spot.
    // If the two differed, the first mouse move would make the part jump by the distance between
    // them.
    m_view.m_ptLastDown = centre;
    // Without a window there is no screen position to compute and nothing to capture the mouse,
    // but the state change below still takes place.
    if (m_view.m_hWnd) {
        CPoint screen = centre;
        m_view.ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        m_view.SetCapture();
    }
    m_view.SetProgramCursor(kCursorMove);
    // The present state is pushed before the new one is set, so that it can be restored when the
    // move ends.
    m_view.PushMouseState();
    m_view.SetMouseState(MS_MASK_MOVING);
    selection->Refresh();
    m_view.SetPromptText(IDS_PROMPT_FIX_MASK);
}

void CPictureCommands::OnSelectMaskedPicture()
{
    CDraw* object = m_view.GetSingleSelection();
    CPage* page = m_view.m_pCurrentPage;
    if (!object || !page)
        return;
    // The selection may be the group or one of its parts, such as the mask. When the object itself
    // is no masked group its parent is tried; a null parent simply yields no group.
    MaskedParts parts = FindMaskedParts(object);
    if (!parts.group)
        parts = FindMaskedParts(object->GetParent());
    if (!parts.group)
        return;
    CTmpGroup* selection = page->GetSelectionGroup();
    CRect old;
    // The selection group is the same object before and after, so its old rectangle has to be
    // saved before SelectObject changes it. Both areas are then invalidated, or the old handles
    // would stay on screen.
    selection->GetRect(&old);
    old.OffsetRect(page->m_ptSelectionOffset);
    object->UpdateUI(0);
    page->SelectObject(parts.picture, FALSE);
    m_view.InvalidateDocRect(old, FALSE, 1);
    CRect now;
    selection->GetRect(&now);
    now.OffsetRect(page->m_ptSelectionOffset);
    m_view.InvalidateDocRect(now, FALSE, 1);
    parts.picture->UpdateUI(1);
    parts.picture->UpdateStyleBar();
}

void CPictureCommands::OnUngroup()
{
    CDraw* object = m_view.GetSingleSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!object || !doc || !object->HasSeveralChildren())
        return;
    // Ungrouping text turns it into figures, so the user confirms that first; the question about
    // clones follows only if there are some. Refusing either leaves the document untouched.
    if (object->GetTextKind() != 0 && !UserServices().ConfirmTextToFigure())
        return;
    if (object->HasClones(FALSE) &&
        UserServices().ShowMessage(IDS_ASK_DELETE_CLONES, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    doc->m_taskStack.AddTask(new CUngroupTask(doc));
}

// --- Cutting over the grid --------------------------------------------------------------

void CPictureCommands::OnCutPictureToGrid()
{
    CTvxBmp* picture = SinglePicture();
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.m_pCurrentPage;
    if (!picture || !doc || !page)
        return;
    PictureCutChoice choice;
    if (!PictureDialogs().CutPicture(m_view, *picture, choice))
        return;
    // A null task means that nothing was cut, so neither the stack nor the tabs are touched.
    CMultiTask* task = CutPictureOverGrid(doc, picture, choice, m_view.GetPageTabs());
    if (!task)
        return;
    // Built done: the stack takes it as it is.
    doc->m_taskStack.AddTask(task);
    // The document's current page may have changed with the cut, so the view takes it over before
    // the tabs and the window are redrawn from it.
    m_view.m_pCurrentPage = doc->m_pCurrentPage;
    m_view.RefreshPageTabs();
    m_view.Invalidate(TRUE);
}

// --- Linking the picture's file ------------------------------------------------------------

void CPictureCommands::OnUpdateLinkPicture(CCmdUI* pCmdUI)
{
    CTvxBmp* picture = SinglePicture();
    // Without a picture the state reads as 0. An unlinked picture can be linked; a linked one can
    // be unlinked only while its file exists, and a state other than 0 or 1 disables the command.
    const int linked = picture ? picture->m_dib.m_bLinked : 0;
    pCmdUI->Enable(picture && (linked == 0 || (linked == 1 && QFileInfo::exists(picture->m_dib.m_strFileName.ToQString()))));
    pCmdUI->SetCheck(linked == 1 ? 1 : 0);
}

void CPictureCommands::OnLinkPicture()
{
    CTvxBmp* picture = SinglePicture();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!picture || !doc)
        return;
    CDIB& dib = picture->m_dib;
    // Read before the dialog and the reload, so the toggle at the end works from the state the
    // user saw, even if loading the file alters the flag.
    const int linked = dib.m_bLinked;
    if (linked == 0 && !OriginalFileIsThere(dib)) {
        if (AfxMessageBox(IDS_ASK_FIND_ORIGINAL, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        CViewServices* app = ViewServices();
        // Starts where the file was while that folder is still there.
        CString path = QFileInfo(dib.m_strFileName.ToQString()).dir().exists() ? dib.m_strFileName : CString(), name;
        // Cancelling here returns before the flag is changed, so the picture stays unlinked.
        if (!app || !app->DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, &m_view, CString(), FALSE))
            return;
        // Read under the picture reader's caps; a file it refuses changes nothing.
        if (!dib.LoadFromPath(path)) {
            AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The path is stored after the file has loaded, so a refused file cannot replace the old
        // name. The display cache was built from the previous pixels and must be reset before the
        // redraw.
        dib.m_strFileName = path;
        ResetDisplayCache(*picture);
        m_view.RedrawObject(picture, TRUE, FALSE);
    }
    // State 0 becomes 1 and any other becomes 0. No task is involved, so undo does not cover the
    // change and the modified flag is set by hand.
    dib.m_bLinked = linked == 0 ? 1 : 0;
    doc->SetModifiedFlag(TRUE);
}

// --- The picture dialogs ---------------------------------------------------------------------

SEffet ColorizeEffectOf(const ColorizeChoice& choice)
{
    SEffet effect;
    effect.m_nType = kEffectColorize;
    effect.m_nParam3 = choice.colour;
    // Two colours share one DWORD: the second colour in the low 24 bits and the slider in the top
    // byte. Colour 0x336699 with slider 128 gives 0x80336699. The masks keep each from spilling
    // into the other, so a slider of 300 is stored as 44. Other styles store their own number.
    effect.m_nParam4 = choice.style == ColorizeChoice::kTwoColours
                           ? (choice.secondColour & 0xFFFFFFu) | (DWORD(choice.slider & 0xFF) << 24)
                           : DWORD(choice.style);
    return effect;
}

CPictureDialogRunner& PictureDialogs() { return *g_pictureDialogs; }

// The runner is borrowed and not deleted here, so it must outlive its use; null puts the program's
// own dialogs back.
void SetPictureDialogs(CPictureDialogRunner* pRunner) { g_pictureDialogs = pRunner ? pRunner : &g_programPictureDialogs; }

void CPictureCommands::DropAppliedTasks(int count)
{
    // Takes back the latest steps and stops when the stack runs out: a count of 3 with 2 done
    // steps undoes 2. Discarded steps cannot be redone, so a cancelled dialog leaves no trace in
    // the undo list.
    CTavixDoc* doc = m_view.GetTavixDocument();
    for (int i = 0; doc && i < count && doc->m_taskStack.GetDoneCount() > 0; ++i)
        doc->m_taskStack.UndoAndDiscardLast();
}

void CPictureCommands::OnTransparency()
{
    if (CTvxBmp* picture = SinglePicture()) {
        // The dialog can apply tasks while it is open and reports how many; on cancel that many
        // are taken back.
        const PictureDialogEnd end = PictureDialogs().Transparency(m_view, *picture);
        if (!end.ok)
            DropAppliedTasks(end.appliedTasks);
    }
}

void CPictureCommands::OnPictureFrame()
{
    if (CTvxBmp* picture = SinglePicture()) {
        // At most one step is taken back here, whatever number the dialog reports: 3 gives 1, and
        // 0 gives 0.
        const PictureDialogEnd end = PictureDialogs().Frame(m_view, *picture);
        if (!end.ok)
            DropAppliedTasks(std::min(end.appliedTasks, 1));
    }
}

void CPictureCommands::OnColorize()
{
    CTvxBmp* picture = SinglePicture();
    CTavixDoc* doc = m_view.GetTavixDocument();
    ColorizeChoice choice;
    if (!picture || !doc || !PictureDialogs().Colorize(m_view, *picture, choice))
        return;
    const SEffet effect = ColorizeEffectOf(choice);
    doc->m_taskStack.AddTask(new CEffetTask(doc, picture, &effect));
}

void CPictureCommands::OnRemoveEffects()
{
    CTvxBmp* picture = SinglePicture();
    CTavixDoc* doc = m_view.GetTavixDocument();
    // The chosen entries are passed as a count and an array of indices, the same form
    // OnRestoreColors uses for its single one. Confirming with nothing chosen adds no undo step.
    std::vector<int> chosen;
    if (picture && doc && PictureDialogs().RemoveEffects(m_view, *picture, chosen) && !chosen.empty())
        doc->m_taskStack.AddTask(new CEffetRemoveTask(doc, picture, int(chosen.size()), chosen.data()));
}

BOOL CPictureCommands::OnEffects(UINT nID)
{
    // The menu items are enabled for a single object of whatever kind, so that is the test here,
    // not SinglePicture.
    if (m_view.GetSingleSelection() && EffectGroupOf(nID) >= 0)
        PictureDialogs().Effects(m_view, EffectGroupOf(nID));
    // TRUE tells the framework that the command is handled and stops its routing, even when no
    // dialog was opened.
    return TRUE;
}

void CPictureCommands::OnAdjustColors()
{
    if (m_view.GetSingleSelection())
        PictureDialogs().AdjustColors(m_view);
}

void CPictureCommands::OnUpdateMixPictures(CCmdUI* pCmdUI)
{
    // The first two members have to be bitmaps; further members of the selection are ignored. The
    // size test guards the two indexings.
    const std::vector<CDraw*> members = SelectionMembers(m_view.CurrentSelection());
    pCmdUI->Enable(members.size() >= 2 && dynamic_cast<CTvxBmp*>(members[0]) && dynamic_cast<CTvxBmp*>(members[1]));
}

void CPictureCommands::OnMixPictures()
{
    const std::vector<CDraw*> members = SelectionMembers(m_view.CurrentSelection());
    CTavixDoc* doc = m_view.GetTavixDocument();
    auto* first = members.size() >= 2 ? dynamic_cast<CTvxBmp*>(members[0]) : nullptr;
    auto* second = members.size() >= 2 ? dynamic_cast<CTvxBmp*>(members[1]) : nullptr;
    int exchanged = 0, mode = 0;
    if (!doc || !first || !second || !PictureDialogs().MixPictures(m_view, *first, *second, exchanged, mode))
        return;
    // The two are swapped to match the order chosen in the dialog, and the task is still told of
    // the exchange, so it receives the pictures already in their new order.
    if (exchanged)
        std::swap(first, second);
    doc->m_taskStack.AddTask(new CCombiDIBTask(doc, first, second, exchanged, mode));
}

void CPictureCommands::OnReduceResolution()
{
    CTvxBmp* picture = SinglePicture();
    CTavixDoc* doc = m_view.GetTavixDocument();
    // The starting factor of 1.0 fails the range test below, so a dialog that leaves it unchanged
    // adds no task; 0.5 passes, while 0 and 2.0 do not.
    double factor = 1.0;
    int interpolate = 0;
    if (!picture || !doc || !PictureDialogs().ReduceResolution(m_view, *picture, factor, interpolate))
        return;
    // Only a lower resolution: the dialog's factor is not trusted to be in range.
    if (factor > 0.0 && factor < 1.0)
        doc->m_taskStack.AddTask(new CChangeDPIBitmapTask(doc, factor, interpolate));
}

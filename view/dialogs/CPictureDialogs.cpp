#include "view/dialogs/CPictureDialogs.h"

#include "document/CTavixDoc.h"
#include "pictures/CTvxBmp.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDIBSheet.h"
#include "view/dialogs/CDlgCadreBmp.h"
#include "view/dialogs/CDlgColoriseDIB.h"
#include "view/dialogs/CDlgPropPageImage.h"
#include "view/dialogs/CDlgRemoveEffets.h"
#include "view/dialogs/CDlgTransparence.h"

PictureDialogEnd CPictureDialogs::Transparency(CTavixView& view, CTvxBmp& picture)
{
    CTavixDoc* doc = view.GetTavixDocument();
    if (!doc)
        return {};
    CDlgTransparence dialog(&view, doc, &view);
    // A picture that gives no working copy (its load failed) opens nothing.
    if (!dialog.InitFromPicture(&picture))
        return {};
    const bool ok = dialog.DoModal() == IDOK;
    return {ok, dialog.GetAppliedSteps()};
}

PictureDialogEnd CPictureDialogs::Frame(CTavixView& view, CTvxBmp& picture)
{
    CTavixDoc* doc = view.GetTavixDocument();
    if (!doc)
        return {};
    CDlgCadreBmp dialog(doc, &picture, &view);
    CCadre* frame = &dialog.m_frame;
    dialog.m_bHadFrame = picture.m_dib.CopyFrameTo(&frame);
    const bool ok = dialog.DoModal() == IDOK;
    return {ok, dialog.m_bTaskApplied ? 1 : 0};
}

bool CPictureDialogs::Colorize(CTavixView& view, CTvxBmp& picture, ColorizeChoice& choice)
{
    CDlgColoriseDIB dialog(view.GetTavixDocument(), &picture, &view);
    if (dialog.DoModal() != IDOK)
        return false;
    choice.colour = dialog.m_color;
    choice.style = dialog.m_nStyle;
    choice.secondColour = dialog.m_color2;
    choice.slider = dialog.m_nThreshold;
    return true;
}

void CPictureDialogs::AdjustColors(CTavixView& view)
{
    CDraw* object = view.GetSingleSelection();
    auto* picture = object && object->IsPicture() ? dynamic_cast<CTvxBmp*>(object) : nullptr;
    CTavixDoc* doc = view.GetTavixDocument();
    if (!picture || !doc)
        return;
    CDlgPropPageImage dialog(doc, &view);
    if (dialog.InitFromPicture(picture))
        dialog.DoModal();
}

bool CPictureDialogs::RemoveEffects(CTavixView&, CTvxBmp&, std::vector<int>& chosen)
{
    CDlgRemoveEffets dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.GetChosen();
    return true;
}

void CPictureDialogs::Effects(CTavixView& view, int group)
{
    auto* picture = dynamic_cast<CTvxBmp*>(view.GetSingleSelection());
    if (!picture)
        return;
    CDIBSheet sheet(&view);
    // A picture that cannot be copied (its file failed to load) has nothing to preview.
    if (sheet.SetPicture(picture, group))
        sheet.DoModal();
}

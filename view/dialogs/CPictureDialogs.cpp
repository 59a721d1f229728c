/*
 * Runs the modal picture dialogs and hands back what the user chose as plain values, so callers
 * need not know the dialog classes. Each function builds its dialog on the stack, runs it, and
 * copies the results out before it is destroyed. Where choices go to reference parameters, these
 * are written only after OK, and a false return leaves them untouched. Transparency and Frame
 * instead return the OK flag with a count of applied steps, while AdjustColors and Effects take
 * their picture from the view's selection and return nothing.
 */
#include "view/dialogs/CPictureDialogs.h"

#include "document/CTavixDoc.h"
#include "pictures/CTvxBmp.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDIBSheet.h"
#include "view/dialogs/CDlgCadreBmp.h"
#include "view/dialogs/CDlgColoriseDIB.h"
#include "view/dialogs/CDlgDecoupeImage.h"
#include "view/dialogs/CDlgPictureQuestions.h"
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
    // The step count is returned whether or not the user pressed OK, so a caller must look at both
    // values: a cancelled dialog can still report steps.
    return {ok, dialog.GetAppliedSteps()};
}

PictureDialogEnd CPictureDialogs::Frame(CTavixView& view, CTvxBmp& picture)
{
    CTavixDoc* doc = view.GetTavixDocument();
    if (!doc)
        return {};
    CDlgCadreBmp dialog(doc, &picture, &view);
    // CopyFrameTo takes the address of a pointer, which here already points at the dialog's own
    // m_frame. This has to happen before DoModal, so that the dialog starts with the picture's
    // frame and knows whether there was one.
    CCadre* frame = &dialog.m_frame;
    dialog.m_bHadFrame = picture.m_dib.CopyFrameTo(&frame);
    const bool ok = dialog.DoModal() == IDOK;
    // The count is 1 or 0, taken from m_bTaskApplied independently of the OK flag.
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
    // A null selection stops at the first test, and an object that calls itself a picture but is
    // not a CTvxBmp becomes null in the cast. Both end in the return below.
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
    // Replaces the caller's whole list; nothing is appended to earlier content.
    chosen = dialog.GetChosen();
    return true;
}

void CPictureDialogs::Effects(CTavixView& view, int group)
{
    // The cast turns a null selection into null as well, so one test covers both no object and an
    // object of another kind.
    auto* picture = dynamic_cast<CTvxBmp*>(view.GetSingleSelection());
    if (!picture)
        return;
    CDIBSheet sheet(&view);
    // A picture that cannot be copied (its file failed to load) has nothing to preview.
    if (sheet.SetPicture(picture, group))
        sheet.DoModal();
}

bool CPictureDialogs::MixPictures(CTavixView& view, CTvxBmp& first, CTvxBmp& second, int& exchanged, int& mode)
{
    CDlgCombiDIB dialog(&view);
    dialog.InitFromPictures(&first, &second);
    if (dialog.DoModal() != IDOK)
        return false;
    // The swap is only reported: first and second keep their order here, and the caller has to
    // apply the exchange.
    exchanged = dialog.m_bSwap;
    mode = dialog.m_nMode;
    return true;
}

bool CPictureDialogs::ReduceResolution(CTavixView& view, CTvxBmp& picture, double& factor, int& interpolate)
{
    CDlgImageDPI dialog(&view);
    dialog.InitFromPicture(&picture);
    if (dialog.DoModal() != IDOK)
        return false;
    factor = dialog.GetRatio();
    interpolate = dialog.m_bInterpolation;
    return true;
}

bool CPictureDialogs::AskResize(CTavixView& view, int& sizing, int& reduce)
{
    CDlgAskResizeBmp dialog(&view);
    if (dialog.DoModal() != IDOK)
        return false;
    sizing = dialog.m_nSizing;
    reduce = dialog.m_nReduceResolution;
    return true;
}

bool CPictureDialogs::Mask(CTavixView& view, int& fitting, int& invert)
{
    CDlgMasque dialog(&view);
    if (dialog.DoModal() != IDOK)
        return false;
    fitting = dialog.m_nFitting;
    invert = dialog.m_bInvert;
    return true;
}

bool CPictureDialogs::CutPicture(CTavixView& view, CTvxBmp& picture, PictureCutChoice& choice)
{
    CDlgDecoupeImage dialog(&picture, view.m_pCurrentPage, &view);
    if (dialog.DoModal() != IDOK)
        return false;
    // kFill maps to kCover, and every other mode of the dialog falls to kFit. A mode added to the
    // dialog would therefore silently count as kFit until it is handled here.
    choice.mode = dialog.m_nMode == CDlgDecoupeImage::kFill ? PictureCutChoice::kCover : PictureCutChoice::kFit;
    choice.pieces = dialog.m_nCount;
    choice.fraction = dialog.m_dPosition;
    // A strip relatively wider than the picture keeps its whole width: the
    // picture then overflows downwards.
    choice.overflowHorizontal = !dialog.m_bWiderStrip;
    return true;
}

bool CPictureDialogs::ImportMetafile(CTavixView& view, int& convert, int& blackAndWhite)
{
    CDlgEmf dialog(&view);
    if (dialog.DoModal() != IDOK)
        return false;
    convert = dialog.m_bConvert;
    blackAndWhite = dialog.m_bBlackAndWhite;
    return true;
}

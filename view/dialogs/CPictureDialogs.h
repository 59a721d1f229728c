#pragma once
// The picture commands' dialogs: transparency, frame, colourise, colour
// adjustment, the effects dialog, the removal of effects, and the questions
// of replacing, mixing, masking, cutting and lowering the resolution.
#include "view/commands/PictureDialogLink.h"

class CPictureDialogs : public CPictureDialogRunner {
public:
    PictureDialogEnd Transparency(CTavixView& view, CTvxBmp& picture) override;
    PictureDialogEnd Frame(CTavixView& view, CTvxBmp& picture) override;
    bool Colorize(CTavixView& view, CTvxBmp& picture, ColorizeChoice& choice) override;
    void AdjustColors(CTavixView& view) override;
    bool RemoveEffects(CTavixView& view, CTvxBmp& picture, std::vector<int>& chosen) override;
    void Effects(CTavixView& view, int group) override;
    bool MixPictures(CTavixView& view, CTvxBmp& first, CTvxBmp& second, int& exchanged, int& mode) override;
    bool ReduceResolution(CTavixView& view, CTvxBmp& picture, double& factor, int& interpolate) override;
    bool AskResize(CTavixView& view, int& sizing, int& reduce) override;
    bool Mask(CTavixView& view, int& fitting, int& invert) override;
    bool CutPicture(CTavixView& view, CTvxBmp& picture, PictureCutChoice& choice) override;
    bool ImportMetafile(CTavixView& view, int& convert, int& blackAndWhite) override;
};

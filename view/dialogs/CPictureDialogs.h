#pragma once
// The picture commands' dialogs: transparency, frame, colourise, colour
// adjustment, the effects dialog and the removal of effects; mixing and
// resolution keep the link's "cancelled" answers.
#include "view/commands/PictureDialogLink.h"

class CPictureDialogs : public CPictureDialogRunner {
public:
    PictureDialogEnd Transparency(CTavixView& view, CTvxBmp& picture) override;
    PictureDialogEnd Frame(CTavixView& view, CTvxBmp& picture) override;
    bool Colorize(CTavixView& view, CTvxBmp& picture, ColorizeChoice& choice) override;
    void AdjustColors(CTavixView& view) override;
    bool RemoveEffects(CTavixView& view, CTvxBmp& picture, std::vector<int>& chosen) override;
    void Effects(CTavixView& view, int group) override;
};

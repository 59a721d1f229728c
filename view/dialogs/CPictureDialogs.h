#pragma once
// The picture commands' dialogs for transparency, frame, colourise and
// colour adjustment; the others keep the link's "cancelled" answers.
#include "view/commands/PictureDialogLink.h"

class CPictureDialogs : public CPictureDialogRunner {
public:
    PictureDialogEnd Transparency(CTavixView& view, CTvxBmp& picture) override;
    PictureDialogEnd Frame(CTavixView& view, CTvxBmp& picture) override;
    bool Colorize(CTavixView& view, CTvxBmp& picture, ColorizeChoice& choice) override;
    void AdjustColors(CTavixView& view) override;
};

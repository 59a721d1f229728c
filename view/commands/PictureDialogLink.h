#pragma once
// How the picture commands reach the picture dialogs: transparency, frame,
// colourise, effects, colour adjustment and effect removal. The runner in
// place answers for the dialogs that exist (view/dialogs/CPictureDialogs.h);
// the others answer "cancelled, nothing applied" and change nothing.
#include <vector>

class CTavixView;
class CTvxBmp;
class SEffet;

struct PictureDialogEnd {
    bool ok = false;
    int appliedTasks = 0; // tasks the dialog pushed while it was open
};

// Colourise's choice: a colour and the style's radio (0 to 3); the third,
// "Style 4 (bicolore)", also takes a second colour and the slider's value.
struct ColorizeChoice {
    enum { kTwoColours = 2 };
    unsigned colour = 0;
    int style = 0;
    unsigned secondColour = 0;
    int slider = 0;
};

// The colourise effect (kind 11) of a choice: the colour, then the style or,
// for two colours, the second colour with the slider in the high byte.
SEffet ColorizeEffectOf(const ColorizeChoice& choice);

class CPictureDialogRunner {
public:
    virtual ~CPictureDialogRunner() = default;
    virtual PictureDialogEnd Transparency(CTavixView&, CTvxBmp&) { return {}; }
    virtual PictureDialogEnd Frame(CTavixView&, CTvxBmp&) { return {}; }
    virtual bool Colorize(CTavixView&, CTvxBmp&, ColorizeChoice&) { return false; }
    // The effect indexes to remove.
    virtual bool RemoveEffects(CTavixView&, CTvxBmp&, std::vector<int>&) { return false; }
    // Mixing: whether foreground and background were exchanged, and the
    // background's mode (0 repeated, 1 stretched).
    virtual bool MixPictures(CTavixView&, int& /*exchanged*/, int& /*mode*/) { return false; }
    // The wanted over the current resolution, and whether to interpolate.
    virtual bool ReduceResolution(CTavixView&, CTvxBmp&, double& /*factor*/, int& /*interpolate*/) { return false; }
    // These push their own tasks.
    virtual void Effects(CTavixView&, int /*group*/) {}
    virtual void AdjustColors(CTavixView&) {}
};

CPictureDialogRunner& PictureDialogs();
// null puts the program's own back; the runner is not owned.
void SetPictureDialogs(CPictureDialogRunner* pRunner);

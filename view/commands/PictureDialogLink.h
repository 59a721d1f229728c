#pragma once
// How the picture commands reach the picture dialogs: transparency, frame,
// colourise, effects, colour adjustment, effect removal and the questions
// asked before a task. The program's runner (view/dialogs/CPictureDialogs.h)
// shows them; this base answers "cancelled, nothing applied".
#include "view/commands/PictureCut.h"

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
    // Mixing the two pictures in selection order: whether they were
    // exchanged, and the background's mode (0 repeated, 1 stretched).
    virtual bool MixPictures(CTavixView&, CTvxBmp& /*first*/, CTvxBmp& /*second*/, int& /*exchanged*/, int& /*mode*/)
    {
        return false;
    }
    // Replacing the picture by a raster file: the sizing (0 none, 1 inside
    // the frame, 2 the most room, 3 the frame exactly) and whether the
    // resolution is reduced.
    virtual bool AskResize(CTavixView&, int& /*sizing*/, int& /*reduce*/) { return false; }
    // Masking with a shape: the fitting (0 sizes kept, 1 the mask to the
    // picture, 2 the picture to the mask) and the inversion.
    virtual bool Mask(CTavixView&, int& /*fitting*/, int& /*invert*/) { return false; }
    // Cutting the picture over the page's parts.
    virtual bool CutPicture(CTavixView&, CTvxBmp&, PictureCutChoice&) { return false; }
    // Importing a metafile: turned into page objects (then perhaps in black
    // and white) or kept as one metafile object.
    virtual bool ImportMetafile(CTavixView&, int& /*convert*/, int& /*blackAndWhite*/) { return false; }
    // The wanted over the current resolution, and whether to interpolate.
    virtual bool ReduceResolution(CTavixView&, CTvxBmp&, double& /*factor*/, int& /*interpolate*/) { return false; }
    // These push their own tasks.
    virtual void Effects(CTavixView&, int /*group*/) {}
    virtual void AdjustColors(CTavixView&) {}
};

CPictureDialogRunner& PictureDialogs();
// null puts the program's own back; the runner is not owned.
void SetPictureDialogs(CPictureDialogRunner* pRunner);

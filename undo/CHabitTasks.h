#pragma once
// The two pourings of a text frame's story into outlines, each one undo
// step built of object tasks: the first outline takes the frame, scaled
// and moved onto it; each further outline takes a new empty frame linked
// after the previous one, so the text flows from outline to outline. Every
// outline wraps its text inside and is grouped with its frame.
#include "document/PaperOutlineFile.h"
#include "undo/CMultiTask.h"

#include <functional>
#include <vector>

class CTextRect;

// A new empty frame of the given size in the look new text takes (the
// view's current font and colours); without a maker, or when it makes
// none, the frame takes the poured frame's typing look.
using NewTextFrameMaker = std::function<CTextRect*(int width, int height)>;

// "Placer le texte à l'interieur": the selected text frame poured into the
// other selected objects, front-most first. An outline inside a group
// gets its frame and its wrap but is not grouped with the frame. Nothing is
// built (GetCount() is 0) unless the selection holds exactly one text
// frame and at least one other object.
class CHabitInterieurTask : public CMultiTask {
public:
    CHabitInterieurTask(CTavixDoc* pDoc, const NewTextFrameMaker& makeFrame = nullptr);
    const char* GetName() override;
};

// The first selected object, a text frame, poured into the outlines drawn
// for the page's paper: each outline is made on the page invisible and
// locked, grouped with its frame as the paper's dressing, and the page is
// marked dressed. Nothing is built without a text frame first in the
// selection, or without outlines (no dressing file for the paper).
class CHabitFondTask : public CMultiTask {
public:
    // The outlines of the dressing file beside the page's paper picture.
    CHabitFondTask(CTavixDoc* pDoc, const NewTextFrameMaker& makeFrame = nullptr);
    CHabitFondTask(CTavixDoc* pDoc, const std::vector<PaperOutline>& outlines,
                   const NewTextFrameMaker& makeFrame = nullptr);
    const char* GetName() override;

private:
    void Build(const std::vector<PaperOutline>& outlines, const NewTextFrameMaker& makeFrame);
};

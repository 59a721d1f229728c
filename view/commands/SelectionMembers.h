#pragma once
// What the style and text commands take from the selection: its members,
// the text frames of a composite, and a composite task handed to the stack
// only when it holds a task.
#include <memory>
#include <vector>

class CDraw;
class CMultiTask;
class CTavixDoc;
class CTextRect;
class CTmpGroup;

std::vector<CDraw*> SelectionMembers(CTmpGroup* group);
// The text frames among a composite's children (a table's cells, a text-in-figure group's frames).
std::vector<CTextRect*> ChildTextFrames(CDraw* object);
// Whether any selected object has an outline the outline style applies to (the
// selection group itself answers only for a group of several).
bool AnyMemberHasOutline(CTmpGroup* group);
// TRUE when the composite held a task and went to the stack.
bool AddIfAnyTask(CTavixDoc* doc, std::unique_ptr<CMultiTask> multi);

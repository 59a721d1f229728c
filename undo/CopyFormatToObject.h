#pragma once
// The copy-format task: every characteristic of one object's style record
// given to another object, as one undo step.
class CDraw;
class CMultiTask;
class CTavixDoc;

// A composite task, already performed, holding one style change of the
// target; the caller hands it to the task stack.
CMultiTask* CopyFormatToObject(CTavixDoc* pDoc, CDraw* pSource, CDraw* pTarget);

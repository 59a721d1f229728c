#pragma once
// The sizes the document reader refuses, looked for in a document before it
// is written or changed: a file the reader would refuse loses the whole
// document at its next opening.
#include "platform/afx/CString.h"

class CDraw;
class CPage;
class CTavixDoc;

struct OversizedObject {
    CPage* pPage = nullptr;
    CDraw* pObject = nullptr; // the page's own object, whatever part of it is too large
    explicit operator bool() const { return pObject != nullptr; }
};

// The first object, page after page, that the reader would refuse for its size.
OversizedObject FindOversizedObject(CTavixDoc& doc);

// The object's kind and its page, for the messages: « Tableau » (page « Page 2 »).
CString DescribeOversizedObject(const OversizedObject& found);

#pragma once
// CTavixDoc: the program's document. Only its undo base is here so far; the
// pages and the rest come with the page model (ARCHITECTURE.md, stand-ins).
#include "document/CDocumentWithUndo.h"

class CTavixDoc : public CDocumentWithUndo {
public:
    CTavixDoc() = default;
};

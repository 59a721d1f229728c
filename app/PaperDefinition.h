#pragma once
// A paper of the catalogue as the command line applies it to pages: the
// description of one side, and whether the paper has a back.
#include "platform/afx/AfxTypes.h"

struct PaperDefinition {
    int nPaperId = 0;
    int nKind = 0;        // 1 marks the back side's description
    BOOL bTwoSided = FALSE;
};

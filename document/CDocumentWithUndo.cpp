/*
 * Hands the undo stack a pointer to its document at construction.
 */
#include "document/CDocumentWithUndo.h"

IMPLEMENT_DYNAMIC(CDocumentWithUndo, CDocument)

CDocumentWithUndo::CDocumentWithUndo() : m_taskStack(this) {}

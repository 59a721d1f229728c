#pragma once
// CTTField: graphic text that shows one field of the current record of the
// document's data source.
#include "graphictext/CTTBlock.h"

class CTTField : public CTTBlock {
public:
    explicit CTTField(int fieldIndex = -1) : m_nFieldIndex(fieldIndex) {}

    int GetTextKind() override { return 2; }
    // The value of the field for the current record, when the document has
    // a data source holding that field.
    BOOL UpdateFields() override;

    int m_nFieldIndex; // 0-based, in the data source's fields
};

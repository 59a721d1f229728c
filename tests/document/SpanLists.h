#pragma once
// Text-wrap spans as vectors, so that tests write them as lists and compare
// them whole, and the page's span arrays made from them and read back.
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"

#include <vector>

namespace document_test {

using Spans = std::vector<CRect>;

struct SpanArray : CArray<CRect, CRect&> {
    explicit SpanArray(const Spans& spans = {})
    {
        for (CRect rc : spans)
            Add(rc);
    }
};

inline Spans FromArray(const CArray<CRect, CRect&>& spans)
{
    return Spans(spans.GetData(), spans.GetData() + spans.GetSize());
}

} // namespace document_test

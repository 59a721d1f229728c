#pragma once
// CTTFixedText: graphic text whose characters the program sets (merge
// fields, editable zones): no caret, no selection and no deletion of its
// own, so its text is never edited in place.
#include "graphictext/CTTBlock.h"

class CTTFixedText : public CTTBlock {
public:
    void RemoveCaret() override {}
    void ShowCaret() override {}
    void SelectWord() override {}
    void SelectSentence() override {}
    void SelectParagraph() override {}
    void SelectAll() override {}
    void DeleteChars(UINT, UINT) override {}
    void CaretFrameStart(UINT) override {}
    void CaretLineStart(UINT) override {}
    void CaretFrameEnd(UINT) override {}
    void CaretLineEnd(UINT) override {}
    void CaretRight(UINT, UINT) override {}
    void CaretWordRight(UINT, UINT) override {}
    void CaretLeft(UINT, UINT) override {}
    void CaretWordLeft(UINT, UINT) override {}
    void CaretDown(UINT, UINT) override {}
    void CaretParagraphDown(UINT, UINT) override {}
    void CaretUp(UINT, UINT) override {}
    void CaretParagraphUp(UINT, UINT) override {}
};

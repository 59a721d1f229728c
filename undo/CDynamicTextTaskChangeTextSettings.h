#pragma once
// CDynamicTextTaskChangeTextSettings: the character attributes of a graphic-text block chosen by a mask, one undo
// step named after the attribute. Graphic-text blocks keep no character format yet: the step holds the values and
// repaints.
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CTask.h"

class CTextDraw;

class CDynamicTextTaskChangeTextSettings : public CTask {
public:
    CDynamicTextTaskChangeTextSettings(CTavixDoc* pDoc, CTextDraw* pText, const TextSettings& settings);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    CTextDraw* GetText() const { return m_pText; }
    const TextSettings& GetSettings() const { return m_settings; }

private:
    CTextDraw* m_pText;
    TextSettings m_settings;
};

#pragma once
// The groups of attributes a saved style keeps (font, size, colours...);
// 1 keeps a group. The style libraries' save dialogs fill them.
struct StyleGroups {
    int m_bFont = 1, m_bSize = 1, m_bTextColor = 1, m_bBold = 1, m_bItalic = 1, m_bUnderline = 1, m_bJust = 1,
        m_bBorder = 1, m_bFill = 1, m_bShadow = 1, m_bHighlight = 1, m_bVJust = 1, m_bSpacing = 1;
};

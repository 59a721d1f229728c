#pragma once
// CDlgTableauStyle: "Style du tableau" (dialog 2151), the name of a table style and the attribute groups to save
// with it. So far only its choices, which a table's style capture reads; every group is chosen.
#include "platform/afx/CString.h"
#include "platform/afx/AfxTypes.h"

class CDlgTableauStyle {
public:
    CString m_strName;              // "Nom :" (1994)
    BOOL m_bFont = TRUE;            // "&Fonte" (2593): face name and character set
    BOOL m_bSize = TRUE;            // "&Taille" (2596)
    BOOL m_bColor = TRUE;           // "&Couleur du texte" (2029): text and highlight colours
    BOOL m_bBold = TRUE;            // "&Epaisseur" (2598)
    BOOL m_bItalic = TRUE;          // "&Inclinaison" (2599)
    BOOL m_bUnderline = TRUE;       // "&Soulignement" (2600)
    BOOL m_bBorder = TRUE;          // "Enca&drement" (2613): dash, line width and line colour
    BOOL m_bFill = TRUE;            // "&Remplissage" (2609): fill kind, colours and style
    BOOL m_bHorizontalJust = TRUE;  // "Justification &horizontale" (2614)
    BOOL m_bVerticalJust = TRUE;    // "Justification &verticale" (2615)
    BOOL m_bSpacing = TRUE;         // "Espacement des cellules" (2630): the inner margin
    BOOL m_bShadow = TRUE;          // "&Ombre" (1947): nothing in a cell
    BOOL m_bHighlight = TRUE;       // "S&urlignement" (2601): nothing in a cell
};

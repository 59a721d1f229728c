#pragma once
// CTextStyle: one entry of a style library, and the reading and writing of
// one library line. So far the entry keeps the leading fields that every
// library line of its kind starts with (valid, name, face and character
// set; a table head's cell spacing; a cell line's record kind, row, column,
// face and character set; a row or column line's three numbers); the other
// fields of a line are read past and not written.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Format kinds: the libraries 0 to 2, the table head 3, and for table lines
// their first character: '#' cells, '$' rows, the pound sign (0xA3) columns.
constexpr int kStyleCellLine = '#';
constexpr int kStyleRowLine = '$';
constexpr int kStyleColumnLine = -93; // 0xA3 as a signed byte

class CTextStyle {
public:
    CTextStyle() = default;
    virtual ~CTextStyle() = default;

    // The values of the application defaults for a library kind (face,
    // character set, size; alignment 2 for kind 0, else 0).
    virtual void SetDefaults(int nKind);

    struct Defaults {
        CString face = "Arial";
        int charSet = 0;
        int size = 12;
    };
    // What SetDefaults takes: the application installs its defaults.
    static void SetDefaultValues(const Defaults& values);

    int m_nUser = 1;        // 0 the built-in default entry, 1 a user's style
    CString m_strName;      // at most 31 characters
    CString m_strFace = "0"; // "0": no font
    int m_nCharSet = -1;
    int m_nSize = -1;
    int m_nJust = -1;
    int m_nSpacing = -1;    // table head: cell spacing; row and column lines: height or width
    int m_nCellKind = 0;    // '$', the pound sign (-93) or the number of a '#' line
    int m_nRow = -1, m_nColumn = -1;

    // A table cell's look, as a table's style capture fills it; -1 where
    // nothing was taken. Not yet in the library lines.
    int m_nBold = -1, m_nItalic = -1, m_nUnderline = -1;
    int m_nVertJust = -1;
    COLORREF m_textColor = COLORREF(-1), m_highlightColor = COLORREF(-1);
    int m_nDash = -1, m_nLineWidth = -1;
    COLORREF m_lineColor = COLORREF(-1);
    int m_nFillKind = -1, m_nFillStyle = -1;
    COLORREF m_fillColor = COLORREF(-1), m_secondColor = COLORREF(-1);
    int m_nMargin = -1;
};

// Parses one line into the entry with a format kind; answers the number of
// fields converted (a field that does not convert keeps the entry's value).
// An unknown kind converts nothing and answers the kind.
int ParseTextStyleLine(const char* line, CTextStyle* pStyle, int nKind);
// One record of the kind, beginning with its line feed, into a 512-byte
// buffer; nothing for an unknown kind.
void FormatTextStyleLine(char* buffer, const CTextStyle* pStyle, int nKind);
// Destroys an entry.
void DeleteTextStyle(CTextStyle* pStyle);

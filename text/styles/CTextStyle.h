#pragma once
// CTextStyle: one named style of the style libraries (graphic text, text
// frames, characters, tables), and the reading and writing of one library
// line. One record serves every kind: each kind reads and writes the fields
// it uses, the others keep their not-set value (-1, the face "0", shadow
// type -2), which applying a style leaves alone.
#include "drawing/CExtrusionParams.h"
#include "drawing/CSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "text/CFontCaract.h"

// Format kinds: the libraries 0 to 2, the table head 3, and for table lines
// their first character: '#' cells, '$' rows, the pound sign (0xA3) columns.
constexpr int kStyleCellLine = '#';
constexpr int kStyleRowLine = '$';
constexpr int kStyleColumnLine = -93; // 0xA3 as a signed byte

constexpr COLORREF kStyleNoColor = 0xFFFFFFFF;

class CTextStyle {
public:
    CTextStyle();
    virtual ~CTextStyle() = default;

    // Fills the record from the application's text defaults for a library
    // kind (0 graphic text, 1 text frames, 2 characters).
    virtual void Reset(int nKind);

    // The application's current text defaults, as Reset takes them; the
    // application installs them before it builds its libraries.
    struct Defaults {
        CString face = "Arial";
        int charSet = 0;
        int just = 0;
        int size = 12;
        int bold = 0, italic = 0, underline = 0;
        int inset = 0;
        int spacing = 0;
        COLORREF color = 0;
        COLORREF shadowColor = 0;
    };
    static void SetDefaultValues(const Defaults& values);

    int m_nValid = 1;        // 0 the built-in entry, 1 a user's style
    CString m_strName;       // at most 31 characters
    CFontCaract m_font;      // face "0": not set
    int m_nSize = -1;
    int m_nBold = -1;
    int m_nItalic = -1;
    int m_nUnderline = -1;
    int m_nHighlight = -1;
    int m_nJust = -1;        // horizontal justification
    int m_nInset = -1;       // text frames: the margin; tables: the cell padding
    int m_nSpacing = -1;     // tables: between cells; row and column lines: height or width
    int m_nVJust = -1;       // vertical justification
    COLORREF m_textColor = kStyleNoColor;
    COLORREF m_highlightColor = kStyleNoColor;
    CSettings m_settings;
    CExtrusionParams m_extrusion{0.0, 0.0, 1.0, 4, -2};
    int m_nCellKind = 0;     // table records: -1, 0, 1, 2 cells, '$' a row, -93 a column
    int m_nRow = -1;
    int m_nColumn = -1;      // a column, or an encoded run of columns
};

// Parses one line into the entry with a format kind; answers the number of
// fields converted (a field that does not convert, and every later one,
// keeps the entry's value). An unknown kind converts nothing and answers the
// kind. Only the first 511 bytes of a line are read.
int ParseTextStyleLine(const char* line, CTextStyle* pStyle, int nKind);
// One record of the kind, beginning with its line feed, into a 512-byte
// buffer; nothing for an unknown kind. Numbers are written independently of
// the locale.
void FormatTextStyleLine(char* buffer, const CTextStyle* pStyle, int nKind);
// Releases an entry and its style record.
void DeleteTextStyle(CTextStyle* pStyle);

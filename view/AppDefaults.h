#pragma once
// The user's settings: read once from the profile (section "Defaults" and
// "Defaults\Boulettes") after the main frame exists, written back when it is
// destroyed. Callers read the fields directly. Three machine-wide
// values come from the read-only machine profile and are never written.
//
// Lengths are document units (1/100000 mm); colours are palette-relative
// RGB values (0x02BBGGRR).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The machine profile: a read-only INI in the content folder, section
// "Settings" ("PageSize", "TemplatesInstalled", "PapersInstalled", "bHtml").
constexpr const char* kMachineProfileName = "machine.ini";
constexpr const char* kMachineSettingsSection = "Settings";

class AppDefaults {
public:
    AppDefaults();

    // Reads every key, with the defaults and conversions of each; sets m_loaded.
    void Load();
    // Writes every key back; nothing unless Load has run.
    void Save() const;
    // Writes the open dialogs' choices: "QVSPath" and "ImgPreview".
    void SaveFileDialogChoices() const;
    // Reads "TemplatesInstalled" and "PapersInstalled" again.
    void ReadMachineSettings();

    int m_nbPages;
    int m_alignGrid;
    int m_deltaGrid;                // pixels
    int m_msgHelpMailMerging;
    CString m_dataPath;             // merge data folder, ends with '/'
    CString m_qvxFilePath;          // saved-object folder
    int m_xlsToCsv;
    CString m_cd1Path;              // cached root of content volume 0
    int m_portrait;
    int m_pageSize;
    double m_pageHeight;            // custom page
    double m_pageWidth;
    COLORREF m_color;
    COLORREF m_bkColor;
    COLORREF m_borderColor;
    COLORREF m_textColor;
    COLORREF m_shColor;
    int m_bold;
    int m_italic;
    int m_underline;
    int m_textSize;                 // points
    int m_font;                     // index into the application's font list, -1 for none
    int m_unit;
    int m_just;                     // paragraph alignment field
    int m_displayQuality;           // nonzero: 256-colour picture folders
    int m_delay;                    // auto-save, minutes
    int m_tabSize;
    int m_autoBack;
    int m_backupFile;
    int m_displayBB;
    int m_alignGuideLine;
    int m_deltaGuideLine;           // pixels
    int m_warnTextToFigureView;     // kept for the running program only
    int m_warnTextToFigureDoc;      // kept for the running program only
    CString m_cd2Path;              // cached root of content volume 1
    CString m_qvsPath;              // document folder
    CString m_imgPath;              // picture folder
    int m_imgPreview;
    int m_showSpecialChar;
    int m_undoDepth;
    int m_language;                 // spelling language
    int m_hyphenation;
    int m_smallNudge;
    int m_bigNudge;
    int m_compressFile;
    int m_compressImg;
    int m_saveThumbnail;
    int m_linkPictures;
    int m_nbCols;
    int m_nbRows;
    int m_cellSpacing;
    int m_cellPadding;
    int m_indentBoulette;
    int m_charBoulette;
    int m_charSetBoulette;
    CString m_fonteBoulette;
    COLORREF m_couleurBoulette;
    int m_typeNumListe;
    int m_resMax;
    CString m_backPath;
    CString m_backFilter;
    int m_papersInstalled;          // machine-wide
    int m_templatesInstalled;       // machine-wide
    int m_oneClicBloc;
    int m_loaded;

private:
    void LoadFolders();
    void LoadPageAndText();
    void LoadViewAndFiles();
    void LoadTablesAndBullets();
    void SavePageAndText() const;
    void SaveViewAndFiles() const;
};

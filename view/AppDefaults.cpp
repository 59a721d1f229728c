/*
 * Moves the user's default settings between the application profile and the fields of one object.
 * Load reads them group by group, giving each missing key a fallback, and marks the object as
 * loaded; Save refuses to write until that has happened, so constructor values cannot replace
 * stored ones. A few values come from machine-wide settings, which are read here but not written.
 * Justification and display quality are numbered differently in the profile and in the fields, so
 * small conversion functions sit between the two. Without an application object, loading and
 * saving do nothing.
 */
#include "view/AppDefaults.h"

#include "document/AppFolders.h"
#include "platform/win/CWinApp.h"
#include "view/CViewServices.h"
#include "widgets/FontList.h"
#include "view/ContentLocator.h"
#include "platform/win/ShellFolders.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kSection = "Defaults";
constexpr const char* kBullets = "Defaults\\Boulettes";

// Dereferences without a test, so the application must exist. Load, ReadMachineSettings,
// SaveFileDialogChoices and Save check this before they use the profile.
CWinApp& App() { return *AfxGetApp(); }

int ReadProfileInt(const char* key, int def, const char* section = kSection)
{
    return int(App().GetProfileInt(section, key, def));
}

void WriteInt(const char* key, int value, const char* section = kSection)
{
    App().WriteProfileInt(section, key, value);
}

void WriteString(const char* key, const CString& value, const char* section = kSection)
{
    App().WriteProfileString(section, key, value);
}

// Page lengths are stored as 32-bit integers; values of 2^31 and more come
// back negative and are read as unsigned.
double ReadLength(const char* key, int def) { return double(App().GetProfileInt(kSection, key, def)); }

// Truncated to an integer and stored as its 32-bit pattern, so that every
// length up to 2^32 - 1 reads back; beyond that range it is clamped.
int StoredLength(double value)
{
    // Tested first because fmax and fmin ignore a NaN operand: it would otherwise come out as
    // INT32_MIN instead of 0.
    if (std::isnan(value))
        return 0;
    const double clamped = std::fmin(std::fmax(value, double(INT32_MIN)), double(UINT32_MAX));
    // The step through 64 bits keeps negative values defined, since converting a negative double
    // straight to unsigned is not. For example 3000000000 is stored as -1294967296 and gives
    // 3000000000 again when read as unsigned.
    return int(std::uint32_t(std::int64_t(clamped)));
}

// Leaves the field alone when the entry cannot be read, so the caller must put the fallback there
// first.
void ReadMachineInt(const char* key, int& field)
{
    DWORD value = 0;
    if (App().Profile().GetMachineInt(kMachineSettingsSection, key, value))
        field = int(value);
}

// Empty when no view services are installed, which makes the folder fallbacks built on it empty
// too.
CString InstallFolder()
{
    CViewServices* app = ViewServices();
    return app ? app->Content().m_installFolder : CString();
}

// A stored folder, else the shell's folder with a trailing separator, else
// the fallback.
CString ReadFolder(const char* key, int csidl, const CString& fallback)
{
    CString value = App().GetProfileString(kSection, key, "");
    // A stored folder is returned exactly as written; the separator is added only to the shell's
    // folder.
    if (!value.IsEmpty())
        return value;
    if (!SHGetSpecialFolderPath(value, csidl, TRUE))
        return fallback;
    if (value.Right(1) != "/")
        value += '/';
    return value;
}

// Profile values 1, 2, 3, 4 become fields 1, 0, 3, 2, and anything else becomes 1. JustToProfile
// is the inverse: a stored 4 loads as 2 and is saved as 4 again. It returns -1 for an unknown
// field, which tells the save code to skip the key. Change both together.
int JustFromProfile(int v) { return v == 2 ? 0 : v == 3 ? 3 : v == 4 ? 2 : 1; }
int JustToProfile(int field) { return field == 0 ? 2 : field == 1 ? 1 : field == 2 ? 4 : field == 3 ? 3 : -1; }
// The profile counts from 1 and the field from 0, so a stored 3 loads as 2. Unknown stored values
// load as 0.
int QualityFromProfile(int v) { return v == 2 ? 1 : v == 3 ? 2 : 0; }
int QualityToProfile(int field) { return field >= 0 && field <= 2 ? field + 1 : -1; }

// Gives the starting language when the profile holds none. Index 0 and any index without a case
// give 1.
int LanguageFromVersion(int languageIndex)
{
    switch (languageIndex) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 6;
    case 4: return 7;
    default: return 1;
    }
}

} // namespace

// These values hold until Load replaces them, and stay if there is no application. m_loaded starts
// at 0, which blocks Save.
AppDefaults::AppDefaults()
    : m_nbPages(8), m_alignGrid(0), m_deltaGrid(20), m_msgHelpMailMerging(1), m_dataPath(HomeFolder()),
      m_qvxFilePath(HomeFolder()), m_xlsToCsv(1), m_portrait(1), m_pageSize(1), m_pageHeight(29700000),
      m_pageWidth(21000000), m_color(0x2000000), m_bkColor(0x2FFFFFF), m_borderColor(0x2000000),
      m_textColor(0x2000000), m_shColor(0x20000FF), m_bold(0), m_italic(0), m_underline(0), m_textSize(11),
      m_font(0), m_unit(1), m_just(1), m_displayQuality(0), m_delay(5), m_tabSize(1000000), m_autoBack(1),
      m_backupFile(0), m_displayBB(1), m_alignGuideLine(0), m_deltaGuideLine(20), m_warnTextToFigureView(1),
      m_warnTextToFigureDoc(1), m_qvsPath(HomeFolder()), m_imgPath(HomeFolder()), m_imgPreview(1),
      m_showSpecialChar(0), m_undoDepth(200), m_language(1), m_hyphenation(0), m_smallNudge(100000),
      m_bigNudge(1000000), m_compressFile(0), m_compressImg(0), m_saveThumbnail(1), m_linkPictures(0),
      m_nbCols(2), m_nbRows(2), m_cellSpacing(0), m_cellPadding(0), m_indentBoulette(700000),
      m_charBoulette(0xB7), m_charSetBoulette(2), m_fonteBoulette("Symbol"), m_couleurBoulette(0x2000000),
      m_typeNumListe(1), m_resMax(150), m_papersInstalled(0), m_templatesInstalled(0), m_oneClicBloc(2),
      m_loaded(0)
{
}

void AppDefaults::Load()
{
    if (!AfxGetApp())
        return;
    LoadFolders();
    LoadPageAndText();
    LoadViewAndFiles();
    ReadMachineSettings();
    // From here on Save is allowed to write.
    m_loaded = 1;
    LoadTablesAndBullets();
}

void AppDefaults::LoadFolders()
{
    m_cd1Path = App().GetProfileString(kSection, "CD1Path", "");
    m_qvxFilePath = App().GetProfileString(kSection, "QVXFilePath", "");
    // With no stored folder, the choice is "objects/" under the application data folder, or the
    // install folder when that one is unavailable.
    if (m_qvxFilePath.IsEmpty()) {
        const CString appData = GetAppDataFolder(TRUE);
        m_qvxFilePath = appData.IsEmpty() ? InstallFolder() : appData + "objects/";
    }
    m_dataPath = ReadFolder("DataPath", CSIDL_PERSONAL, InstallFolder());
    m_xlsToCsv = ReadProfileInt("XLStoCSV", 1);
}

void AppDefaults::LoadPageAndText()
{
    m_nbPages = ReadProfileInt("NbPages", 8);
    m_alignGrid = ReadProfileInt("AlignGrid", 0);
    m_deltaGrid = ReadProfileInt("DeltaGrid", 20);
    m_msgHelpMailMerging = ReadProfileInt("MsgHelpMailMerging", 1);
    m_color = COLORREF(ReadProfileInt("Color", 0x2000000));
    m_bkColor = COLORREF(ReadProfileInt("BkColor", 0x2FFFFFF));
    m_borderColor = COLORREF(ReadProfileInt("BorderColor", 0x2000000));
    m_textColor = COLORREF(ReadProfileInt("TextColor", 0x2000000));
    m_shColor = COLORREF(ReadProfileInt("ShColor", 0x20000FF));
    m_bold = ReadProfileInt("Bold", 0);
    m_italic = ReadProfileInt("Italic", 0);
    m_underline = ReadProfileInt("Underline", 0);
    m_textSize = ReadProfileInt("TextSize", 11);
    // Three levels, the weakest first: 1, then the machine's value, then the user's. If the
    // machine says 5 and the user has stored nothing, the result is 5; a stored user value of 3
    // wins over it.
    m_pageSize = 1;
    ReadMachineInt("PageSize", m_pageSize);
    m_pageSize = ReadProfileInt("PageSize", m_pageSize);
    m_portrait = ReadProfileInt("Portrait", 1);
    m_underline = ReadProfileInt("Underline", 0);
    m_unit = ReadProfileInt("Unit", 1);
    m_pageWidth = ReadLength("PageWidth", 29700000);
    m_pageHeight = ReadLength("PageHeight", 21000000);
    m_just = JustFromProfile(ReadProfileInt("Just", 1));
}

void AppDefaults::LoadViewAndFiles()
{
    m_delay = ReadProfileInt("Delay", 5);
    m_tabSize = ReadProfileInt("TabSize", 1000000);
    m_autoBack = ReadProfileInt("AutoBack", 1);
    m_backupFile = ReadProfileInt("BackupFile", 0);
    m_displayBB = ReadProfileInt("DisplayBB", 1);
    m_alignGuideLine = ReadProfileInt("AlignGuideLine", 0);
    m_deltaGuideLine = ReadProfileInt("DeltaGuideLine", 20);
    m_displayQuality = QualityFromProfile(ReadProfileInt("DisplayQuality", 1));

    // Stays -1 when there are no view services or none of the searches succeeds. The searches go
    // from the stored face and character set, to Arial in that character set, to Arial in
    // character set 0.
    m_font = -1;
    if (CViewServices* app = ViewServices()) {
        const CString face = App().GetProfileString(kSection, "Font", "Arial");
        const int charSet = ReadProfileInt("CharSet", 0);
        m_font = app->FindFont(face, charSet);
        if (m_font < 0)
            m_font = app->FindFont("Arial", charSet);
        if (m_font < 0)
            m_font = app->FindFont("Arial", 0);
    }

    m_cd2Path = App().GetProfileString(kSection, "CD2Path", "");
    // Must be read before ImgPath, which uses this folder as its fallback.
    m_qvsPath = ReadFolder("QVSPath", CSIDL_PERSONAL, InstallFolder());
    m_imgPath = ReadFolder("ImgPath", CSIDL_MYPICTURES, m_qvsPath);
    m_imgPreview = ReadProfileInt("ImgPreview", 1);
    m_showSpecialChar = ReadProfileInt("ShowSpecialChar", 0);
    m_undoDepth = ReadProfileInt("UndoDepth", 200);
    // Zero and negative depths are raised to 1, so at least one task is kept.
    if (m_undoDepth < 1)
        m_undoDepth = 1;
    m_smallNudge = ReadProfileInt("SmallNudge", 100000);
    m_bigNudge = ReadProfileInt("BigNudge", 1000000);
    m_compressFile = ReadProfileInt("CompressFile", 0);
    m_compressImg = ReadProfileInt("CompressImg", 0);
    m_saveThumbnail = ReadProfileInt("SaveThumbnail", 1);
    m_linkPictures = ReadProfileInt("LinkPictures", 0);
}

void AppDefaults::LoadTablesAndBullets()
{
    m_hyphenation = ReadProfileInt("Hyphenation", 0);
    m_language = ReadProfileInt("Language", -1);
    // -1 means that no language was stored. The one derived here is written by the next Save, and
    // later loads then read it back without asking for the language index.
    if (m_language == -1) {
        CViewServices* app = ViewServices();
        m_language = LanguageFromVersion(app ? app->LanguageIndex() : 0);
    }
    m_nbCols = ReadProfileInt("nbCols", 2);
    m_nbRows = ReadProfileInt("nbRows", 2);
    m_cellSpacing = ReadProfileInt("CellSpacing", 0);
    m_cellPadding = ReadProfileInt("CellPadding", 0);
    // The bullet settings have a section of their own, which must be named in each call; ResMax
    // and the keys after it are back in the main one.
    m_indentBoulette = ReadProfileInt("IndentBoulette", 700000, kBullets);
    m_charBoulette = ReadProfileInt("CharBoulette", 0xB7, kBullets);
    m_charSetBoulette = ReadProfileInt("CharSetBoulette", 2, kBullets);
    m_fonteBoulette = App().GetProfileString(kBullets, "FonteBoulette", "Symbol");
    m_couleurBoulette = COLORREF(ReadProfileInt("CouleurBoulette", 0x2000000, kBullets));
    m_typeNumListe = ReadProfileInt("TypeNumListe", 1, kBullets);
    m_resMax = ReadProfileInt("ResMax", 150);
    m_backPath = App().GetProfileString(kSection, "BackPath", "");
    m_backFilter = App().GetProfileString(kSection, "BackFilter", "");
    m_oneClicBloc = ReadProfileInt("OneClicBloc", 2);
}

// Tests for the application itself, so it does not rely on Load having done so. An entry that is
// absent leaves its field as it was.
void AppDefaults::ReadMachineSettings()
{
    if (!AfxGetApp())
        return;
    ReadMachineInt("TemplatesInstalled", m_templatesInstalled);
    ReadMachineInt("PapersInstalled", m_papersInstalled);
}

// Stores two choices without the rest. Unlike Save it does not look at m_loaded, so it also writes
// when Load has not run.
void AppDefaults::SaveFileDialogChoices() const
{
    if (!AfxGetApp())
        return;
    const CProfileStore::Batch batch(App().Profile());
    WriteString("QVSPath", m_qvsPath);
    WriteInt("ImgPreview", m_imgPreview);
}

void AppDefaults::Save() const
{
    if (m_loaded != 1 || !AfxGetApp())
        return;
    // Lives until the function returns, so it spans the writes of both helpers called below as
    // well.
    const CProfileStore::Batch batch(App().Profile());
    WriteInt("NbPages", m_nbPages);
    WriteInt("AlignGrid", m_alignGrid);
    WriteInt("DeltaGrid", m_deltaGrid);
    WriteString("DataPath", m_dataPath);
    WriteString("QVXFilePath", m_qvxFilePath);
    WriteInt("XLStoCSV", m_xlsToCsv);
    WriteInt("MsgHelpMailMerging", m_msgHelpMailMerging);
    WriteString("CD1Path", m_cd1Path);
    SavePageAndText();
    SaveViewAndFiles();
}

// Each key must match the one used for loading, or the saved value is never read back and the
// fallback applies.
void AppDefaults::SavePageAndText() const
{
    // Colours are stored as their 32-bit pattern and cast back to COLORREF on loading.
    WriteInt("Color", int(m_color));
    WriteInt("BkColor", int(m_bkColor));
    WriteInt("BorderColor", int(m_borderColor));
    WriteInt("TextColor", int(m_textColor));
    WriteInt("ShColor", int(m_shColor));
    WriteInt("Bold", m_bold);
    WriteInt("Italic", m_italic);
    WriteInt("Underline", m_underline);
    WriteInt("TextSize", m_textSize);
    // Written even when the value came from the machine's settings; from then on the user's entry
    // takes precedence.
    WriteInt("PageSize", m_pageSize);
    WriteInt("Portrait", m_portrait);
    CViewServices* app = ViewServices();
    // The field is an index into the current font list, so the face and character set are stored
    // instead, and loading looks them up again. Without services or a valid index, the stored font
    // is left untouched.
    if (app && app->Fonts().IsValidIndex(m_font)) {
        const FontList::Entry& font = app->Fonts().GetAt(m_font);
        WriteString("Font", font.face);
        WriteInt("CharSet", font.charSet);
    }
    WriteInt("Unit", m_unit);
    WriteInt("PageHeight", StoredLength(m_pageHeight));
    WriteInt("PageWidth", StoredLength(m_pageWidth));
    // A field with no profile number gives -1, and the key keeps its earlier value.
    if (const int just = JustToProfile(m_just); just >= 0)
        WriteInt("Just", just);
}

void AppDefaults::SaveViewAndFiles() const
{
    WriteInt("Delay", m_delay);
    WriteInt("TabSize", m_tabSize);
    WriteInt("AutoBack", m_autoBack);
    WriteInt("BackupFile", m_backupFile);
    WriteInt("DisplayBB", m_displayBB);
    WriteInt("AlignGuideLine", m_alignGuideLine);
    WriteInt("DeltaGuideLine", m_deltaGuideLine);
    // Same rule as for justification: only fields 0 to 2 are written, as 1 to 3.
    if (const int quality = QualityToProfile(m_displayQuality); quality >= 0)
        WriteInt("DisplayQuality", quality);
    WriteString("CD2Path", m_cd2Path);
    WriteString("QVSPath", m_qvsPath);
    WriteString("ImgPath", m_imgPath);
    WriteInt("ImgPreview", m_imgPreview);
    WriteInt("ShowSpecialChar", m_showSpecialChar);
    WriteInt("UndoDepth", m_undoDepth);
    WriteInt("SmallNudge", m_smallNudge);
    WriteInt("BigNudge", m_bigNudge);
    WriteInt("CompressFile", m_compressFile);
    WriteInt("CompressImg", m_compressImg);
    WriteInt("SaveThumbnail", m_saveThumbnail);
    WriteInt("LinkPictures", m_linkPictures);
    WriteInt("Hyphenation", m_hyphenation);
    WriteInt("Language", m_language);
    WriteInt("nbCols", m_nbCols);
    WriteInt("nbRows", m_nbRows);
    WriteInt("CellSpacing", m_cellSpacing);
    WriteInt("CellPadding", m_cellPadding);
    // These six go to the bullet section, where LoadTablesAndBullets looks for them; in the main
    // section they would be ignored.
    WriteInt("IndentBoulette", m_indentBoulette, kBullets);
    WriteInt("CharBoulette", m_charBoulette, kBullets);
    WriteInt("CharSetBoulette", m_charSetBoulette, kBullets);
    WriteString("FonteBoulette", m_fonteBoulette, kBullets);
    WriteInt("CouleurBoulette", int(m_couleurBoulette), kBullets);
    WriteInt("TypeNumListe", m_typeNumListe, kBullets);
    WriteInt("ResMax", m_resMax);
    WriteString("BackPath", m_backPath);
    WriteString("BackFilter", m_backFilter);
    WriteInt("OneClicBloc", m_oneClicBloc);
}

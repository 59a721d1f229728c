/*
 * Carries out the insert commands, and exports the outline of a selected shape. Most insertions
 * put nothing on the page themselves: they prepare an object or a file path, hand it to
 * CPlacementTool or CTwoClickTool, and a later click completes the work. Objects are held by
 * unique_ptr until release() passes them to the tool, so an early return frees them. The placement
 * rectangle, the placing object and the tool's file path carry the state from the command to the
 * click. Merge fields for an existing object skip placement and go through the paragraph commands
 * or the document's task stack.
 */
#include "view/commands/CInsertCommands.h"

#include "view/dialogs/CDlgAskSizeBmp.h"
#include "view/dialogs/CDlgSelectItem.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "platform/afx/CArray.h"
#include "view/ContentLocator.h"
#include "view/commands/LaunchProgram.h"
#include "data/CMergeDataSource.h"
#include "document/AppFolders.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/PaperOutlineFile.h"
#include "drawing/CComplexDraw.h"
#include "pictures/CForeBmp.h"
#include "pictures/CTvxEmf.h"
#include "pictures/CTvxWmf.h"
#include "platform/afx/SafeSave.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tables/CTableau.h"
#include "graphictext/CTTField.h"
#include "undo/CInsertFieldDynamicTextTask.h"
#include "undo/CInsertFieldTask.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"
#include "view/commands/CParagraphCommands.h"
#include "view/commands/PictureDialogLink.h"
#include "view/dialogs/tables/CDlgTableau.h"
#include "view/input/MouseStates.h"
#include "tables/CBarCode.h"
#include "pictures/CTvxBmp.h"
#include "view/dialogs/tables/CDlgCodeBarres.h"
#include "document/ContentKinds.h"
#include "view/tools/CPlacementTool.h"
#include "view/tools/CTwoClickTool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

// Several items share an update rule. Calendar and database table follow the picture rule, which
// asks only for a current page, while the three field items share one that looks at the item's id.
BEGIN_MESSAGE_MAP(CInsertCommands, CViewCommands)
    ON_COMMAND(ID_INSERT_PICTURE, OnInsertPicture)
    ON_UPDATE_COMMAND_UI(ID_INSERT_PICTURE, OnUpdateInsertPicture)
    ON_COMMAND(ID_PICTURE_COLLECTION_CLIPART, OnClipartCollection)
    ON_COMMAND(ID_PICTURE_COLLECTION_PHOTO, OnPhotoCollection)
    ON_COMMAND(ID_PICTURE_COLLECTION_DRAWING, OnDrawingCollection)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_COLLECTION_CLIPART, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_COLLECTION_PHOTO, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(ID_PICTURE_COLLECTION_DRAWING, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_INSERT_OLE_OBJECT, OnInsertOleObject)
    ON_COMMAND(ID_INSERT_TABLE, OnInsertTable)
    ON_COMMAND(ID_INSERT_CALENDAR, OnInsertCalendar)
    ON_UPDATE_COMMAND_UI(ID_INSERT_CALENDAR, OnUpdateInsertPicture)
    ON_COMMAND(ID_INSERT_DATABASE_TABLE, OnInsertDatabaseTable)
    ON_UPDATE_COMMAND_UI(ID_INSERT_DATABASE_TABLE, OnUpdateInsertPicture)
    ON_COMMAND(ID_INSERT_MASTER_ZONE, OnInsertMasterZone)
    ON_COMMAND(ID_INSERT_BARCODE, OnInsertBarcode)
    ON_COMMAND(ID_INSERT_MERGE_BARCODE, OnInsertMergeBarcode)
    ON_UPDATE_COMMAND_UI(ID_INSERT_MERGE_BARCODE, OnUpdateInsertFromSource)
    ON_COMMAND(ID_INSERT_MERGE_PICTURE, OnInsertMergePicture)
    ON_UPDATE_COMMAND_UI(ID_INSERT_MERGE_PICTURE, OnUpdateInsertFromSource)
    ON_COMMAND(ID_INSERT_SPEECH_BUBBLE, OnInsertSpeechBubble)
    ON_COMMAND_RANGE(ID_INSERT_SCROLL, ID_INSERT_SCROLL_VERTICAL, OnInsertScroll)
    ON_COMMAND(ID_INSERT_AUDIO_LIST_CDDB, OnInsertAudioListCddb)
    ON_COMMAND(ID_INSERT_MERGE_FIELD, OnInsertMergeField)
    ON_COMMAND(ID_DATABASE_MANAGER, OnVodeviseManager)
    ON_UPDATE_COMMAND_UI(ID_DATABASE_MANAGER, OnUpdateVodeviseManager)
    ON_COMMAND(ID_INSERT_RECORD_INDEX, OnInsertRecordIndex)
    ON_COMMAND(ID_INSERT_RECORD_INDEX_2, OnInsertSecondRecordIndex)
    ON_UPDATE_COMMAND_UI(ID_INSERT_MERGE_FIELD, OnUpdateInsertField)
    ON_UPDATE_COMMAND_UI(ID_INSERT_RECORD_INDEX, OnUpdateInsertField)
    ON_UPDATE_COMMAND_UI(ID_INSERT_RECORD_INDEX_2, OnUpdateInsertField)
    ON_COMMAND(ID_COLOR_LINK, OnColorLink)
    ON_COMMAND(ID_EXPORT_OUTLINE, OnExportOutline)
    ON_COMMAND(ID_INSERT_TREE, OnInsertTree)
    ON_COMMAND(ID_INSERT_FILE_LIST, OnInsertFileList)
    ON_COMMAND(ID_INSERT_AUDIO_LIST_ID3, OnInsertAudioListId3)
    ON_COMMAND(CInsertCommands::ID_TREE_MODIFY, OnModifyTree)
    ON_UPDATE_COMMAND_UI(CInsertCommands::ID_TREE_MODIFY, OnUpdateTreeCommand)
    ON_COMMAND(ID_HIDE_EXTENSIONS, OnHideExtensions)
    ON_UPDATE_COMMAND_UI(ID_HIDE_EXTENSIONS, OnUpdateTreeCommand)
    ON_COMMAND(CInsertCommands::ID_TREE_SPLIT, OnSplitTree)
    ON_UPDATE_COMMAND_UI(CInsertCommands::ID_TREE_SPLIT, OnUpdateTreeCommand)
END_MESSAGE_MAP()

namespace {

constexpr int kInsertDefaultDpi = 150; // a file that states no resolution
// A merge field's code is its field's position in the source's list plus this.
constexpr int kMergeFieldCodeBase = 20;

// The whole pixels of a document length at a resolution; 0 for no length.
int LengthInPixels(int length, int dpi)
{
    // Lengths count 2540000 units to the inch, so 3000000 is 30 mm. At 150 dpi that gives 3000000
    // * 150 / 2540000 = 177 pixels, the fraction dropped. The product is taken in 64 bits because
    // at 1000 dpi it would already pass the 32-bit range.
    return length > 0 && dpi > 0 ? int(std::int64_t(length) * dpi / 2540000) : 0;
}

void ReportUnreadablePicture() { AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION); }

} // namespace

// --- The companion vodevise program -----------------------------------------------------------------------------

void CInsertCommands::OnUpdateVodeviseManager(CCmdUI* pCmdUI)
{
    CViewServices* app = ViewServices();
    // Without the services object there is no mode to test, and the item stays enabled.
    pCmdUI->Enable(!app || app->Mode() != EditMode::FreeDeformation);
}

void CInsertCommands::OnVodeviseManager()
{
    // No file name: the look-up gives the program beside this one.
    CString path;
    ResolveResourcePath(path, nullptr, nullptr, kResVodeviseTool, kFindOnce);
    CWaitCursor wait;
    LaunchProgram(path, {}, TRUE, TRUE);
}

// --- The picture collections -------------------------------------------------------------------------------------

void CInsertCommands::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// The letter serves twice: it is the command sent to a browser already running, and with a slash
// before it the argument that starts a new one.
void CInsertCommands::OnClipartCollection() { ShowPictureCollection("C"); }
void CInsertCommands::OnPhotoCollection() { ShowPictureCollection("P"); }
void CInsertCommands::OnDrawingCollection() { ShowPictureCollection("I"); }

// The running picture browser shows the collection; else it is started on it. The browser sends the picture chosen
// back over the program's own channel.
void CInsertCommands::ShowPictureCollection(LPCTSTR letter)
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CViewServices* app = ViewServices();
    if (!app)
        return;
    constexpr int kBrowserKind = 0;
    // A browser that accepts the command ends the work here; the look-up and the launch below run
    // only when none took it.
    if (app->SendCompanionCommand(letter, kBrowserKind))
        return;
    CString program;
    if (!ResolveResourcePath(program, "", nullptr, kResPictureBrowser, kFindCachedOnly)) {
        // Not installed: said, rather than an item that does nothing.
        CString text;
        AfxFormatString1(text, IDP_CANNOT_LAUNCH, app->Content().m_programFolder + "pavoshow");
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The order must match the numbers LanguageIndex() returns. For index 1 and the letter P the
    // browser is started with "/P" and "/L:FR"; an index outside 0 to 2 leaves the language
    // argument out.
    static const char* const kLanguages[] = {"/L:GB", "/L:FR", "/L:DE"};
    const int language = app->LanguageIndex();
    std::vector<CString> arguments{CString("/") + letter};
    if (language >= 0 && language < 3)
        arguments.emplace_back(kLanguages[language]);
    CWaitCursor wait;
    LaunchProgram(program, arguments, TRUE, TRUE);
}

// --- Pictures ---------------------------------------------------------------------------------------------------

void CInsertCommands::OnUpdateInsertPicture(CCmdUI* pCmdUI) { pCmdUI->Enable(m_view.m_pCurrentPage != nullptr); }

void CInsertCommands::OnInsertPicture()
{
    CViewServices* app = ViewServices();
    if (!app || !m_view.m_pCurrentPage)
        return;
    CString path, name;
    if (!app->DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, &m_view, CString(), TRUE))
        return;
    if (!m_view.NothingSelected())
        m_view.InvalidateDocRect(m_view.m_pCurrentPage->GetSelectionRect(), FALSE, 0);
    const CStringArray& files = app->ChosenPictureFiles();
    if (files.GetSize() == 1) {
        const CString file = files[0];
        // The last three characters stand in for the extension. A name ending in ".jpeg" gives
        // "peg", which does no harm: the callee only tells WMF and EMF from the rest, and those
        // have three letters. The 0 means that no resolution is imposed.
        InsertPictureFile(file, file.Right(3), 0);
        return;
    }
    // Several files: one placement, and its click inserts them all.
    m_view.m_placeRect.SetRectEmpty();
    m_view.BeginPlacement(MS_PLACE_PICTURE_FILES);
}

// Ends either with an object in placement or, after a cancel or an unreadable file, with none. It
// returns nothing, so a caller that must go on working with the picture has to look at the view's
// placing object and mouse state, as OnInsertMergePicture does.
void CInsertCommands::InsertPictureFile(const CString& path, const CString& ext, int nResolution)
{
    CPage* page = m_view.m_pCurrentPage;
    if (!page)
        return;
    CString kind = ext;
    kind.MakeUpper();
    // Metafiles leave before the bitmap decoding below; the grid question and the resolution limit
    // do not apply to them.
    if (kind == "WMF" || kind == "EMF") {
        InsertMetafile(path, kind == "EMF");
        return;
    }
    // Read once: the decoded picture gives the size and the file's resolution the question needs.
    auto picture = std::make_unique<CForeBmp>();
    if (!picture->LoadImageFile(path, 0)) {
        ReportUnreadablePicture();
        return;
    }
    struct_LEAD_Bitmap& pixels = picture->m_dib.m_bmpOriginal;
    const int fileDpi = pixels.XResolution;
    // A resolution given by the caller wins, then the file's own, then the default. With 0 given
    // and 300 in the file the result is 300; with 0 in both it is 150.
    const int dpi = nResolution > 0 ? nResolution : fileDpi > 0 ? fileDpi : kInsertDefaultDpi;
    CPoint step, origin;
    CSize cell;
    int optionA = 0, optionB = 0, columns = 0, rows = 0, gridId = 0;
    page->GetGridSettings(step, cell, origin, optionA, optionB, columns, rows, gridId);
    const CSize cellPixels(LengthInPixels(cell.cx, dpi), LengthInPixels(cell.cy, dpi));
    bool reduce = false;
    // Asked only when the grid has a cell and the picture exceeds it on at least one side. A cell
    // of 3000000 by 2000000 at 150 dpi is 177 by 118 pixels, so a picture of 200 by 100 raises the
    // question through its width alone. A page without a grid cell gives 0 pixels and skips it.
    if (cellPixels.cx > 0 && cellPixels.cy > 0 && (pixels.Width > cellPixels.cx || pixels.Height > cellPixels.cy)) {
        CDlgAskSizeBmp ask(&m_view);
        ask.m_nQuestionId = IDS_FIT_PICTURE_TO_GRID;
        // Declining does not cancel the insertion; the picture simply keeps its size.
        const bool fit = ask.DoModal() == IDOK;
        // The box counts whatever the answer.
        reduce = ask.m_nReduceResolution != 0;
        if (fit) {
            // Stretched to the cell; the frame follows at the file's resolution.
            if (L_SizeBitmap(&pixels, cellPixels.cx, cellPixels.cy, SIZE_RESAMPLE) != SUCCESS) {
                ReportUnreadablePicture();
                return;
            }
            // The original pixels have just changed size, so the effects are run on them again
            // before the frame is reset to the cell's pixel size.
            picture->m_dib.ApplyEffects();
            picture->ResetToImageSize(0, 0, cellPixels.cx, cellPixels.cy, fileDpi);
        }
    }
    CViewServices* app = ViewServices();
    const int resMax = app ? app->Defaults().m_resMax : kInsertDefaultDpi;
    // Measured after any fitting, so the limit applies to the picture as it will be placed. With
    // 300 dpi found and a limit of 150 the factor is 0.5. A picture at or below the limit is left
    // alone, so this step never enlarges. The reduction also needs the box from the question
    // above, so a picture that raised no question keeps its pixels.
    const int effective = picture->ComputeDPI(FALSE);
    if (reduce && resMax > 0 && effective > resMax)
        picture->m_dib.Scale(double(resMax) / effective, TRUE);
    m_view.Tool<CPlacementTool>().StartPlacing(picture.release(), MS_PLACE_PICTURE);
}

// A metafile becomes page objects at the drop, or stays one clip-art object placed as it is.
void CInsertCommands::InsertMetafile(const CString& path, bool enhanced)
{
    // Both values are filled by the dialog; a cancel leaves before anything is loaded or placed.
    int convert = 0, blackAndWhite = 0;
    if (!PictureDialogs().ImportMetafile(m_view, convert, blackAndWhite))
        return;
    if (convert) {
        // No object is made on this branch. The tool keeps only the path and the black and white
        // choice, and the placement state tells the drop which of the two formats to convert.
        CPlacementTool& place = m_view.Tool<CPlacementTool>();
        place.m_placeFilePath = path;
        place.m_placeBlackWhite = blackAndWhite ? 1 : 0;
        m_view.m_placeRect.SetRectEmpty();
        m_view.BeginPlacement(enhanced ? MS_PLACE_EMF_CONVERTED : MS_PLACE_WMF_CONVERTED);
        return;
    }
    std::unique_ptr<CDraw> clipart;
    bool loaded = false;
    if (enhanced) {
        auto emf = std::make_unique<CTvxEmf>();
        emf->SetParent(m_view.m_pCurrentPage);
        loaded = emf->LoadFile(path, 0, 0);
        clipart = std::move(emf);
    } else {
        auto wmf = std::make_unique<CTvxWmf>();
        wmf->SetParent(m_view.m_pCurrentPage);
        loaded = wmf->LoadFile(path, 0, 0);
        clipart = std::move(wmf);
    }
    // The object has moved into clipart even when loading failed, so this return frees it. The
    // shared CDraw pointer lets both formats use one failure check and one hand-over.
    if (!loaded) {
        ReportUnreadablePicture();
        return;
    }
    // The drop reads the file again for the outline text wraps along.
    CPlacementTool& place = m_view.Tool<CPlacementTool>();
    place.StartPlacing(clipart.release(), enhanced ? MS_PLACE_EMF : MS_PLACE_WMF);
    place.m_placeFilePath = path;
}

void CInsertCommands::OnInsertOleObject() { AfxMessageBox(IDS_OLE_INSERT_UNAVAILABLE, MB_OK | MB_ICONINFORMATION); }

// --- Tables and speech bubbles ------------------------------------------------------------------------------------

void CInsertCommands::OnInsertTable()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CViewServices* app = ViewServices();
    CDlgTableau dialog(&m_view);
    if (app) {
        dialog.m_nRows = app->Defaults().m_nbRows;
        dialog.m_nColumns = app->Defaults().m_nbCols;
        dialog.m_nSpacing = app->Defaults().m_cellSpacing;
    }
    if (dialog.DoModal() != IDOK)
        return;
    if (app) {
        // The accepted values become the next proposal; a cancelled dialog leaves the defaults
        // unchanged.
        app->Defaults().m_nbRows = dialog.m_nRows;
        app->Defaults().m_nbCols = dialog.m_nColumns;
        app->Defaults().m_cellSpacing = dialog.m_nSpacing;
    }
    m_view.Tool<CTwoClickTool>().BeginTableInsertion(
        new CTableau(dialog.m_nRows, dialog.m_nColumns, dialog.m_nSpacing));
}

// A 30 by 20 mm EAN-13 follows the pointer; its dialog opens once placed.
void CInsertCommands::OnInsertBarcode()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    auto code = std::make_unique<CBarCode>();
    code->Create(CRect(0, 0, 3000000, 2000000), CBarCode::kEan13);
    m_view.Tool<CPlacementTool>().StartPlacing(code.release(), MS_PLACE_BARCODE);
}

// --- Objects filled from the data source ------------------------------------------------------------------------

CString CInsertCommands::MergePictureName(int width, int height, int field)
{
    // The name gives each side exactly three digits, so the longer side is brought down to 999 and
    // the other follows in proportion. For 1998 by 1000 and field 4 the sides become 999 and 500,
    // and the name ends in "999500@<<4>>". The longer side is kept in its own variable because
    // width has already changed when height is computed.
    constexpr int kMaxSide = 999;
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int longer = std::max(width, height);
    if (longer > kMaxSide) {
        width = int(std::int64_t(width) * kMaxSide / longer);
        height = int(std::int64_t(height) * kMaxSide / longer);
    }
    // Zero-padded: "%3d" would write spaces the reader does not take as digits.
    CString name;
    // The clamp matters for very flat pictures: 5000 by 2 scales to a height of 0, which is raised
    // to 1. The hex escape stops at the S because S is no hex digit; a letter from A to F there
    // would be read as part of it.
    name.Format("\xB5SXY%03d%03d@<<%d>>", std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide), field);
    return name;
}

void CInsertCommands::OnUpdateInsertFromSource(CCmdUI* pCmdUI)
{
    const CTavixDoc* doc = m_view.GetTavixDocument();
    pCmdUI->Enable(doc && doc->HasMergeLink() && AppEditMode() != EditMode::FreeDeformation);
}

// Sets field only when it returns true. The value is the zero-based position in the source's field
// names, without the offset that codes inside text carry.
bool CInsertCommands::ChooseMergeField(int& field)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    const CMergeDataSource* source = doc ? doc->GetMergeSource() : nullptr;
    if (!source || !doc->HasMergeLink())
        return false;
    CDlgSelectItem dialog(&m_view);
    dialog.SetChoices(source->m_arrFieldNames, CMergeDataSource::kReservedValues, FALSE, CString());
    // An accepted dialog with no row chosen gives a negative position and counts as a cancel.
    if (dialog.DoModal() != IDOK || dialog.GetSelectedPosition() < 0)
        return false;
    field = dialog.GetSelectedPosition();
    return true;
}

// A barcode showing the chosen field of each record, of the type chosen next.
void CInsertCommands::OnInsertMergeBarcode()
{
    int field = 0;
    if (!ChooseMergeField(field))
        return;
    CDlgCodeBarres type(&m_view);
    if (type.DoModal() != IDOK)
        return;
    // The open edit is ended only once both dialogs are accepted, so cancelling either leaves the
    // user in the text.
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    auto code = std::make_unique<CBarCode>();
    code->Create(CRect(0, 0, 3000000, 2000000), type.m_nType);
    code->m_bShowNumber = type.m_bShowNumber;
    CString name;
    // The internal name ties the barcode to its field: position 3 gives "@<<3>>" after the leading
    // character. It is set before the hand-over, so the object already carries it when it is
    // dropped.
    name.Format("\xB5@<<%d>>", field);
    code->SetInternalName(name);
    // The drop's creation task counts the merge reference, and its undo takes it back.
    m_view.Tool<CPlacementTool>().StartPlacing(code.release(), MS_PLACE_BARCODE);
}

// The program's placeholder picture stands for each record's picture of the chosen field.
void CInsertCommands::OnInsertMergePicture()
{
    int field = 0;
    if (!ChooseMergeField(field))
        return;
    CString placeholder;
    // Resolving the name is not enough: the path must also lead to an existing file, or the plain
    // canvas is used.
    const bool found =
        AppState().ResolveResourcePath(placeholder, nullptr, "notfound.jpg", kResProgramFolder, kFindCachedOnly) &&
        QFileInfo(placeholder.ToQString()).isFile();
    if (found) {
        InsertPictureFile(placeholder, "jpg", 0);
    } else {
        // No placeholder installed: a plain canvas of its size takes its place.
        struct_LEAD_Bitmap canvas;
        auto picture = std::make_unique<CForeBmp>();
        if (L_CreateBitmap(&canvas, kMergePlaceholderWidth, kMergePlaceholderHeight, 24) != SUCCESS)
            return;
        L_FillBitmap(&canvas, RGB(0xE1, 0xE1, 0xFF));
        // The canvas is released straight after the load, before the result is tested, so success
        // and failure both free it.
        const BOOL made = picture->LoadFromBitmap(0, 0, canvas);
        L_FreeBitmap(&canvas);
        if (!made) {
            ReportUnreadablePicture();
            return;
        }
        m_view.Tool<CPlacementTool>().StartPlacing(picture.release(), MS_PLACE_PICTURE);
    }
    // InsertPictureFile may have given up, so the object is taken back from the view and the mouse
    // state must confirm that a placement is running. Without these tests the merge name could
    // land on nothing or on an object of another kind.
    auto* picture = dynamic_cast<CTvxBmp*>(m_view.m_pPlacingObject);
    if (!picture || !IsPlacementState(m_view.GetMouseState()))
        return;
    // Read after any fitting or reduction, so the name records the size of the picture that is
    // actually being placed.
    const struct_LEAD_Bitmap& pixels = picture->m_dib.m_bmpOriginal;
    picture->SetInternalName(MergePictureName(pixels.Width, pixels.Height, field));
}

void CInsertCommands::OnInsertSpeechBubble() { m_view.Tool<CTwoClickTool>().BeginBubbleInsertion(); }

void CInsertCommands::OnInsertScroll(UINT nID)
{
    // The command range brings both scroll items here; the vertical one passes 1, the other 0.
    m_view.Tool<CTwoClickTool>().BeginScrollInsertion(nID == ID_INSERT_SCROLL_VERTICAL ? 1 : 0);
}

// --- Merge fields -------------------------------------------------------------------------------------------------

CTextRect* CInsertCommands::FieldTarget() const
{
    // Gives the text frame that can take a field at its caret, or null. Being selected is not
    // enough: the frame must have a text block and a nonzero edit state. The record index commands
    // rely on this test both for their update rule and when they run.
    const CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || !doc->HasMergeLink() || AppEditMode() == EditMode::FreeDeformation)
        return nullptr;
    CDraw* single = m_view.GetSingleSelection();
    CTextRect* frame = single && single->CanInsertField() ? AsTextFrame(single) : nullptr;
    return frame && frame->GetBlock() && frame->GetEditState() != 0 ? frame : nullptr;
}

CDraw* CInsertCommands::MergeFieldTarget() const
{
    const CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || !doc->HasMergeLink() || AppEditMode() == EditMode::FreeDeformation)
        return nullptr;
    CDraw* single = m_view.GetSingleSelection();
    if (!single || !single->CanInsertField())
        return nullptr;
    // A text frame has to pass the stricter test of FieldTarget, so one that is selected but not
    // being edited gives null. Other objects that accept a field qualify by selection alone.
    if (AsTextFrame(single))
        return FieldTarget();
    return single;
}

void CInsertCommands::OnUpdateInsertField(CCmdUI* pCmdUI)
{
    // Only the merge field item gets the wider rule. With a barcode selected it is enabled, while
    // the two record index items stay grey because they need a text being edited.
    const bool merge = pCmdUI->m_nID == ID_INSERT_MERGE_FIELD && MergeFieldTarget();
    pCmdUI->Enable(merge || FieldTarget() != nullptr);
}

// The task by the kind of the selected object: a field inserted into a
// frame's or a graphic text's text, a field pointed at another, or a whole
// barcode or picture made to show the field.
void CInsertCommands::OnInsertMergeField()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    const CMergeDataSource* source = doc ? doc->GetMergeSource() : nullptr;
    CDraw* target = MergeFieldTarget();
    if (!target || !source)
        return;
    CDlgSelectItem dialog(&m_view);
    dialog.SetChoices(source->m_arrFieldNames, CMergeDataSource::kReservedValues, FALSE, CString());
    // The selection is compared again after the modal dialog, because the target pointer was taken
    // before it and is used below.
    if (dialog.DoModal() != IDOK || m_view.GetSingleSelection() != target)
        return;
    const int field = dialog.GetSelectedPosition();
    if (AsTextFrame(target)) {
        // Codes in a frame's text start at 20 for the first field, so position 3 is inserted as
        // 23. The record index commands pass 0 and 1 to the same method, and the offset keeps
        // field positions clear of those codes. The tasks below take the plain position instead.
        m_view.Commands<CParagraphCommands>().InsertMergeField(field + kMergeFieldCodeBase);
    } else if (dynamic_cast<CBarCode*>(target)) {
        doc->m_taskStack.AddTask(new CInsertFieldBarCodeTask(doc, field));
    } else if (dynamic_cast<CTTField*>(target)) {
        doc->m_taskStack.AddTask(new CModifyFieldTask(doc, field));
    } else if (auto* block = dynamic_cast<CTTBlock*>(target); block && block->GetTextKind() != 0) {
        // Reached only for a block whose text kind is not 0; another block falls through to the
        // picture test. The caret is started and shown again once the task has been added.
        doc->m_taskStack.AddTask(new CInsertFieldDynamicTextTask(doc, block, field));
        m_view.StartCaretTimer();
        block->ShowCaret();
    } else if (dynamic_cast<CTvxBmp*>(target)) {
        doc->m_taskStack.AddTask(new CInsertFieldBmpTask(doc, field));
    }
}

void CInsertCommands::OnInsertRecordIndex()
{
    if (FieldTarget())
        m_view.Commands<CParagraphCommands>().InsertMergeField(0);
}

void CInsertCommands::OnInsertSecondRecordIndex()
{
    if (FieldTarget())
        m_view.Commands<CParagraphCommands>().InsertMergeField(1);
}

// --- Colour link ------------------------------------------------------------------------------------------------

void CInsertCommands::OnColorLink() { m_view.Tool<CPlacementTool>().StartColorLink(); }

// --- Outline export -------------------------------------------------------------------------------------------

namespace {

// Writes bytes as the file at path through a temporary file renamed over it; a link in its place is replaced,
// never followed.
bool WriteOutlineFile(const QString& path, const std::string& bytes)
{
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    SafeSave save(path.toStdString());
    const int fd = save.CreateTemp();
    if (fd < 0)
        return false;
    size_t written = 0;
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped. An error
    // or a zero count leaves it early, and the size test below then withholds the commit, so an
    // incomplete file does not replace the one at the path.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    ::close(fd);
    return written == bytes.size() && save.Commit();
}

} // namespace

void CInsertCommands::OnExportOutline()
{
    CViewServices* app = ViewServices();
    CPage* page = m_view.m_pCurrentPage;
    CDraw* single = m_view.GetSingleSelection();
    // Ends silently unless advanced mode is on and exactly one line or figure is selected. The
    // page must also yield a file name from its paper picture, tested next.
    if (!app || !app->Content().m_advancedMode || !page || !single || !(single->IsLine() || single->IsFigure()))
        return;
    const CString name = PaperOutlineFileName(page->m_strPaperPicture);
    CComplexDraw* shape = CComplexDraw::AsComplex(single);
    const CString dataFolder = GetAppDataFolder(FALSE);
    if (name.IsEmpty() || !shape || dataFolder.IsEmpty())
        return;
    const int parts = shape->GetOutlinePartCount();
    if (parts <= 0)
        return;
    // One pointer and one count for each part, filled by GetPoints; both arrays must therefore be
    // as long as the part count. Parts that come back without points are skipped below.
    std::vector<POINT*> points(size_t(parts), nullptr);
    std::vector<int> counts(size_t(parts), 0);
    shape->GetPoints(points.data(), counts.data());
    POINT at{};
    page->GetChildOffset(&at, single);
    const CSize offset = CPoint(at) - page->m_ptPosition; // the object's place on the page
    std::vector<PaperOutline> outlines;
    for (int p = 0; p < parts; ++p) {
        if (!points[size_t(p)] || counts[size_t(p)] <= 0)
            continue;
        PaperOutline outline;
        outline.vertices.assign(points[size_t(p)], points[size_t(p)] + counts[size_t(p)]);
        // Only the position is moved onto the page; the vertices keep the shape's own coordinates.
        // With a first vertex at (100, 200) and an offset of (1000, 500) the position is (1100,
        // 700).
        outline.position = outline.vertices.front() + offset;
        outlines.push_back(std::move(outline));
    }
    // The folder name is appended without a separator, so the data folder is expected to end in
    // one.
    const QString folder = dataFolder.ToQString() + "rma";
    const QString path = folder + "/" + name.ToQString();
    CString message;
    // The tests run in order and stop at the first failure: a linked folder is refused before
    // anything is created, and the file is written only once the folder exists. The message names
    // the full path in both outcomes.
    const bool written = !QFileInfo(folder).isSymLink() && QDir().mkpath(folder) &&
                         WriteOutlineFile(path, FormatPaperOutlines(outlines));
    AfxFormatString1(message, written ? IDS_OUTLINE_SAVED : IDS_OUTLINE_NOT_SAVED, CString::FromQString(path));
    AfxMessageBox(message, MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

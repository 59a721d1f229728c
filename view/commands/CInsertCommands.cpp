#include "view/commands/CInsertCommands.h"

#include "app/CDlgAskSizeBmp.h"
#include "app/CDlgSelectItem.h"
#include "app/CTavixApp.h"
#include "data/CMergeDataSource.h"
#include "document/AppFolders.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/PaperOutlineFile.h"
#include "drawing/CComplexDraw.h"
#include "pictures/CForeBmp.h"
#include "platform/afx/SafeSave.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tables/CTableau.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"
#include "view/commands/CParagraphCommands.h"
#include "tables/dialogs/CDlgTableau.h"
#include "view/input/MouseStates.h"
#include "tables/CBarCode.h"
#include "view/tools/CPlacementTool.h"
#include "view/tools/CTwoClickTool.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

BEGIN_MESSAGE_MAP(CInsertCommands, CViewCommands)
    ON_COMMAND(ID_INSERT_PICTURE, OnInsertPicture)
    ON_UPDATE_COMMAND_UI(ID_INSERT_PICTURE, OnUpdateInsertPicture)
    ON_COMMAND(ID_INSERT_OLE_OBJECT, OnInsertOleObject)
    ON_COMMAND(ID_INSERT_TABLE, OnInsertTable)
    ON_COMMAND(ID_INSERT_BARCODE, OnInsertBarcode)
    ON_COMMAND(ID_INSERT_SPEECH_BUBBLE, OnInsertSpeechBubble)
    ON_COMMAND(ID_INSERT_AUDIO_LIST_CDDB, OnInsertAudioListCddb)
    ON_COMMAND(ID_INSERT_MERGE_FIELD, OnInsertMergeField)
    ON_COMMAND(ID_INSERT_RECORD_INDEX, OnInsertRecordIndex)
    ON_COMMAND(ID_INSERT_RECORD_INDEX_2, OnInsertSecondRecordIndex)
    ON_UPDATE_COMMAND_UI(ID_INSERT_MERGE_FIELD, OnUpdateInsertField)
    ON_UPDATE_COMMAND_UI(ID_INSERT_RECORD_INDEX, OnUpdateInsertField)
    ON_UPDATE_COMMAND_UI(ID_INSERT_RECORD_INDEX_2, OnUpdateInsertField)
    ON_COMMAND(ID_COLOR_LINK, OnColorLink)
    ON_COMMAND(ID_EXPORT_OUTLINE, OnExportOutline)
END_MESSAGE_MAP()

namespace {

constexpr int kInsertDefaultDpi = 150; // a file that states no resolution
// A merge field's code is its field's position in the source's list plus this.
constexpr int kMergeFieldCodeBase = 20;

// The whole pixels of a document length at a resolution; 0 for no length.
int LengthInPixels(int length, int dpi)
{
    return length > 0 && dpi > 0 ? int(std::int64_t(length) * dpi / 2540000) : 0;
}

void ReportUnreadablePicture() { AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION); }

} // namespace

// --- Pictures ---------------------------------------------------------------------------------------------------

void CInsertCommands::OnUpdateInsertPicture(CCmdUI* pCmdUI) { pCmdUI->Enable(m_view.m_pCurrentPage != nullptr); }

void CInsertCommands::OnInsertPicture()
{
    CTavixApp* app = GetTavixApp();
    if (!app || !m_view.m_pCurrentPage)
        return;
    CString path, name;
    if (!app->DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, &m_view, CString(), TRUE))
        return;
    if (!m_view.NothingSelected())
        m_view.InvalidateDocRect(m_view.m_pCurrentPage->GetSelectionRect(), FALSE, 0);
    const CStringArray& files = app->m_chosenPictureFiles;
    if (files.GetSize() == 1) {
        const CString file = files[0];
        InsertPictureFile(file, file.Right(3), 0);
        return;
    }
    // Several files: one placement, and its click inserts them all.
    m_view.m_placeRect.SetRectEmpty();
    m_view.BeginPlacement(MS_PLACE_PICTURE_FILES);
}

void CInsertCommands::InsertPictureFile(const CString& path, const CString& ext, int nResolution)
{
    CPage* page = m_view.m_pCurrentPage;
    if (!page)
        return;
    CString kind = ext;
    kind.MakeUpper();
    // No metafile page object yet: a metafile is refused as unreadable.
    if (kind == "WMF" || kind == "EMF") {
        ReportUnreadablePicture();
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
    const int dpi = nResolution > 0 ? nResolution : fileDpi > 0 ? fileDpi : kInsertDefaultDpi;
    CPoint step, origin;
    CSize cell;
    int optionA = 0, optionB = 0, columns = 0, rows = 0, gridId = 0;
    page->GetGridSettings(step, cell, origin, optionA, optionB, columns, rows, gridId);
    const CSize cellPixels(LengthInPixels(cell.cx, dpi), LengthInPixels(cell.cy, dpi));
    bool reduce = false;
    if (cellPixels.cx > 0 && cellPixels.cy > 0 && (pixels.Width > cellPixels.cx || pixels.Height > cellPixels.cy)) {
        CDlgAskSizeBmp ask(&m_view);
        ask.m_nQuestionId = IDS_FIT_PICTURE_TO_GRID;
        const bool fit = ask.DoModal() == IDOK;
        // The box counts whatever the answer.
        reduce = ask.m_nReduceResolution != 0;
        if (fit) {
            // Stretched to the cell; the frame follows at the file's resolution.
            if (L_SizeBitmap(&pixels, cellPixels.cx, cellPixels.cy, SIZE_RESAMPLE) != SUCCESS) {
                ReportUnreadablePicture();
                return;
            }
            picture->m_dib.ApplyEffects();
            picture->ResetToImageSize(0, 0, cellPixels.cx, cellPixels.cy, fileDpi);
        }
    }
    const CTavixApp* app = GetTavixApp();
    const int resMax = app ? app->m_defaults.m_resMax : kInsertDefaultDpi;
    const int effective = picture->ComputeDPI(FALSE);
    if (reduce && resMax > 0 && effective > resMax)
        picture->m_dib.Scale(double(resMax) / effective, TRUE);
    m_view.Tool<CPlacementTool>().StartPlacing(picture.release(), MS_PLACE_PICTURE);
}

void CInsertCommands::OnInsertOleObject() { AfxMessageBox(IDS_OLE_INSERT_UNAVAILABLE, MB_OK | MB_ICONINFORMATION); }

// --- Tables and speech bubbles ------------------------------------------------------------------------------------

void CInsertCommands::OnInsertTable()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CTavixApp* app = GetTavixApp();
    CDlgTableau dialog(&m_view);
    if (app) {
        dialog.m_nRows = app->m_defaults.m_nbRows;
        dialog.m_nColumns = app->m_defaults.m_nbCols;
        dialog.m_nSpacing = app->m_defaults.m_cellSpacing;
    }
    if (dialog.DoModal() != IDOK)
        return;
    if (app) {
        app->m_defaults.m_nbRows = dialog.m_nRows;
        app->m_defaults.m_nbCols = dialog.m_nColumns;
        app->m_defaults.m_cellSpacing = dialog.m_nSpacing;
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

void CInsertCommands::OnInsertSpeechBubble() { m_view.Tool<CTwoClickTool>().BeginBubbleInsertion(); }

// --- Merge fields -------------------------------------------------------------------------------------------------

CTextRect* CInsertCommands::FieldTarget() const
{
    const CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || !doc->HasMergeLink() || AppEditMode() == EditMode::FreeDeformation)
        return nullptr;
    CDraw* single = m_view.GetSingleSelection();
    CTextRect* frame = single && single->CanInsertField() ? AsTextFrame(single) : nullptr;
    return frame && frame->GetBlock() && frame->GetEditState() != 0 ? frame : nullptr;
}

void CInsertCommands::OnUpdateInsertField(CCmdUI* pCmdUI) { pCmdUI->Enable(FieldTarget() != nullptr); }

void CInsertCommands::OnInsertMergeField()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    const CMergeDataSource* source = doc ? doc->GetMergeSource() : nullptr;
    if (!FieldTarget() || !source)
        return;
    CDlgSelectItem dialog(&m_view);
    dialog.SetChoices(source->m_arrFieldNames, CMergeDataSource::kReservedValues, FALSE, CString());
    if (dialog.DoModal() != IDOK)
        return;
    m_view.Commands<CParagraphCommands>().InsertMergeField(dialog.GetSelectedPosition() + kMergeFieldCodeBase);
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
    const CTavixApp* app = GetTavixApp();
    CPage* page = m_view.m_pCurrentPage;
    CDraw* single = m_view.GetSingleSelection();
    if (!app || !app->m_content.m_advancedMode || !page || !single || !(single->IsLine() || single->IsFigure()))
        return;
    const CString name = PaperOutlineFileName(page->m_strPaperPicture);
    CComplexDraw* shape = CComplexDraw::AsComplex(single);
    const CString dataFolder = GetAppDataFolder(FALSE);
    if (name.IsEmpty() || !shape || dataFolder.IsEmpty())
        return;
    const int parts = shape->GetOutlinePartCount();
    if (parts <= 0)
        return;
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
        outline.position = outline.vertices.front() + offset;
        outlines.push_back(std::move(outline));
    }
    const QString folder = dataFolder.ToQString() + "rma";
    const QString path = folder + "/" + name.ToQString();
    CString message;
    const bool written = !QFileInfo(folder).isSymLink() && QDir().mkpath(folder) &&
                         WriteOutlineFile(path, FormatPaperOutlines(outlines));
    AfxFormatString1(message, written ? IDS_OUTLINE_SAVED : IDS_OUTLINE_NOT_SAVED, CString::FromQString(path));
    AfxMessageBox(message, MB_OK | (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

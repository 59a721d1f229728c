// The paper catalogue's opening and closing, the paper definitions it gives,
// and the label grids: the grid file's choice and its writers.
#include "app/CTavixApp.h"
#include "data/CGridList.h"
#include "data/CInterfaceBD.h"
#include "document/AppFolders.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <QFileInfo>
#include <utility>

namespace {

// Opens the paper catalogue, turns a paper id into front and back page definitions, and keeps the
// label grids. Paper lookups go through m_pCatalogue, which is null while no catalogue is open.
// Grids are loaded into m_gridItems from one file, either the user's or the catalogue's. Edits
// change that list first and then write it to the user's file, which later loads prefer.
constexpr const char* kGridFileName = "QVSGRID.INI";

// The catalogue's pictures are named without their extension.
void AddPictureExtension(CString& picture)
{
    if (picture.Find(".PNG") < 0)
        picture += ".PNG";
}

// A picture's guide lines: the catalogue keeps "horizontal", the page
// "vertical".
void ReadGuideLines(CInterfaceBD& catalogue, int pictureId, CPaperInfo& paper)
{
    // Cleared first, so a reused paper object keeps no lines from its previous picture.
    paper.m_guides.clear();
    int horizontal = 0, position = 0;
    // Any result but kFound ends the loop, an error as well as the end of the lines. The flag is
    // turned round on the way: 0 is stored as 1, anything else as 0.
    for (int r = catalogue.GetFirstGuideLine(pictureId, horizontal, position); r == CInterfaceBD::kFound;
         r = catalogue.GetNextGuideLine(pictureId, horizontal, position))
        paper.m_guides.push_back({horizontal == 0 ? 1 : 0, position});
}

} // namespace

void CTavixApp::OpenPaperCatalogue()
{
    // Closing comes first, so a failed opening leaves no catalogue rather than the old one.
    ClosePaperCatalogue();
    auto catalogue = std::make_unique<CInterfaceBD>();
    if (catalogue->OpenCatalogue(m_content.m_catalogueFolder, m_nCatalogueLanguage) != CInterfaceBD::kFound)
        return;
    m_catalogue = std::move(catalogue);
    m_pCatalogue = m_catalogue.get();
}

void CTavixApp::ClosePaperCatalogue()
{
    // Compared before the reset, while the owned address is still known; a pointer to some other
    // catalogue is left alone.
    if (m_pCatalogue == m_catalogue.get())
        m_pCatalogue = nullptr;
    m_catalogue.reset();
}

// Returns FALSE with both papers untouched when there is no catalogue, the id is -1 or the product
// is not found. The back is filled only for a two-sided paper.
BOOL CTavixApp::LoadPaperDefinition(int nPaperId, CPaperInfo& front, CPaperInfo& back)
{
    CInterfaceBD* db = m_pCatalogue;
    CString name;
    int twoSided = 0, width = 0, height = 0;
    if (!db || nPaperId == -1 || db->GetProductInfo(nPaperId, name, twoSided, width, height) != CInterfaceBD::kFound)
        return FALSE;
    front.m_strReference = name;
    front.m_nTwoSided = twoSided;
    front.m_nWidth = width;
    front.m_nHeight = height;
    int frontPicture = 0, landscape = 0;
    if (db->GetProductPicture(nPaperId, 0, frontPicture, front.m_strPicture, front.m_strPrefix, landscape) ==
        CInterfaceBD::kFound) {
        // The size is turned to match the picture: 2100 by 2970 becomes 2970 by 2100.
        if (landscape)
            std::swap(front.m_nWidth, front.m_nHeight);
        AddPictureExtension(front.m_strPicture);
    }
    int gridIdQVS = -1, gridId = -1;
    if (db->GetProductGridIds(nPaperId, gridIdQVS, gridId) == CInterfaceBD::kFound)
        front.m_nGridId = gridIdQVS;
    ReadGuideLines(*db, frontPicture, front);
    if (!front.m_nTwoSided)
        return TRUE;
    back.m_strReference = front.m_strReference;
    back.m_nTwoSided = front.m_nTwoSided;
    // Copied after the swap above, so the back is already turned; its own landscape flag is read
    // into "unused" and must not swap again.
    back.m_nWidth = front.m_nWidth;
    back.m_nHeight = front.m_nHeight;
    back.m_nGridId = front.m_nGridId;
    int backPicture = 0, unused = 0;
    if (db->GetProductPicture(nPaperId, 1, backPicture, back.m_strPicture, back.m_strPrefix, unused) ==
        CInterfaceBD::kFound) {
        AddPictureExtension(back.m_strPicture);
    } else {
        // Without a back picture the front's serves both sides, extension included, and its id
        // brings the same guide lines.
        back.m_strPicture = front.m_strPicture;
        back.m_strPrefix = front.m_strPrefix;
        backPicture = frontPicture;
    }
    ReadGuideLines(*db, backPicture, back);
    return TRUE;
}

CString CTavixApp::UserGridFile() { return GetAppDataFolder(TRUE) + kGridFileName; }

void CTavixApp::ReadLabelGrids()
{
    CString path = UserGridFile();
    // The user's file replaces the catalogue's, they are not merged. This works because saving
    // passes on the whole list, catalogue grids included.
    if (!QFileInfo(path.ToQString()).isFile())
        path = m_content.m_catalogueFolder + kGridFileName;
    CGridList grids;
    grids.ReadGridFile(path);
    grids.FillGridItems(m_gridItems);
}

BOOL CTavixApp::SaveUserGrid(CGridItem& grid)
{
    // Done before the name is checked, so the custom grid is set even if the name is empty or
    // refused.
    m_gridItems.SetCustomGrid(grid);
    if (grid.m_name.IsEmpty())
        return TRUE;
    // The file splits its lines at commas.
    if (grid.m_name.Find(',') >= 0) {
        AfxMessageBox(IDS_GRID_NAME_COMMA, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Named as the file can keep it, so that the name is found again.
    grid.m_name = GridNameThatFits(grid);
    // Searched with the fitted name: two long names that fit to the same text share one entry, and
    // the later save updates it.
    const int id = m_gridItems.FindIdByName(grid.m_name);
    if (id != -1) {
        m_gridItems.Update(grid.m_stepX, grid.m_stepY, grid.m_labelWidth, grid.m_labelHeight, grid.m_sheetWidth,
                           grid.m_sheetHeight, grid.m_originX, grid.m_originY, 1, grid.m_optionA, grid.m_name, id,
                           grid.m_optionB);
        grid.m_id = id;
    } else {
        grid.m_id = m_gridItems.NewUserId();
        m_gridItems.Add(grid.m_stepX, grid.m_stepY, grid.m_labelWidth, grid.m_labelHeight, grid.m_sheetWidth,
                        grid.m_sheetHeight, grid.m_originX, grid.m_originY, 1, grid.m_optionA, grid.m_name,
                        grid.m_id, grid.m_optionB, grid.m_columns, grid.m_rows);
        // Needed only after an addition, since an update keeps the name. Positions may shift here,
        // so refer to grids by id.
        m_gridItems.SortByName();
    }
    WriteGridFile(UserGridFile(), m_gridItems);
    return TRUE;
}

void CTavixApp::DeleteUserGrid(int id)
{
    // Writing the list afterwards makes the removal last, even for a grid that came from the
    // catalogue's file.
    m_gridItems.RemoveById(id);
    WriteGridFile(UserGridFile(), m_gridItems);
}

/*
 * Answers questions about products from a catalogue database opened read-only. OpenCatalogue has
 * to succeed first; after that the lookups go through LookupRow, which prepares a statement, binds
 * its parameters and moves to the first row, and the results are copied out by column position.
 * References, guide lines and distinct selections keep their statement between a first call and
 * the next calls, until the rows end, an error occurs, a new first call is made or the catalogue
 * is closed. Outputs are written after a row has been found, so a failed lookup leaves the
 * caller's variables as they were.
 */
#include "data/CInterfaceBD.h"

#include "document/CPage.h"
#include "document/CUserServices.h"
#include "drawing/CComplexDraw.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <cmath>
#include <climits>

namespace {

constexpr const char* kCatalogueFile = "catalogue.db";

// The stored queries, as views of the same names; parameters are bound.
constexpr const char* kQueryChoose =
    "SELECT Largeurprint, Hauteurprint, OrXGrid, OrYGrid, StpXGrid, StpYGrid, SizeXGrid, SizeYGrid, NomMotif, "
    "NomTypePrint, NomPicture, DirectoryPicture, LandscapePicture, bShowOneCard, bEllipse, NomProduit "
    "FROM qry_GetInfoProduit_Choose WHERE IdProduit = ? AND IdLng = ?";
constexpr const char* kQueryProduct =
    "SELECT NomProduit, VersoPrint, Largeurprint, Hauteurprint FROM qry_GetInfoProduit WHERE IdProduit = ?";
constexpr const char* kQueryPicture = "SELECT NomPicture, DirectoryPicture, IdPicture, LandscapePicture "
                                      "FROM qry_GetInfoPicture WHERE IdProduit = ? AND RectoPicture = ?";
constexpr const char* kQueryGridIds = "SELECT IdGridQVS, IdGrid FROM qry_GetIdGridQVS WHERE IdProduit = ?";
constexpr const char* kQueryGuideLines =
    "SELECT Horizontal, PosGuideline FROM qry_GetGL WHERE IdPicture = ? ORDER BY Rang";
// The getters read columns by index, so a change of order here has to be followed in
// GetProductGrid. The page size comes seventh and eighth, although it leads that method's
// parameters.
constexpr const char* kQueryGrid =
    "SELECT OrXGrid, OrYGrid, StpXGrid, StpYGrid, SizeXGrid, SizeYGrid, PageSizeX, PageSizeY, bEllipse, Pli, "
    "NbrStepXGrid, NbrStepYGrid FROM qry_GetInfoSizeByProduit WHERE IdProduit = ?";
constexpr const char* kQueryReferences =
    "SELECT Expr1, qterefproduit FROM qry_NomRefByProduit WHERE IdProduit = ? ORDER BY Rang";
constexpr const char* kQueryPrintClass = "SELECT classtypeprintdesc, NomMotif, IdProduit "
                                         "FROM qry_ClassTypePrintByNomProduit WHERE NomProduit = ? AND IdLng = ?";
constexpr const char* kQueryByUses =
    "SELECT max(qvs_ProduitRef.IdProduit) AS id FROM qvs_ProduitUtilisation INNER JOIN "
    "(qvs_ProduitRef INNER JOIN qvs_Ref ON qvs_ProduitRef.IdRef = qvs_Ref.idRef) "
    "ON qvs_ProduitUtilisation.produitid = qvs_ProduitRef.IdProduit WHERE refnum LIKE ? ESCAPE '\\'";

int Int(const CDbStatement& stmt, int column)
{
    // A local copy is needed because VariantToInt clears the variant it is given.
    CDbVariant v = stmt.Column(column);
    return CInterfaceBD::VariantToInt(v);
}

// The catalogue leaves most pack sizes unknown (NULL): -1, never a made-up 0.
int PackSize(const CDbStatement& stmt)
{
    CDbVariant v = stmt.Column(1);
    // The test has to come before the conversion, since VariantToInt answers 0 for NULL and an
    // unknown size would then look like a stored 0.
    return v.vt == VT_NULL || v.vt == VT_EMPTY ? -1 : CInterfaceBD::VariantToInt(v);
}

CString Text(const CDbStatement& stmt, int column)
{
    CDbVariant v = stmt.Column(column);
    return CInterfaceBD::VariantToString(v);
}

void ShowCatalogueError(const CString& detail)
{
    CString message;
    AfxFormatString1(message, IDS_CATALOGUE_ERROR, detail);
    UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CInterfaceBD::CInterfaceBD() = default;

CInterfaceBD::~CInterfaceBD()
{
    if (m_bOpened)
        CloseCatalogue();
}

int CInterfaceBD::OpenCatalogue(const CString& folder, int languageId)
{
    // The old catalogue is closed before the new one is tried, so after a failed opening none is
    // open.
    CloseCatalogue();
    auto db = std::make_unique<CDbDatabase>();
    // No separator is put between the two parts, so folder has to end with one.
    const CString path = folder + kCatalogueFile;
    if (!db->OpenReadOnly(path)) {
        ShowCatalogueError(path + "\n" + db->LastError());
        return kNotFound;
    }
    m_pDatabase = std::move(db);
    m_strPath = path;
    m_nLanguage = languageId;
    m_bOpened = TRUE;
    return kFound;
}

int CInterfaceBD::CloseCatalogue()
{
    // Statements go before the database they were prepared on. With nothing open the resets do
    // nothing, which lets OpenCatalogue call this unconditionally.
    m_pDistinct.reset();
    for (auto& stmt : m_iterations)
        stmt.reset();
    m_pDatabase.reset();
    m_strPath.Empty();
    m_bOpened = FALSE;
    return kFound;
}

CString CInterfaceBD::GetLanguageFilter() const
{
    CString filter;
    // The language is the number given to OpenCatalogue. Being formatted from an int, it can go
    // into the statement's text without being bound.
    filter.Format("IdLng = %i", m_nLanguage);
    return filter;
}

void CInterfaceBD::ReportError(BOOL report) const
{
    if (report && m_pDatabase)
        ShowCatalogueError(m_pDatabase->LastError());
}

// Prepares and runs a one-row statement: kFound with stmt on its row.
int CInterfaceBD::LookupRow(CDbStatement& stmt, const char* sql, CCatalogueParams params, BOOL report)
{
    if (!m_bOpened)
        return kNotFound;
    if (!stmt.Prepare(*m_pDatabase, sql, params)) {
        ReportError(report);
        return kNotFound;
    }
    switch (stmt.Step()) {
    case CDbStatement::kRow:
        // The statement stays open on its first row, so the caller can read its columns at once
        // and, in an iteration, step on from there.
        return kFound;
    case CDbStatement::kError:
        ReportError(report);
        break;
    // Finding no row is an ordinary answer and shows no message, even when report is set; only the
    // result tells the caller.
    case CDbStatement::kDone:
        break;
    }
    stmt.Finalize();
    return kNotFound;
}

int CInterfaceBD::GetProductChoice(int productId, CProductChoice& choice)
{
    CDbStatement s;
    if (LookupRow(s, kQueryChoose, {productId, m_nLanguage}, TRUE) != kFound)
        return kNotFound;
    choice.printWidth = Int(s, 0);
    choice.printHeight = Int(s, 1);
    choice.originX = Int(s, 2);
    choice.originY = Int(s, 3);
    choice.stepX = Int(s, 4);
    choice.stepY = Int(s, 5);
    choice.elementWidth = Int(s, 6);
    choice.elementHeight = Int(s, 7);
    choice.motif = Text(s, 8);
    choice.printType = Text(s, 9);
    choice.picture = Text(s, 10);
    choice.pictureFolder = Text(s, 11);
    // The index jumps from 11 to 14 because LandscapePicture and bShowOneCard stand between in
    // kQueryChoose. The shape code is read from bEllipse.
    choice.shape = Int(s, 14);
    choice.productName = Text(s, 15);
    return kFound;
}

int CInterfaceBD::GetProductInfo(int productId, CString& name, int& twoSided, int& printWidth, int& printHeight)
{
    CDbStatement s;
    if (LookupRow(s, kQueryProduct, {productId}, TRUE) != kFound)
        return kNotFound;
    name = Text(s, 0);
    twoSided = Int(s, 1);
    printWidth = Int(s, 2);
    printHeight = Int(s, 3);
    return kFound;
}

int CInterfaceBD::GetProductPicture(int productId, int side, int& pictureId, CString& name, CString& folder,
                                    int& landscape)
{
    CDbStatement s;
    // The side is compared with RectoPicture, so each side of a product is looked up by its own
    // call.
    if (LookupRow(s, kQueryPicture, {productId, side}, TRUE) != kFound)
        return kNotFound;
    name = Text(s, 0);
    folder = Text(s, 1);
    pictureId = Int(s, 2);
    landscape = Int(s, 3);
    return kFound;
}

int CInterfaceBD::GetProductGridIds(int productId, int& gridIdQVS, int& gridId)
{
    CDbStatement s;
    // Report is FALSE here, so a database error gives the same silent kNotFound as a product
    // without grid ids.
    if (LookupRow(s, kQueryGridIds, {productId}, FALSE) != kFound)
        return kNotFound;
    gridIdQVS = Int(s, 0);
    gridId = Int(s, 1);
    return kFound;
}

int CInterfaceBD::GetProductGrid(int productId, int& pageX, int& pageY, int& originX, int& originY, int& stepX,
                                 int& stepY, int& sizeX, int& sizeY, int& countX, int& countY, int& shape, int& fold)
{
    CDbStatement s;
    if (LookupRow(s, kQueryGrid, {productId}, TRUE) != kFound)
        return kNotFound;
    originX = Int(s, 0);
    originY = Int(s, 1);
    stepX = Int(s, 2);
    stepY = Int(s, 3);
    sizeX = Int(s, 4);
    sizeY = Int(s, 5);
    pageX = Int(s, 6);
    pageY = Int(s, 7);
    shape = Int(s, 8);
    fold = Int(s, 9);
    countX = Int(s, 10);
    countY = Int(s, 11);
    return kFound;
}

int CInterfaceBD::GetPrintClass(const CString& productName, CString& description, CString& motif, int& productId)
{
    CDbStatement s;
    // The name is matched together with the catalogue's language, so a name from another language
    // is looked up under the wrong IdLng and need not be found.
    if (LookupRow(s, kQueryPrintClass, {productName, m_nLanguage}, TRUE) != kFound)
        return kNotFound;
    description = Text(s, 0);
    motif = Text(s, 1);
    productId = Int(s, 2);
    return kFound;
}

// Moves a first/next iteration on: kFound on a row; kEnd (or kNotFound on
// an error) once it is closed.
int CInterfaceBD::NextRow(Slot slot, BOOL report)
{
    std::unique_ptr<CDbStatement>& stmt = m_iterations[slot];
    // The slot is empty before a first call and after the end, so a call made after kEnd answers
    // kNotFound, not kEnd again.
    if (!m_bOpened || !stmt)
        return kNotFound;
    const CDbStatement::StepResult step = stmt->Step();
    if (step == CDbStatement::kRow)
        return kFound;
    stmt.reset();
    if (step == CDbStatement::kDone)
        return kEnd;
    ReportError(report);
    return kNotFound;
}

int CInterfaceBD::GetFirstReference(int productId, CString& reference, int& quantity)
{
    auto stmt = std::make_unique<CDbStatement>();
    // The earlier iteration is dropped before the query runs. If the query fails, GetNextReference
    // then has nothing to go on with and cannot return rows of the previous product.
    m_iterations[kReferences].reset();
    if (LookupRow(*stmt, kQueryReferences, {productId}, TRUE) != kFound)
        return kNotFound;
    reference = Text(*stmt, 0);
    quantity = PackSize(*stmt);
    // The slot takes over the statement, still on its first row, so that it outlives this call.
    // The next Step leads to the second row.
    m_iterations[kReferences] = std::move(stmt);
    return kFound;
}

int CInterfaceBD::GetNextReference(int, CString& reference, int& quantity)
{
    // The product id is ignored: the iteration belongs to the latest GetFirstReference. At the end
    // the outputs keep the values of the last row.
    const int result = NextRow(kReferences, TRUE);
    if (result == kFound) {
        reference = Text(*m_iterations[kReferences], 0);
        quantity = PackSize(*m_iterations[kReferences]);
    }
    return result;
}

int CInterfaceBD::GetFirstGuideLine(int pictureId, int& horizontal, int& position)
{
    auto stmt = std::make_unique<CDbStatement>();
    // Guide lines have a slot of their own, so they can be read while references are being
    // iterated, but two pictures' guide lines cannot be read in turns.
    m_iterations[kGuideLines].reset();
    if (LookupRow(*stmt, kQueryGuideLines, {pictureId}, FALSE) != kFound)
        return kNotFound;
    horizontal = Int(*stmt, 0);
    position = Int(*stmt, 1);
    m_iterations[kGuideLines] = std::move(stmt);
    return kFound;
}

int CInterfaceBD::GetNextGuideLine(int, int& horizontal, int& position)
{
    const int result = NextRow(kGuideLines, FALSE);
    if (result == kFound) {
        horizontal = Int(*m_iterations[kGuideLines], 0);
        position = Int(*m_iterations[kGuideLines], 1);
    }
    return result;
}

CString CInterfaceBD::BuildStatement(const char* head, const char* tables, const char* condition,
                                     BOOL languageFilter, const char* order,
                                     std::initializer_list<CCatalogueField> fields) const
{
    // With fields A and B, table T, condition "X = ?" and language 2, the result is "SELECT A,B
    // FROM T WHERE X = ? AND IdLng = 2". Names, tables, condition and order go in as plain text,
    // so they have to be the program's own; values belong in the bound parameters.
    CString sql = head;
    bool first = true;
    for (const CCatalogueField& f : fields) {
        if (!first)
            sql += ",";
        sql += f.name;
        first = false;
    }
    sql += " FROM ";
    sql += tables;
    const bool hasCondition = condition && *condition;
    if (hasCondition) {
        sql += " WHERE ";
        sql += condition;
    }
    // The filter opens the WHERE part itself when there is no condition. The condition gets no
    // brackets, so one with an OR has to bring its own, because AND binds tighter.
    if (languageFilter)
        sql += (hasCondition ? " AND " : " WHERE ") + GetLanguageFilter();
    if (order && *order) {
        sql += " ORDER BY ";
        sql += order;
    }
    return sql;
}

namespace {

void StoreValue(const CDbStatement& stmt, int column, const CCatalogueValue& v)
{
    // Kind 0 needs a valid pInt and any other kind a valid pText; the pointers are not tested.
    if (v.kind == 0)
        *v.pInt = Int(stmt, column);
    else
        *v.pText = Text(stmt, column);
}

} // namespace

void CInterfaceBD::ReadFields(const CDbStatement& stmt, std::initializer_list<CCatalogueValue> values)
{
    // Values are matched to columns by position alone, so the list has to follow the order of the
    // selected fields.
    int column = 0;
    for (const CCatalogueValue& v : values)
        StoreValue(stmt, column++, v);
}

void CInterfaceBD::ReadFields(const CDbStatement& stmt, std::initializer_list<CCatalogueField> fields)
{
    // The same list also built the SELECT part, so here names and targets agree by construction.
    int column = 0;
    for (const CCatalogueField& f : fields)
        StoreValue(stmt, column++, f.value);
}

int CInterfaceBD::Select(const char* tables, const char* condition, CCatalogueParams params, BOOL languageFilter,
                         std::initializer_list<CCatalogueField> fields)
{
    const CString sql = BuildStatement("SELECT ", tables, condition, languageFilter, "", fields);
    CDbStatement s;
    // One row is read and the statement ends with this call. Errors are not shown, unlike in
    // SelectDistinct.
    if (LookupRow(s, sql, params, FALSE) != kFound)
        return kNotFound;
    ReadFields(s, fields);
    return kFound;
}

int CInterfaceBD::SelectDistinct(const char* tables, const char* condition, CCatalogueParams params,
                                 BOOL languageFilter, const char* order,
                                 std::initializer_list<CCatalogueField> fields)
{
    m_pDistinct.reset();
    const CString sql = BuildStatement("SELECT DISTINCT ", tables, condition, languageFilter, order, fields);
    auto stmt = std::make_unique<CDbStatement>();
    if (LookupRow(*stmt, sql, params, TRUE) != kFound)
        return kNotFound;
    ReadFields(*stmt, fields);
    // Kept for SelectDistinctNext. There is one such statement, so a second SelectDistinct ends
    // the first one's iteration.
    m_pDistinct = std::move(stmt);
    return kFound;
}

int CInterfaceBD::SelectDistinctNext(std::initializer_list<CCatalogueValue> values)
{
    if (!m_bOpened || !m_pDistinct)
        return kNotFound;
    // The values have to be listed as in the SelectDistinct call that started this. Both the end
    // and an error close the statement, but an error gives kNotFound and shows no message.
    switch (m_pDistinct->Step()) {
    case CDbStatement::kRow:
        ReadFields(*m_pDistinct, values);
        return kFound;
    case CDbStatement::kDone:
        m_pDistinct.reset();
        return kEnd;
    case CDbStatement::kError:
        break;
    }
    m_pDistinct.reset();
    return kNotFound;
}

int CInterfaceBD::FindProductByUses(const CString& pattern)
{
    CDbStatement s;
    if (LookupRow(s, kQueryByUses, {LikePattern(pattern, true)}, FALSE) != kFound)
        return 0;
    CDbVariant id = s.Column(0);
    // max gives one row even when nothing matches, holding NULL, so a found row does not yet mean
    // a found product. 0 stands for none.
    return id.vt == VT_NULL ? 0 : VariantToInt(id);
}

int CInterfaceBD::VariantToInt(CDbVariant& value)
{
    // Kinds without a case, such as NULL and text, leave this 0: a text "12" is not parsed.
    int result = 0;
    switch (value.vt) {
    case VT_I2:
        // The casts keep just the bits of the stored kind: a 16-bit pattern of 65535 reads as -1
        // under VT_I2 but as 65535 under VT_UI2.
        result = int(static_cast<short>(value.intVal));
        break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        result = int(static_cast<unsigned int>(value.intVal));
        break;
    case VT_UI1:
        result = int(static_cast<unsigned char>(value.intVal));
        break;
    case VT_UI2:
        result = int(static_cast<unsigned short>(value.intVal));
        break;
    case VT_R8: {
        // Truncated toward zero; a value beyond 32 bits has no int.
        const double d = std::trunc(value.dblVal);
        // The range test comes before the cast because converting a double that does not fit an
        // int is undefined. -2.7 gives -2, 3e9 gives 0, and so does NaN, which fails both
        // comparisons.
        result = d >= double(INT_MIN) && d <= double(INT_MAX) ? int(d) : 0;
        break;
    }
    case VT_BOOL:
        result = value.intVal != 0 ? 1 : 0;
        break;
    default:
        break;
    }
    // The caller's variant is emptied, so its value can be converted once.
    value.Clear();
    return result;
}

CString CInterfaceBD::VariantToString(CDbVariant& value)
{
    CString text;
    switch (value.vt) {
    case VT_NULL:
        break;
    case VT_I2:
        text.Format("%d", int(static_cast<short>(value.intVal)));
        break;
    case VT_I4:
        text.Format("%d", int(value.intVal));
        break;
    case VT_R4:
    case VT_R8:
        // %f writes six decimals, so 2.5 becomes "2.500000".
        text.Format("%f", value.dblVal);
        break;
    case VT_BSTR:
        text = value.strVal;
        break;
    case VT_BOOL:
        text = value.intVal != 0 ? "TRUE" : "FALSE";
        break;
    // Other kinds show a message and give an empty text. That includes some that VariantToInt
    // accepts, such as VT_UI1, while NULL gives an empty text silently.
    default: {
        CString message;
        message.LoadString(IDS_UNSUPPORTED_FIELD);
        UserServices().ShowMessage(message + UnsupportedKindSuffix(value.vt), MB_OK);
        break;
    }
    }
    value.Clear();
    return text;
}

void GetObjectOffsetOnPage(CDraw* pObject, POINT* pPoint)
{
    // The bounds are recalculated before GetRect reads them.
    pObject->RecalcBounds(0, 0, 1);
    RECT rect;
    pObject->GetRect(&rect);
    POINT offset{};
    CPage* pPage = pObject->GetPage();
    if (pPage)
        pPage->GetChildOffset(&offset, pObject);
    // An object without a page has a zero offset and origin, so the result is its rectangle's
    // corner. On a page, a left of 300 with a child offset of 50 and an origin of 100 gives 250.
    const CPoint origin = pPage ? pPage->GetSheetOrigin() : CPoint();
    pPoint->x = rect.left + offset.x - origin.x;
    pPoint->y = rect.top + offset.y - origin.y;
}

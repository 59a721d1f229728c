#pragma once
// CInterfaceBD: the paper catalogue, the one object through which the
// program reads the shipped database of paper products (catalogue.db, an
// SQLite file opened read-only). Lookups answer kFound (0), kEnd (1: an
// iteration has no further row and has been closed) or kNotFound (2: not
// found, or an error); out-parameters are written only on kFound. A closed
// catalogue (never opened, or its file could not be opened) answers
// kNotFound everywhere.
//
// No statement text comes from outside the program or from the catalogue
// itself: table, field and order texts are the program's own, and every
// value goes into a statement as a bound '?' parameter.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/db/CDbDatabase.h"

#include <initializer_list>
#include <memory>

class CDraw;


// A catalogue product as the product choice shows it. Sizes in document
// units except the printable size (whole millimetres).
struct CProductChoice {
    int printWidth = 0;
    int printHeight = 0;
    int originX = 0;
    int originY = 0;
    int stepX = 0;
    int stepY = 0;
    int elementWidth = 0;
    int elementHeight = 0;
    CString motif;
    CString printType;
    CString picture;       // the paper picture's file name; "_" first: none
    CString pictureFolder; // its range folder
    int shape = 0;         // the element-shape code of the label grid
    CString productName;
};

// An out-parameter of a statement built at run time: an int (kind 0) or a
// text (kind 1).
struct CCatalogueValue {
    CCatalogueValue(int& value) : kind(0), pInt(&value) {}
    CCatalogueValue(CString& value) : kind(1), pText(&value) {}
    int kind;
    int* pInt = nullptr;
    CString* pText = nullptr;
};

// A field of the program's fixed statements and where its value goes.
struct CCatalogueField {
    const char* name;
    CCatalogueValue value;
};

using CCatalogueParams = std::initializer_list<CDbVariant>;

// The products of a tab of the new-document dialog: the catalogue lists
// them per sub-type ("IdSousType = ?"), so no stored condition text runs.
inline constexpr const char* kTabProductTables =
    "qry5_ProduitByClassTypePrint JOIN qvs4_SousTypeProduits USING (IdProduit)";

class CInterfaceBD {
public:
    enum { kFound = 0, kEnd = 1, kNotFound = 2 };
    // Language ids of the catalogue's rows.
    enum { kEnglish = 1, kFrench = 2, kGerman = 3, kItalian = 5, kSpanish = 7 };

    CInterfaceBD();
    virtual ~CInterfaceBD();
    CInterfaceBD(const CInterfaceBD&) = delete;
    CInterfaceBD& operator=(const CInterfaceBD&) = delete;

    // Opens folder + "catalogue.db" (folder ends with '/'); kFound, or
    // kNotFound with the reason shown, the object staying closed.
    int OpenCatalogue(const CString& folder, int languageId);
    int CloseCatalogue();
    BOOL IsOpen() const { return m_bOpened; }
    int GetLanguage() const { return m_nLanguage; }
    CString GetLanguageFilter() const;

    int GetProductChoice(int productId, CProductChoice& choice);
    int GetProductInfo(int productId, CString& name, int& twoSided, int& printWidth, int& printHeight);
    // side 0 front, 1 back.
    int GetProductPicture(int productId, int side, int& pictureId, CString& name, CString& folder,
                          int& landscape);
    int GetProductGridIds(int productId, int& gridIdQVS, int& gridId);
    int GetProductGrid(int productId, int& pageX, int& pageY, int& originX, int& originY, int& stepX,
                       int& stepY, int& sizeX, int& sizeY, int& countX, int& countY, int& shape, int& fold);
    // The product of a paper name, in the catalogue's language.
    int GetPrintClass(const CString& productName, CString& description, CString& motif, int& productId);

    // The product's references with their quantities (sheets per pack, -1
    // when unknown), in the catalogue's order; the Next calls ignore the id.
    int GetFirstReference(int productId, CString& reference, int& quantity);
    int GetNextReference(int productId, CString& reference, int& quantity);
    // The guide lines of a paper picture.
    int GetFirstGuideLine(int pictureId, int& horizontal, int& position);
    int GetNextGuideLine(int pictureId, int& horizontal, int& position);

    // "SELECT fields FROM tables [WHERE condition] [AND IdLng = n]": the
    // first row. condition holds '?' for the values of params.
    int Select(const char* tables, const char* condition, CCatalogueParams params, BOOL languageFilter,
               std::initializer_list<CCatalogueField> fields);
    // The same with DISTINCT and an order: the first row, the next ones
    // through SelectDistinctNext. A new call abandons a running iteration.
    int SelectDistinct(const char* tables, const char* condition, CCatalogueParams params, BOOL languageFilter,
                       const char* order, std::initializer_list<CCatalogueField> fields);
    int SelectDistinctNext(std::initializer_list<CCatalogueValue> values);

    // The highest product id whose reference matches the pattern, where '*'
    // and '?' are wildcards and every other character stands for itself
    // (ASCII case ignored); 0 when none does.
    int FindProductByUses(const CString& pattern);

    // A field value as an int or as text; the value is cleared afterwards.
    static int VariantToInt(CDbVariant& value);
    static CString VariantToString(CDbVariant& value);

private:
    enum Slot { kReferences, kGuideLines, kSlotCount };

    int LookupRow(CDbStatement& stmt, const char* sql, CCatalogueParams params, BOOL report);
    int NextRow(Slot slot, BOOL report);
    void ReportError(BOOL report) const;
    static void ReadFields(const CDbStatement& stmt, std::initializer_list<CCatalogueValue> values);
    static void ReadFields(const CDbStatement& stmt, std::initializer_list<CCatalogueField> fields);
    CString BuildStatement(const char* head, const char* tables, const char* condition, BOOL languageFilter,
                           const char* order, std::initializer_list<CCatalogueField> fields) const;

    std::unique_ptr<CDbDatabase> m_pDatabase; // null while closed
    BOOL m_bOpened = FALSE;
    CString m_strPath;
    int m_nLanguage = kFrench;
    std::unique_ptr<CDbStatement> m_iterations[kSlotCount];
    std::unique_ptr<CDbStatement> m_pDistinct;
};

// The top-left corner of a page object relative to its page's origin.
void GetObjectOffsetOnPage(CDraw* pObject, POINT* pPoint);

#pragma once
// CDraw: the base of everything that stands on a page, and the contract of
// virtual operations that the rest of the program calls without knowing an
// object's kind. Object kinds are told apart by the type queries below,
// never by run-time type information. CSimpleDraw is the base of objects
// without children.
//
// The order of the virtual operations is the order derived classes extend
// (CComplexDraw appends its own after the last one); keep it. Rectangles and
// positions are document units (1/100000 mm), relative to the parent's
// origin; the parent keeps each child's offset.
#include "drawing/CExtrusionParams.h"
#include "drawing/CSettings.h"
#include "drawing/CTransfItem.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CList.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

#include <initializer_list>

class CArchive;
class CClone;
class CDC;
class CDIBProperties;
class CDumpContext;
class CFontCaract;
class CListUsedFonts;
class CMergeDataSource;
struct MergeOptions;
class CMultiTask;
class COperation;
class CPage;
class CTransformator;
class CTransfoSpes;
class CUserServices;
class CWnd;
class ZqMenu;
struct struct_LEAD_Bitmap;

// The three text-wrap values of an object, in the order of every out record
// and argument list of the wrap operations.
struct TextWrap {
    int mode = 0;     // 0 none .. 6 inside
    int style = 0;    // 0 close, 1 framed
    int distance = 0; // document units
};

// Lock levels.
enum : int {
    kLockFree = 0,
    kLockLocked = 1, // not picked by a click, red tracker, no handles
    kLockHidden = 2, // also ignored by HitTestAt and not drawn in its parent
};

// Manager refresh marks.
enum : BYTE {
    kManagerNothing = 0,
    kManagerLook = 1,
    kManagerLock = 2,
};

// The most pixels an object picture may have (about 8000 x 8000).
constexpr long long kRenderPixelBudget = 64LL * 1000 * 1000;

// The byte that marks a merge-field reference in a text or a name.
constexpr BYTE kFieldMark = 0xB5;

class CDraw : public CObject {
    DECLARE_SERIAL(CDraw)

public:
    CDraw();
    ~CDraw() override;

    // -- The contract, in slot order. --
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;
    // flag: a clip flag in mode 8, else passed on; clones pass themselves.
    virtual void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                      UINT mode, COLORREF color, INT_PTR flag);
    virtual BOOL IsOrContains(const CDraw* pObject);
    virtual BOOL IsComplex();
    // counts[0] points, counts[1] polygons.
    virtual int* GetPolyCounts(int* counts, BOOL flag);
    // Appends at cursors[0] into points and at cursors[1] into polyCounts;
    // returns the point cursor's old value.
    virtual int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                              int value);
    // Both create a 24-bit picture in the empty handle (the caller frees
    // it) and draw the object into it, locked or hidden alike. FALSE when
    // the picture is beyond kRenderPixelBudget or cannot be made or drawn.
    virtual BOOL RenderToBitmapScaled(struct_LEAD_Bitmap* pBitmap, double zoom, COLORREF background);
    virtual BOOL RenderToBitmap(struct_LEAD_Bitmap* pBitmap, int width, int height,
                                COLORREF background);
    virtual void DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                             BOOL bXor, int handlesMode);
    virtual void DrawOverlay(int x, int y, CDC* pDC, double zoom, int a, int b, int c);
    virtual BOOL HitTest(POINT pt, double zoom);
    // mode 0 this level and its ancestors, 1 also the descendants first,
    // 2 the descendants without climbing.
    virtual void RecalcBounds(int dx, int dy, int mode);
    virtual void GetRect(RECT* pRect);
    virtual void SetRect(RECT rc);
    virtual BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed);
    virtual int IsSelected();
    virtual void Select(int state, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                        BOOL bDraw);
    virtual void SetSelected(int state);
    virtual void Deselect(int x, int y, BOOL bClearOwn);
    // 0 nothing hit; 1 this object as a whole; 2 an object inside it; 3 its
    // own area but no child.
    virtual int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                              POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                              int yOrigin);
    virtual CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int value);
    virtual void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout);
    virtual void CopyTo(CDraw* pTarget);
    virtual CDraw* Clone();
    virtual CDraw* GetParent();
    virtual void SetParent(CDraw* pParent);
    virtual int GetUserData();
    virtual void SetUserData(int value);
    virtual int HitTestHandle(int x, int y, double zoom, BOOL bAlternative);
    virtual BOOL GetSettings(CSettings* pSettings);
    virtual BOOL SetSettings(CSettings settings);
    virtual void ApplySettings(CSettings settings, int group, BOOL bToChildren);
    virtual void ScaleLineWidth(double factor);
    // Appends new records that the caller owns.
    virtual void CollectSettings(CObList* pList);
    virtual COLORREF GetFillColor();
    virtual COLORREF GetSecondColor();
    virtual void SetColors(COLORREF fill, COLORREF second);
    virtual void SetRasterOp(int rop);
    virtual void SetFillKind(int kind, int style);
    virtual void SetGradientPoint(int x, int y);
    virtual void GetTypeName(CString& name);
    virtual BOOL SupportsOutlineStyle();
    virtual BOOL SupportsFill(BOOL bNoTexture);
    virtual BOOL HasLineWidth();
    virtual int GetTextKind();
    virtual BOOL ContainsText(int kind);
    virtual BOOL ContainsTextRect();
    virtual BOOL AreAllCells();
    virtual BOOL AreAllTables();
    virtual BOOL IsWWBlock();
    virtual BOOL IsTextRect();
    virtual BOOL IsTag();
    virtual BOOL IsCell();
    virtual int GetTableKind();
    virtual BOOL IsTTBmp();
    virtual BOOL IsTreeDiagram();
    virtual BOOL IsReservedKind(); // no class answers it
    virtual BOOL IsPhylactere();
    virtual BOOL IsParchemin();
    virtual void SimplifyTransforms();
    virtual void OnViewScrolled(int x, int y, int a, int b, double zoom);
    virtual BOOL IsTTChar();
    virtual BOOL IsTTSymbol();
    virtual BOOL ContainsOnlyTTChars();
    virtual BOOL IsEllipse();
    virtual BOOL IsEtoile();
    virtual BOOL CanReshape();
    virtual int GetRequiredFormatLevel();
    virtual void BuildExtrusion(const CExtrusionParams* pParams);
    virtual void GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent,
                                    int* pFixedPoint, COLORREF* pShadowColor, int* pType);
    virtual void RemoveExtrusion();
    virtual void DiscardExtrusionObject();
    virtual void CollectExtrusionParams(CObList* pList);
    virtual BOOL GetExtrusionParams(CExtrusionParams* pParams);
    // The two picture-only slots.
    virtual void SetColorAdjustments(int brightness, int contrast, int saturation, int hue);
    virtual BOOL GetColorAdjustments(CDIBProperties* pProperties);
    // The transformation list, most recent at the head.
    virtual CTransfoSpes* FindDeformation();
    virtual CTransformator* GetGroupTransform();
    virtual void GetFirstTransformPosition(POSITION& pos);
    virtual CTransfItem* GetNextTransform(POSITION& pos);
    virtual void GetLastTransformPosition(POSITION& pos);
    virtual CTransfItem* GetPrevTransform(POSITION& pos);
    virtual void RemoveTransform(const CTransfItem* pKey);
    virtual void RemoveAllTransforms();
    virtual void RemoveTransformsOfKind(int kind);
    virtual void RemoveTransformAt(int index);
    virtual BOOL HasRotation();
    virtual BOOL HasSlant();
    virtual void CopyTransforms(const CObList& source);
    virtual void TransformGeometry(BOOL bFirst, BOOL bSecond);
    virtual CDraw* ConvertToFigure();
    virtual BOOL IsFigure();
    virtual BOOL IsOleItem();
    virtual int GetReshapeState();
    virtual BOOL HasExtrusion();
    virtual int GetExtrusionType();
    virtual void MarkTransformed();
    // The object without recorded transformations is untransformed again.
    void UnmarkTransformed() { m_nTransformed = 0; }
    // The own gradient point before the first recorded transformation, kept
    // in memory only: mapping it back through the records rounds, so the
    // transformation list gives this one back when it removes them all.
    void KeepGradientBeforeRecords(CPoint point) { m_gradientBeforeRecords = point, m_bGradientKept = TRUE; }
    BOOL GetGradientBeforeRecords(CPoint* pPoint) const
    {
        if (m_bGradientKept)
            *pPoint = m_gradientBeforeRecords;
        return m_bGradientKept;
    }
    virtual int IsMarkedTransformed();
    virtual BOOL HasSeveralChildren();
    virtual BOOL CanGroup();
    // 1 the eight resize handles, 2 the handle under the bottom edge, 8 the
    // alternative middle handles.
    virtual int GetHandleMask();
    virtual BOOL IsPicture();
    virtual void CollectPictures(CObList* pList);
    virtual BOOL IsWmf();
    virtual BOOL IsEmf();
    virtual BOOL IsBezier();
    virtual BOOL IsLine();
    virtual BOOL IsBarCode();
    // The clones that show this object; the page owns them.
    virtual BOOL HasClones(BOOL bThisOnly);
    virtual BOOL IsClone();
    virtual void AddClone(CClone* pClone);
    virtual void GetFirstClonePosition(POSITION& pos);
    virtual CClone* GetNextClone(POSITION& pos);
    virtual void RemoveClone(CClone* pClone);
    virtual int GetCloneCount();
    virtual BOOL IsTopLevel();
    virtual void InvalidateClones();
    // Null when the object has no parent and no document is active.
    virtual CPage* GetPage();
    virtual void AttachClonesToPage(CPage* pPage, BOOL bSwap);
    virtual BOOL IsPage();
    virtual void OnRemovedFromPage();
    virtual void OnRestoredToPage();
    // Names and merge fields.
    virtual CDraw* FindByName(const CString& text, int mode);
    virtual void CollectNameRefs(CObList* pList);
    virtual void CollectFonts(CListUsedFonts* pList);
    virtual void RemoveFromName(const CString& text);
    virtual void OnContextMenu(CWnd* pWnd, CPoint point);
    virtual void DeleteEmptyTexts(CMultiTask* pTask);
    // Text wrap.
    virtual BOOL CanWrapText();
    virtual int GetWrapMode();
    virtual TextWrap* GetWrap(TextWrap* pOut);
    // Sets the three values and hands the old ones out.
    virtual TextWrap* ExchangeTextWrap(TextWrap* pOld, TextWrap wrap);
    virtual int ExchangeWrapMode(int mode);
    virtual int ExchangeWrapStyle(int style);
    virtual int ExchangeWrapDistance(int distance);
    virtual int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans);
    virtual BOOL ReflowWrappedTexts();
    virtual BOOL ReflowWithoutWrap();
    // Returns the previous level.
    virtual int SetLockLevel(int level);
    virtual int GetLockLevel();
    // The level lists show: hidden by the object's own level (a composite's
    // GetLockLevel never answers hidden), otherwise GetLockLevel.
    int GetListedLockLevel() { return m_nLockLevel >= kLockHidden ? m_nLockLevel : GetLockLevel(); }
    // Colour marks: objects with equal non-zero marks are recoloured together.
    virtual void SetColorMark(BYTE mark);
    virtual void RecolorIfMarked(BYTE mark, COLORREF color, INT_PTR value, LPCTSTR text,
                                 COLORREF second);
    virtual void ReservedHook(); // does nothing in every class
    virtual BYTE GetColorMark();
    virtual int HasColorMark(BYTE mark);
    virtual CDraw* ClearColorMark(BYTE mark);
    // Frame state.
    virtual void UpdateUI(BOOL bShow);
    virtual void UpdateStyleBar();
    virtual BOOL CanInsertField();
    virtual int HasFields();
    virtual BOOL UpdateFields();
    virtual void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions);
    virtual BOOL AcceptsText(const CString& text);
    virtual BOOL ReplaceInName(const CString& oldText, const CString& newText, int value);
    // Replaces the text to find in the object's text (bWhole: only a text
    // equal to it); TRUE when the text changed. Objects without text: FALSE.
    virtual BOOL ReplaceText(const CString& find, const CString& replacement, BOOL bWhole);
    virtual void OnBeforeSave();
    // Text objects also take the character format (pFont may be null;
    // size in points); other objects use only the colours.
    virtual void RecolorFrom(CDraw* pSource, int flag, COLORREF color, COLORREF second,
                             const CFontCaract* pFont, BOOL bold, BOOL underline, BOOL italic, int size);
    virtual void CopyMarkedColors(CDraw* pSource);
    virtual void MatchColors(CDraw* pSource, int group);
    virtual void GetMergeText(CString& text);
    virtual int MergeHook(const CString& a, const CString& b, int value);
    // options: bit 0 positions relative to the sheet, 2 or more text only.
    virtual BOOL ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder,
                            BOOL bForMail, CStringArray* pFiles, int options, BOOL bSmooth);
    virtual void GetHtmlAreaCoords(CString* pCoords, double scale);

    // -- Not virtual. --
    // Repaints the object in its page's view, unless the view is suspended.
    void InvalidateInView(BOOL bUpdateNow);

    const CRect& Rect() const { return m_rect; }
    const CString& GetInternalName() const { return m_strName; }
    void SetInternalName(LPCTSTR name) { m_strName = name; }
    BYTE GetManagerMark() const { return m_nManagerMark; }
    void SetManagerMark(BYTE mark) { m_nManagerMark = mark; }
    // Sets the look-changed mark unless the view is suspended.
    void MarkLookChanged();
    int GetFormatVersion() const { return m_nFormatVersion; }
    // Loading: takes the format version, once, from the version its class
    // had in this load or else from the archive's schema (which the archive
    // hands out with the first object of a class only).
    void ReadVersion(CArchive& ar);
    // The format level of the archive's document when the application saves
    // in an older format (3 the 3.x format), else 0.
    static int OldFormatLevel(const CArchive& ar);
    CDraw* GetExtrusionObject() const { return m_pExtrusion; }
    // The picture's device context drawn at the zoom with r as origin and
    // clip: the extrusion pass first, then the object.
    void DrawForPicture(CDC* pDC, const CRect& r, double zoom);

protected:
    // Context menus and frame state (CDraw_Menus.cpp): shows the adapted
    // menu at the click with the tool bars' icons, the main window as owner.
    static void TrackObjectMenu(ZqMenu& menu, std::initializer_list<UINT> toolBars, CWnd* pWnd,
                                CPoint point);
    // A string-table text for a menu item, or its part after the line feed.
    static CString ObjectMenuText(UINT nID, BOOL bAfterNewline = FALSE);
    // The application's menus and bars that follow the selection (never null).
    static CUserServices* Frame();
    BOOL DrawIntoPicture(struct_LEAD_Bitmap* pBitmap, const CRect& r, double zoom);
    // HTML export (CDraw_Html.cpp): saves the picture as "<identity>.png"
    // in the folder and frees it; *pSource is what the page's img names.
    static BOOL SaveHtmlPicture(struct_LEAD_Bitmap* pBitmap, int identity, const CString& folder,
                                BOOL bForMail, CStringArray* pFiles, CString* pSource);
    // The DIV placing the object's picture on the exported page, with the
    // image map of a "LINK:" name; takes the next z-index.
    void AppendHtmlDiv(CString* pHtml, double scale, int* pZIndex, int identity, const CString& source,
                       int options);
    // A point of the object on the exported page: moved by the object's
    // offset in its page, from the sheet's origin and the shown part.
    CPoint HtmlPagePoint(CPoint at);
    // The archive's reading side (version gates) and the four style values
    // of versions below 6.
    void LoadPart(CArchive& ar);
    void LoadOldStyle(CArchive& ar);
    // Where the selection feedback shows the centre of the object's
    // gradient, in its own coordinates; false when it shows none.
    bool GradientMarker(CPoint* pPoint);

    CRect m_rect;
    int m_nSelected = 0;
    CDraw* m_pParent = nullptr; // not owned
    int m_nUserData = 0;
    CSettings m_settings;
    CTypedPtrList<CObList, CTransfItem*> m_transforms; // owned
    int m_nHandleMask = 15;
    CTypedPtrList<CObList, CClone*> m_clones; // not owned
    int m_nCloneCount = 0;
    int m_nTransformed = 0;
    int m_nFormatVersion = -1; // the class's schema once loaded
    CString m_strName;
    BYTE m_nColorMark = 0;
    BYTE m_nManagerMark = kManagerNothing;
    int m_nWrapMode = 0;
    int m_nWrapStyle = 0;
    int m_nWrapDistance = 0;
    int m_nLockLevel = kLockFree;
    CDraw* m_pExtrusion = nullptr; // owned
    CExtrusionParams m_extrusion{0.0, 0.0, 1.0, 4, -1};
    CPoint m_gradientBeforeRecords;
    BOOL m_bGradientKept = FALSE;
};

class CSimpleDraw : public CDraw {
    DECLARE_SERIAL(CSimpleDraw)

public:
    CSimpleDraw() = default;
};

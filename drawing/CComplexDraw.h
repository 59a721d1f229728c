#pragma once
// CComplexDraw: a page object that owns an ordered list of children. The
// head of the list is the topmost child (painted last). Each child is placed
// in the composite's frame by two offsets: the one before the group
// transformation (untransformed) and the current one, which drawing, bounds
// and hit tests use.
//
// A child and its two offsets live in one record, so the three "lists" of
// the interface can never drift apart: the child, offset and untransformed
// offset positions are all positions of that one record list. The offset
// operations that callers pair with the child operations (AddOffsetsHead
// before AddChildHead, RemoveChildAt with RemoveOffsetAt and
// RemoveUntransformedOffsetAt) fill or empty parts of a record; a record is
// freed when it holds neither a child nor an offset, and each walk skips the
// records that lack what it walks.
#include "drawing/CDraw.h"
#include "drawing/CTransformator.h"

#include <unordered_map>
#include <utility>
#include <vector>

class CFigure;
class CPageViewLink;
class CTag;
class CTextRect;
struct STagStyle;

// Complex types.
enum : int {
    kComplexGroup = 0,
    kComplexPage = 1,
    kComplexTTBlock = 2,
    kComplexTextInFigure = 3,
    kComplexTextOnCurve = 4,
    kComplexMaskedPicture = 5,
    kComplexMaskedPictureInverted = 6,
    kComplexDecoratedShape = 7,
    kComplexCombinedPictures = 8,
    kComplexDressedPage = 9, // a page whose background the paper's dressing covers
    kComplexPictureField = 10, // a merge field's frame and the picture shown in it
    kComplexYearCalendar = 11,
};

class CComplexDraw : public CDraw {
    DECLARE_SERIAL(CComplexDraw)

public:
    CComplexDraw();
    ~CComplexDraw() override;

    // -- The CDraw contract, composite forms, in slot order. Drawing, the
    // archive, copies and conversions override further slots in the files
    // of their features. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    BOOL IsOrContains(const CDraw* pObject) override;
    BOOL IsComplex() override;
    int* GetPolyCounts(int* counts, BOOL flag) override;
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                      int value) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;
    void Deselect(int x, int y, BOOL bClearOwn) override;
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                      POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                      int yOrigin) override;
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int value) override;
    // Maps the children's offsets and transforms each child about its own
    // origin; a translation moves the offsets only.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    // A new composite (also for derived classes that do not override it)
    // holding copies of the children: a clone child becomes a copy of its
    // source, a whole text chain one new chain.
    CDraw* Clone() override;
    BOOL GetSettings(CSettings* pSettings) override;
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void ScaleLineWidth(double factor) override;
    void CollectSettings(CObList* pList) override;
    void SetColors(COLORREF fill, COLORREF second) override;
    void SetFillKind(int kind, int style) override;
    void GetTypeName(CString& name) override;
    BOOL SupportsOutlineStyle() override;
    BOOL SupportsFill(BOOL bNoTexture) override;
    BOOL ContainsText(int kind) override;
    BOOL ContainsTextRect() override;
    BOOL AreAllCells() override;
    BOOL AreAllTables() override;
    void SimplifyTransforms() override;
    void OnViewScrolled(int x, int y, int a, int b, double zoom) override;
    BOOL ContainsOnlyTTChars() override;
    BOOL CanReshape() override;
    // 9 when a child needs the current file format; a composite with a
    // single child always answers 0.
    int GetRequiredFormatLevel() override;
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    void GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent, int* pFixedPoint,
                            COLORREF* pShadowColor, int* pType) override;
    void RemoveExtrusion() override;
    void DiscardExtrusionObject() override;
    void CollectExtrusionParams(CObList* pList) override;
    CTransformator* GetGroupTransform() override;
    void RemoveTransform(const CTransfItem* pKey) override;
    void RemoveAllTransforms() override;
    void RemoveTransformsOfKind(int kind) override;
    void RemoveTransformAt(int index) override;
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    // One figure holding every child's outline, a group of figures when one
    // figure cannot hold them, null when a child has clones or cannot be
    // converted. The composite is left unchanged.
    CDraw* ConvertToFigure() override;
    BOOL IsFigure() override;
    int GetReshapeState() override;
    BOOL HasSeveralChildren() override;
    void CollectPictures(CObList* pList) override;
    BOOL HasClones(BOOL bThisOnly) override;
    // 2 when a child is or holds a clone, else 0.
    BOOL IsClone() override;
    void InvalidateClones() override;
    void OnRemovedFromPage() override;
    void OnRestoredToPage() override;
    CDraw* FindByName(const CString& text, int mode) override;
    void CollectNameRefs(CObList* pList) override;
    void CollectFonts(CListUsedFonts* pList) override;
    void RemoveFromName(const CString& text) override;
    void DeleteEmptyTexts(CMultiTask* pTask) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL CanWrapText() override;
    int GetWrapMode() override;
    TextWrap* GetWrap(TextWrap* pOut) override;
    TextWrap* ExchangeTextWrap(TextWrap* pOld, TextWrap wrap) override;
    int ExchangeWrapMode(int mode) override;
    int ExchangeWrapStyle(int style) override;
    int ExchangeWrapDistance(int distance) override;
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override;
    BOOL ReflowWrappedTexts() override;
    BOOL ReflowWithoutWrap() override;
    int SetLockLevel(int level) override;
    int GetLockLevel() override;
    int HasColorMark(BYTE mark) override;
    CDraw* ClearColorMark(BYTE mark) override;
    void UpdateUI(BOOL bShow) override;
    void UpdateStyleBar() override;
    int HasFields() override;
    // Every child's; TRUE when one changed.
    BOOL ReplaceText(const CString& find, const CString& replacement, BOOL bWhole) override;
    BOOL UpdateFields() override;
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions) override;
    BOOL ReplaceInName(const CString& oldText, const CString& newText, int value) override;
    void OnBeforeSave() override;
    void CopyMarkedColors(CDraw* pSource) override;
    void MatchColors(CDraw* pSource, int group) override;
    void GetMergeText(CString& text) override;
    int MergeHook(const CString& a, const CString& b, int value) override;
    BOOL ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                    CStringArray* pFiles, int options, BOOL bSmooth) override;

    // -- The 70 operations that composites add, in slot order. --
    virtual int GetChildCount();
    // Reshaping of figure children.
    virtual void SetFigureMode(int mode);
    virtual void DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin);
    virtual void MoveSelectedPoints(POINT& delta, int value, int x, int y, CDC* pDC, double zoom,
                                   int xOrigin, int yOrigin, BOOL bControl);
    virtual void SelectPoint(int index, int x, int y, CDC* pDC, double zoom, int xOrigin,
                                   int yOrigin, CPageViewLink* pView);
    virtual void SelectPointsInRect(RECT rc, int x, int y, double zoom, int xOrigin, int yOrigin,
                                    CPageViewLink* pView);
    virtual void SelectAllPoints(int x, int y, double zoom, int xOrigin, int yOrigin,
                                 CPageViewLink* pView);
    virtual int FindPointAt(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                                    int yOrigin);
    virtual BOOL PickInsertionPoint(int xPoint, int yPoint, int x, int y, double zoom,
                                       int xOrigin, int yOrigin, CDC* pDC);
    virtual void DeselectAllPoints(CDC* pDC);
    virtual void EndReshape();
    virtual void SetSettingsKeepPoint(CSettings settings);
    virtual void ReshapeCommand(int code, CDC* pDC);
    virtual int GetOutlinePartCount();
    virtual BOOL IsTangentPointSelected();
    virtual CFigure* ApplyReshape(CFigure* pFigure, int dx, int dy);
    virtual void FindFigure(CFigure** ppFigure, CComplexDraw** ppOwner, POINT* pOffset);
    // Kind queries over the children.
    virtual BOOL ContainsTreeDiagram();
    virtual BOOL ContainsPicture();
    virtual BOOL HasUniformStyle();
    // The child list. Callers pass the child's offset as x and y and set the
    // child's parent themselves.
    virtual void AddChildHead(int x, int y, CDraw* pChild);
    virtual void AddChildTail(int x, int y, CDraw* pChild);
    // As AddChildHead without the bounds: a caller adding many children
    // recomputes them once at the end.
    void AddChildHeadKeepBounds(int x, int y, CDraw* pChild) { AddChild(true, x, y, pChild, false); }
    // flag 0 unlink only, 1 delete the child, 2 delete it and keep the bounds.
    virtual void RemoveChild(CDraw* pChild, int flag);
    // Unlinks the child only; the offsets stay until removed by position.
    virtual void RemoveChildAt(POSITION& pos);
    // Drops every child record without touching the children, which may be
    // gone already (a dissolved group that a task keeps).
    void ForgetAllChildren();
    virtual POSITION GetFirstChildPosition(POSITION* pPos);
    virtual CDraw* GetNextChild(POSITION* pPos);
    virtual CDraw* GetPrevChild(POSITION* pPos);
    virtual CDraw* GetChildAt(POSITION* pPos);
    virtual POSITION GetLastChildPosition(POSITION* pPos);
    // A record with both offsets, for the child added next at that end.
    virtual void AddOffsetsHead(const POINT* pt);
    virtual void RemoveUntransformedOffsetAt(POSITION pos);
    virtual void AddOffsetsTail(const POINT* pt);
    virtual POSITION GetFirstUntransformedOffsetPosition(POSITION* pPos);
    virtual void GetNextUntransformedOffset(POINT* pPoint, POSITION* pPos);
    virtual POINT* GetNextUntransformedOffsetPtr(POSITION* pPos);
    virtual POSITION GetLastUntransformedOffsetPosition(POSITION* pPos);
    virtual void GetPrevUntransformedOffset(POINT* pPoint, POSITION* pPos);
    virtual POINT* GetPrevUntransformedOffsetPtr(POSITION* pPos);
    virtual POSITION GetFirstOffsetPosition(POSITION* pPos);
    // (-1, -1) for an object that is not a direct child.
    virtual void GetDirectChildOffset(POINT* pPoint, const CDraw* pChild);
    // The direct child's offset, found through the index of records; false
    // when pChild is not a direct child.
    bool FindDirectChildOffset(const CDraw* pChild, CPoint& offset) const;
    // The child's untransformed offset; (-1, -1) for an object not a child.
    void GetDirectChildUntransformedOffset(POINT* pPoint, const CDraw* pChild);
    // The position of any descendant in this frame; (0, 0) when not found.
    virtual void GetChildOffset(POINT* pPoint, const CDraw* pObject);
    virtual void GetChildPosition(POINT* pPoint, CDraw* pObject);
    virtual void RemoveOffsetAt(POSITION pos);
    virtual void RemoveAllOffsets();
    virtual void AddOffsetHead(const POINT* pt);
    virtual void AddUntransformedOffsetHead(const POINT* pt);
    virtual POINT* GetNextOffsetPtr(POSITION* pPos);
    virtual POINT* GetOffsetPtrAt(POSITION* pPos);
    virtual POSITION GetLastOffsetPosition(POSITION* pPos);
    virtual void GetPrevOffset(POINT* pPoint, POSITION* pPos);
    virtual POINT* GetPrevOffsetPtr(POSITION* pPos);
    virtual POINT* SetChildOffset(CDraw* pChild, int x, int y);
    virtual void MoveChild(CDraw* pChild, int dx, int dy);
    virtual CDraw* GetChildBefore(CDraw* pChild);
    // Moves a child just below another one; a null or foreign `after`
    // makes it the topmost.
    virtual void InsertChildAfter(CDraw* pChild, CDraw* pAfter);
    virtual void SetGroupTransform(CTransformator transform);
    virtual void DeleteAllChildren();
    virtual void RemoveEmptyChildren();
    // Fills arrays sized by GetOutlinePartCount, one entry per outline part.
    virtual void GetPoints(POINT** ppPoints, int* pCounts);
    virtual int GetPointCount();
    virtual void GetControlPoints(POINT* pPoints);
    virtual int GetBezierCount();
    virtual double GetLength();
    virtual BOOL IsClosed();
    virtual BOOL IsWithin(CDraw* pOther, int dx, int dy);
    virtual BOOL Overlaps(CDraw* pOther, int dx, int dy);
    virtual void ApplyTextStyle(int languageId);
    // The editable text zones' page hooks, passed to composite children.
    virtual BOOL TakePageText(int pageIndex);
    virtual BOOL InsertPageText(int pageIndex, BOOL bUseHeld);
    virtual BOOL HoldPageText(int pageIndex);
    // Each zone shows the text it holds for the page (zero-based).
    virtual BOOL SelectPageText(int pageIndex);
    // What a child adds to the composite's rectangle (RecalcBounds), in
    // the child's frame: its rectangle.
    virtual void GetChildExtent(CDraw* pChild, CRect& rc);

    // -- Not virtual. --
    // The object as a composite, or null when it is none.
    static CComplexDraw* AsComplex(CDraw* pObject);
    int GetComplexType() const { return m_nComplexType; }
    void SetComplexType(int type) { m_nComplexType = type; }
    int GetWrappingChildCount() const { return m_nWrappingChildren; }
    // Counts the child in (delta 1) or out (-1) when it wraps: around a
    // change of a child's wrap values, -1 before and 1 after.
    void CountWrapping(CDraw* pChild, int delta);
    // Whether every frame of the frame's text chain is a child here.
    BOOL HoldsWholeTextChain(CTextRect* pFrame);
    CDraw* GetReshapeChild() const { return m_pReshapeChild; }
    CDraw* GetReshapeCandidate() const { return m_pReshapeCandidate; }
    // Type 11 when the children are twelve month calendars of one year.
    void DetectYearCalendar();
    // Appends one new colour-adjustment record per child; the caller owns them.
    void CollectColorAdjustments(CObList* pList);
    // The own wrap mode of every object below this one, and their return.
    using WrapModes = std::vector<std::pair<CDraw*, int>>;
    void SaveWrapModes(WrapModes& modes);
    void RestoreWrapModes(const WrapModes& modes);

protected:
    struct ChildRecord {
        CDraw* pChild = nullptr; // owned
        CPoint untransformed;
        CPoint current;
        bool hasUntransformed = false;
        bool hasCurrent = false;
    };
    // Every change to the list's shape bumps its version, which tells the
    // index of records (FindRecord) when it is out of date.
    class RecordList : public CList<ChildRecord> {
        using Base = CList<ChildRecord>;

    public:
        POSITION AddHead(const ChildRecord& r) { return Bumped(), Base::AddHead(r); }
        POSITION AddTail(const ChildRecord& r) { return Bumped(), Base::AddTail(r); }
        POSITION InsertBefore(POSITION at, const ChildRecord& r) { return Bumped(), Base::InsertBefore(at, r); }
        POSITION InsertAfter(POSITION at, const ChildRecord& r) { return Bumped(), Base::InsertAfter(at, r); }
        ChildRecord RemoveHead() { return Bumped(), Base::RemoveHead(); }
        ChildRecord RemoveTail() { return Bumped(), Base::RemoveTail(); }
        void RemoveAt(POSITION at) { Bumped(), Base::RemoveAt(at); }
        void RemoveAll() { Bumped(), Base::RemoveAll(); }
        unsigned long long Version() const { return m_version; }

    private:
        void Bumped() { ++m_version; }
        unsigned long long m_version = 0;
    };

    enum class Part { Child, Offset, Untransformed };

    ChildRecord& Record(POSITION pos) { return m_records.GetAt(pos); } // null throws
    // The first record from pos on (toward the tail, or toward the head)
    // that holds the part.
    POSITION Seek(POSITION pos, bool forward, Part part) const;
    // Returns the record at *pPos and moves *pPos to the next one holding
    // the part.
    ChildRecord& Step(POSITION* pPos, bool forward, Part part);
    // The head (or tail) record holding the part, also stored in *pPos.
    POSITION End(POSITION* pPos, bool head, Part part) const;
    POSITION FindRecord(const CDraw* pChild) const;
    // A copy of each child, made by makeCopy (null leaves the child out),
    // added to pDest in this object's order with the child's offsets.
    template <class MakeCopy>
    void CopyChildrenInto(CComplexDraw* pDest, MakeCopy makeCopy)
    {
        for (POSITION pos = m_records.GetTailPosition(); pos;) {
            const ChildRecord& r = m_records.GetPrev(pos);
            CDraw* pChildCopy = r.pChild ? makeCopy(r.pChild) : nullptr;
            if (!pChildCopy)
                continue;
            pChildCopy->SetParent(pDest);
            const POINT untransformed = r.untransformed, current = r.current;
            pDest->AddUntransformedOffsetHead(&untransformed);
            pDest->AddOffsetHead(&current);
            pDest->AddChildHead(untransformed.x, untransformed.y, pChildCopy);
        }
    }
    POSITION NewRecord(bool atHead, const CPoint& pt, bool untransformed, bool current);
    void DropIfEmpty(POSITION pos);
    void AddChild(bool atHead, int x, int y, CDraw* pChild, bool bBounds = true);
    void RecountWrapping();
    // Without children, or holding only its own decoration pieces, a
    // composite wraps on its own three values.
    bool WrapsAsBase() const;
    void FitTextToFigure();
    // Names (CDraw_Names.cpp).
    bool CollectFrameRefs(CObList* pList);
    void FillPictureField(const CString& path, CMergeDataSource* pSource);
    template <class Fn>
    void ForEachChild(Fn fn);
    template <class Pred>
    BOOL AnyChild(Pred pred);
    template <class Pred>
    BOOL AllChildren(Pred pred);
    template <class Fn>
    BOOL OrOverComplexChildren(Fn fn);
    // The fields of one attribute group, from the incoming record.
    void ApplyOwnGroup(const CSettings& in, int group);
    // The archive's composite part.
    void StoreOwnPart(CArchive& ar);
    void LoadOwnPart(CArchive& ar);
    void LoadOldExtrusion(CArchive& ar);
    void LoadLists(CArchive& ar);
    void RepairAfterLoad();
    // Painting (CComplexDraw_Draw.cpp). The walk stops when fn answers false.
    template <class Fn>
    void WalkFromTail(int x, int y, Fn fn);
    void PaintChild(CDraw* pChild, CPoint at, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                    RECT clip, UINT mode, int extrusion, COLORREF color, INT_PTR flag);
    void DrawReliefs(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                     UINT mode, COLORREF color, INT_PTR flag, bool pass);
    void DrawGroupFill(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                       UINT mode);
    void DrawPlain(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                   UINT mode, INT_PTR flag);
    void DrawMaskedPicture(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                           RECT clip, UINT mode, INT_PTR flag);
    // A removed child must not stay the one reshaping works on.
    void ForgetReshapeChild(const CDraw* pChild);
    // Copies and conversions (CComplexDraw_Copy.cpp).
    CDraw* CopyChild(CDraw* pChild);
    CDraw* ConvertToFigureGroup();
    void FinishConversion(CDraw* pResult);
    // Re-creates a word-art child for another character set; FALSE when it
    // cannot (no document to replace it in, unknown style).
    BOOL ReplaceTag(CTag* pOld, const STagStyle& record, BYTE charset);
    // Reshaping (CComplexDraw_Reshape.cpp): code 6 across figure children.
    void JoinFigures(CDC* pDC);
    CPoint ChildOffset(const CDraw* pChild) const;

    RecordList m_records;
    // Child to record, made once lookups follow a change of the list, so
    // that a walk over a large selection asks each member in constant time.
    mutable std::unordered_map<const CDraw*, POSITION> m_recordIndex;
    mutable unsigned long long m_indexVersion = ~0ull;
    mutable int m_lookupsSinceChange = 0;
    mutable unsigned long long m_lookupVersion = ~0ull;
    int m_nChildCount = 0;
    CDraw* m_pReshapeChild = nullptr;     // not owned
    CPoint m_ptReshapeChild;
    CDraw* m_pReshapeCandidate = nullptr; // not owned
    CPoint m_ptReshapeCandidate;
    int m_nWrappingChildren = 0;
    // The selection refers to its members without holding them: it keeps
    // no count of wrapping children.
    bool m_bCountsWrapping = true;
    int m_nComplexType = kComplexGroup;
    CTransformator m_groupTransform;
};

// Where the object lies in its top-level ancestor (the page).
CPoint PagePosition(CDraw* pObject);

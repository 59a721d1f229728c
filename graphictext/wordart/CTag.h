#pragma once
// CTag: word art. A composite that keeps a private graphic-text block (the
// text and its typing format) and the style parameters, and builds its
// visible pieces (copies of the text, characters, figures, stars) from them.
// Every change of the text, a parameter, a colour or a transformation throws
// the pieces away and builds them again. Each style is a class of its own;
// the style index belongs to the class, the class name to the file format.
#include "drawing/CComplexDraw.h"
#include "platform/gdi/GdiFontTypes.h"

#include <memory>

class CTTBlock;

// What a word art is made with, exchanged with the dialogs and the view.
struct STagStyle {
    int paramA = 0;
    int paramB = 0;
    int shape = -1; // as CTag::m_nShape; -1 none
    char faceName[255] = {};
    BYTE charSet = 0;
    COLORREF fillColour = 0xFFFFFFFF;
    COLORREF secondColour = 0xFFFFFFFF;
    COLORREF lineColour = 0xFFFFFFFF;
    COLORREF shadowColour = 0xFFFFFFFF;
    int radius = 0; // document units
};

class CTag : public CComplexDraw {
    DECLARE_SERIAL(CTag)

public:
    static constexpr int kStyleCount = 22;
    // Deformation codes of m_nShape besides 0-19 (envelopes) and 20 and
    // above (text on a circle).
    static constexpr int kShapeNone = -1, kShapeKeep = -2, kShapeApplied = -3;

    CTag();
    ~CTag() override;

    // -- Drawing-object operations. --
    void Serialize(CArchive& ar) override;
    // The rectangle as it is: no allowance for line widths.
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;
    // Word art is picked as a whole, never a piece.
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect, POINT* pChildOffset,
                      CDC* pDC, double zoom, int xOrigin, int yOrigin) override;
    // The private text takes the transformation, then the pieces are rebuilt.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    // Colour groups (0, 8, 9, 10, 11, 15) copy all four colours and recolour
    // the pieces; every other group is ignored.
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void GetTypeName(CString& name) override;
    BOOL IsTag() override { return TRUE; }
    BOOL CanReshape() override { return FALSE; }
    int GetRequiredFormatLevel() override { return 9; }
    // The transformation list is the private text's.
    void GetFirstTransformPosition(POSITION& pos) override;
    CTransfItem* GetNextTransform(POSITION& pos) override;
    void GetLastTransformPosition(POSITION& pos) override;
    CTransfItem* GetPrevTransform(POSITION& pos) override;
    void RemoveTransform(const CTransfItem* pKey) override;
    void RemoveAllTransforms() override;
    void RemoveTransformAt(int index) override;
    void TransformGeometry(BOOL, BOOL) override {}
    BOOL HasExtrusion() override { return FALSE; }
    BOOL HasSeveralChildren() override { return FALSE; }
    CDraw* FindByName(const CString& text, int mode) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The text from the merge expression of a name starting with 0xB5.
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions) override;
    BOOL ReplaceText(const CString& find, const CString& replacement, BOOL bWhole) override;
    void GetMergeText(CString& text) override { GetTagText(text); }

    // -- Operations word art adds, in slot order. --
    // Copies the record's four colours, then BuildOutlines with its values.
    virtual void SetParams(CTTBlock* pSource, STagStyle record);
    // Stores what is given (a null source or face, a (0, 0) pair, shape -2
    // and a radius of 0 or below keep the stored value); the styles then
    // build their pieces.
    virtual void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB,
                               int shape, int radius);
    // The colour list onto the existing pieces, without rebuilding.
    virtual void ApplyColours() {}
    virtual int GetStyleIndex() { return -1; }
    // A private text in that face and character set, then SetParams with
    // the record's parameters and colours (the keyboard-language re-make).
    virtual void InitFromText(const CString& text, BYTE charSet, const CString& face, const STagStyle& record,
                              double size = kDefaultSize);

    // -- Not virtual. --
    static constexpr double kDefaultSize = 48.0;
    // A new object of the style's class; null outside 0-21.
    static CTag* CreateFromStyle(int index);
    static void GetStyleDefaults(int index, STagStyle& record);
    static void GetParamRanges(int index, int& minA, int& maxA, int& minB, int& maxB);
    // The installed face a word-art face is built in: itself, else the
    // substitution table's face, else "Arial".
    static CString ResolveFace(const CString& face, BYTE charSet);
    void GetStyleRecord(STagStyle& record);
    // The private text, line breaks as they are; TRUE when not empty.
    BOOL GetTagText(CString& text);
    // Every character replaced in the typing format (backslashes taken as
    // they are), then the pieces rebuilt.
    void SetText(const CString& text);
    // A styled copy of the private text for the style to cut up (the
    // deformation put on first); answers its typing size in points.
    double MakeTextCopy(CTTBlock** ppCopy, BOOL upper, BOOL bold, BOOL italic);
    // The start of a style's build: CTag's build with the given values, then
    // the styled copy of the text the style cuts its pieces from
    // (MakeTextCopy); null without text. size takes the copy's typing size.
    std::unique_ptr<CTTBlock> StartBuild(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB,
                                         int shape, int radius, double& size, BOOL upper, BOOL bold, BOOL italic);
    // Throws the pieces away and builds them again.
    void Rebuild();
    // The menu of OnContextMenu, before it is shown.
    BOOL LoadContextMenu(ZqMenu& menu);

    CTTBlock* GetPrivateText() const { return m_pText; }
    const LOGFONT& GetFont() const { return m_font; }
    int GetParamA() const { return m_nParamA; }
    int GetParamB() const { return m_nParamB; }
    int GetShape() const { return m_nShape; }
    int GetRadius() const { return m_nRadius; }
    // Builds run by BuildOutlines of a style since the start (loading
    // must run none).
    static int BuildCount();

protected:
    // A piece in front of the others with its layout point and offset.
    void AddPiece(CDraw* pPiece, CPoint layout, CPoint offset);
    void AddPiece(CDraw* pPiece) { AddPiece(pPiece, CPoint(0, 0), CPoint(0, 0)); }
    void DeletePieces();
    // Pieces whose characters lost their outline read it again.
    void RepairPieces();
    // The pieces from the head (front) to the tail.
    std::vector<CDraw*> Pieces();
    static void CountBuild();
    // Parameters within the style's ranges' maximum (and not below 0).
    void LimitParams();
    void ApplyCircleDeformation();
    // The colour list: 1 fill, 2 second, 3 line, 4 shadow.
    COLORREF Colour(int n) const;
    // Seeds the generator with the object's own seed, chosen at its first
    // build: its rebuilds and its copies (the printed one) make the same
    // random choices as the page shows.
    void SeedRandom();

    CTTBlock* m_pText = nullptr; // owned
    LOGFONT m_font{};
    int m_nParamA = 0;
    int m_nParamB = 0;
    int m_nShape = kShapeNone;
    int m_nRadius = 0;
    unsigned m_nSeed = 0; // 0 until a build draws one
};

// The pseudo-random generator the stars are placed with: state x 214013 +
// 2531011, output (state >> 16) & 0x7FFF. Each new object seeds it with the
// time at its first build, unless a test fixed the seed.
namespace tagrandom {
void Seed(unsigned seed);
int Next();
// The seed of the next builds: the time, or the one a test fixed (0 puts
// the time back).
unsigned BuildSeed();
void FixSeedForTest(unsigned seed);
} // namespace tagrandom

#pragma once
// The word-art dialogs. CDlgTag, "Tags" (694): the style of the selected graphic text (or word art) chosen among
// picture buttons, with a preview. CDlgModifyTag, "Modifier les paramètres" (695), opened by its "&Options
// avancées...": font, colours, the style's two parameters and the deformation (none, a preset envelope, a circle).
// Neither changes the document itself: each apply goes through the caller's apply function, which replaces the
// selection by the word art as one task, taking the previous apply back first; after any end but OK the caller
// takes the applied task back (m_bPreviewApplied).
#include "view/dialogs/color/CColorSwatches.h"
#include "widgets/CComboFont.h"
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "graphictext/wordart/CTag.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"
#include "widgets/CDIBStatic.h"

#include <QImage>
#include <functional>
#include <memory>

class CDraw;
class CTTBlock;

class CDlgTag : public CDialog {
public:
    // (style 0-21, parameters, take the previous apply back) -> whether a task was added.
    using ApplyFunction = std::function<BOOL(int, STagStyle, BOOL)>;

    static constexpr int kStyleButtons = 19;
    static constexpr int IDC_FIRST_STYLE = 2201, IDC_LAST_STYLE = IDC_FIRST_STYLE + kStyleButtons - 1,
                         IDC_PICTURE = 2024, IDC_ADVANCED = 1777, IDC_KEEP_FONT = 1765, IDC_ASSOCIATED = 2109,
                         IDC_APPLY = 1751;

    explicit CDlgTag(ApplyFunction apply, CWnd* pParent = nullptr);
    ~CDlgTag() override;

    // Keeps a copy of the object the dialog works on, without its shadow.
    void SetSource(const CDraw* pObject);
    // The text the word art is made of: the source, or a word-art source's own text.
    CTTBlock* SourceText() const;

    // The record applied through the caller; the view-apply flag set only when a task went in.
    BOOL ApplyRecord(int nStyle, const STagStyle& record);

    // The picture of a style button (0-18): the style on a sample word, made once per run.
    static const QImage& StylePicture(int nStyle);
    // A word art of the style and record over a copy of the text, drawn on white at the largest size that fits
    // width x height; FALSE (nothing drawn) when the word art is empty.
    static BOOL RenderTag(int nStyle, const STagStyle& record, CTTBlock* pText, int width, int height,
                          struct_LEAD_Bitmap* pBitmap);

    int m_nStyle = 0;
    STagStyle m_record;
    CString m_strCurrentFace; // the source text's face and character set when the dialog opened
    BYTE m_nCurrentCharSet = 0;
    BOOL m_bApplied = FALSE;      // the current record is the applied one
    BOOL m_bKeepFont = FALSE;     // "&Conserver la fonte actuelle"
    BOOL m_bAssociated = TRUE;    // "&Modifier les objets associés" (read by nothing yet)
    BOOL m_bPreviewApplied = FALSE; // a task of this dialog is on the stack
    CDIBStatic m_preview;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnStyle(UINT nID);
    afx_msg void OnKeepFont();
    afx_msg void OnAdvanced();
    afx_msg void OnApply();
    void Preview();
    // The controls read; a style index outside the buttons (19-21) is kept.
    void ReadControls();
    void SetFontOfStyleDefaults();

private:
    ApplyFunction m_apply;
    std::unique_ptr<CDraw> m_pSource;

    DECLARE_MESSAGE_MAP()
};

class CDlgModifyTag : public CDialog {
public:
    static constexpr int kShapeButtons = 14;
    static constexpr int IDC_FONT = 112, IDC_SHADOW_COLOUR = 468, IDC_LINE_COLOUR = 469, IDC_FILL_COLOUR = 464,
                         IDC_SECOND_COLOUR = 466, IDC_NO_DEFORMATION = 32843, IDC_PRESET = 32842, IDC_CIRCLE = 32841,
                         IDC_KEEP_DEFORMATION = 32844, IDC_FIRST_SHAPE = 32886,
                         IDC_LAST_SHAPE = IDC_FIRST_SHAPE + kShapeButtons - 1, IDC_CLOCKWISE = 1797,
                         IDC_ANTICLOCKWISE = 1718, IDC_VERTICAL = 196, IDC_RADIUS = 1715, IDC_RADIUS_SPIN = 1723,
                         IDC_PARAM_A = 2509, IDC_PARAM_B = 2510, IDC_PICTURE = 2024, IDC_APPLY = 1751;

    explicit CDlgModifyTag(CDlgTag* pParent);

    void SetFromRecord(int nStyle, const STagStyle& record);
    void GetRecord(STagStyle& record) const { record = m_record; }

    // The picture of a shape button (0-13): a preset envelope on a sample word, made once per run.
    static const QImage& ShapePicture(int nShape);

    int m_nStyle = 0;
    STagStyle m_record;
    // 0 none, 1 a preset shape, 2 a circle, 3 the text's own deformation kept.
    int m_nMode = 0;
    int m_nShape = 0;
    int m_nClockwise = 1;
    BOOL m_bVertical = FALSE;
    CComboFont m_fonts;
    CButtonColor2 m_colours[4]; // shadow, line, fill, second
    CEditFloat m_editRadius;
    CSpinCtrlFloat m_spinRadius;
    CDIBStatic m_preview;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnFontChanged();
    afx_msg LRESULT OnColourChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSlider(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMode(UINT nID);
    afx_msg void OnShape(UINT nID);
    afx_msg void OnRefresh();
    afx_msg void OnApply();
    // The deformation controls read into the members and the record's shape and radius.
    void ReadDeformation();
    void EnableCircle();
    void Preview();

private:
    CDlgTag* m_pChoice;
    BOOL m_bFilling = FALSE;

    DECLARE_MESSAGE_MAP()
};

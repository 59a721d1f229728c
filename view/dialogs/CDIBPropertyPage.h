#pragma once
// An effect page: a child dialog of the effects dialog holding one effect's
// parameters in its effect record. Sliders 2509 to 2513 feed P3 to P7; the
// first three have a label (1967 + i), an integer edit (2678 + i) and a spin
// (2675 + i) that follow them. Any change asks the dialog for a new preview.
#include "view/dialogs/color/CColorSwatches.h"
#include "widgets/CEditInt.h"
#include "widgets/COrientation.h"
#include "view/dialogs/CPositionLux.h"
#include "pictures/SEffet.h"
#include "platform/win/CDialog.h"

#include <initializer_list>
#include <vector>

class CDIBSheet;

class CDIBPropertyPage : public CDialog {
public:
    // The shared numbering of the page templates.
    enum {
        IDC_SLIDER1 = 2509, IDC_SLIDER5 = 2513,
        IDC_SPIN1 = 2675, IDC_EDIT1 = 2678, IDC_EDIT3 = 2680, IDC_LABEL1 = 1967,
        IDC_OPTION1 = 2201, IDC_OPTION6 = 2206, IDC_CHECK1 = 2566, IDC_CHECK2 = 2567,
        IDC_PICKER = 2022, IDC_COLOR1 = 1879, IDC_COLOR2 = 466,
        IDC_OWN_CHECK = 2009, IDC_REFR_SLIDER = 2015, IDC_REFR_EDIT = 2016,
    };
    struct SliderInit {
        int min, max, initial;
    };

    CDIBPropertyPage(UINT nIDTemplate, CWnd* pSheet);

    // Reads the controls and gives the page's record.
    virtual void FillEffect(SEffet& effect);
    // A radio button or check box was clicked.
    virtual void OnOptionChanged();

    int GetMarkerStyle() const { return m_nMarkerStyle; }
    // The centre the preview's marker sets lives in the page's record.
    void SetCentre(int x, int y);
    const SEffet& Effect() const { return m_effect; }

    // Sets up sliders 2509 on, their spins and the ranges in their labels.
    void InitSliders(const std::vector<SliderInit>& sliders);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Page set-up after the common sliders.
    virtual void SetUp() {}
    // A control's notification; true when handled.
    virtual bool OnControl(int id, int code);
    // A slider released (or moved by key or click); true when handled.
    virtual bool OnSlider(int id, int pos);
    // A spin's arrow (WM_VSCROLL); true when handled.
    virtual bool OnSpin(int) { return false; }
    // Message 1284 from a picker or colour button: store, then refresh.
    virtual void OnPickerChanged(WPARAM wParam, LPARAM lParam);

    void OnSliderReleased(int id);
    void OnEditChanged(int index);
    void Refresh();
    // The record field slider 2509 + index feeds (P3 to P7).
    DWORD& SliderField(int index);
    // Writes to controls without their notifications reaching the page.
    void SetSpin(int id, int pos);
    void SetUpSpin(int id, int min, int max, int pos);
    void SetSlider(int id, int pos);
    void SetSliderRange(int id, int min, int max, int pos);
    void Show(std::initializer_list<int> ids, bool shown);

    // Colour buttons and pickers as record fields: the control's value when
    // reading, the field into the control otherwise.
    void DdxColor(CDataExchange* pDX, int id, DWORD& field);
    void DdxSlider(CDataExchange* pDX, int id, int& value);
    // Direction index 0-7 (index × 45 degrees) or hundredths of a degree.
    void DdxDirectionIndex(CDataExchange* pDX, DWORD& field);
    void DdxDirectionAngle(CDataExchange* pDX, DWORD& field);
    static void DdxRadio(CDataExchange* pDX, int id, DWORD& field);
    static void DdxCheck(CDataExchange* pDX, int id, DWORD& field);

    // Refraction index shown in edit 2016 from slider 2015 (0-100).
    CString RefractionText(int value) const;
    int RefractionValue(double index) const;
    void OnRefractionReleased(int& value);
    void OnRefractionEdited(int& value);

    int m_nMarkerStyle = 0;
    SEffet m_effect;
    BOOL m_bBusy = FALSE;
    double m_dRefrMin = 1.0;
    double m_dRefrMax = 2.0;
    CEditInt m_edits[3];
    std::vector<SliderInit> m_sliders; // the page's triples, set up at initialisation
    // Control 2022 when the template has one.
    enum { kNoPicker, kDirection, kLight } m_picker = kNoPicker;
    COrientation m_orientation;
    CPositionLux m_lux;
    CButtonColor2 m_colors[2]; // 1879, 466

private:
    afx_msg LRESULT OnScrollMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnControlChangedMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSpinMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

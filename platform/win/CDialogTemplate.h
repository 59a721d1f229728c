#pragma once
// Dialog templates built in C++. Each template id has a builder that creates
// the dialog's controls through this class, each with its numeric id, text
// (accelerator included: '&' as in the resources) and style, and arranges
// them with Qt layouts. Controls are created in tab order; the order also
// delimits radio-button groups (WS_GROUP starts a group) and gives each
// static text the next control as the one its accelerator focuses.
//
// A builder is registered by a static object in the file that holds it:
//
//     static const bool registered = CDialogTemplate::Register(1549, [](CDialogTemplate& t) {
//         t.SetCaption("Calibrage de l'imprimante");
//         auto* grid = new QGridLayout;
//         grid->addWidget(t.Static(IDC_STATIC, "&Largeur :"), 0, 0);
//         grid->addWidget(t.Edit(1001), 0, 1);
//         ...
//         t.SetLayout(grid);
//     });
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

// Builders use these directly.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <functional>

class CUpDownWidget;
class CWndWidget;

class CDialogTemplate {
public:
    using Builder = std::function<void(CDialogTemplate&)>;

    // Registers the builder of a template id; answers true (for static objects).
    static bool Register(UINT nIDTemplate, Builder builder);
    static bool Exists(UINT nIDTemplate);
    // Builds the template into an empty window (a QDialog, or the widget of
    // a property page); false when no builder has that id.
    static bool Build(UINT nIDTemplate, QWidget* window);
    // The caption a template sets (empty when unknown).
    static CString Caption(UINT nIDTemplate);

    explicit CDialogTemplate(QWidget* window);
    QWidget* Window() const { return m_window; }

    void SetCaption(LPCTSTR caption);
    // The dialog's own style: WS_VISIBLE shows a modeless dialog at creation.
    void SetStyle(DWORD style);
    void SetLayout(QLayout* layout);

    // Controls, made children of the window; the builder places them.
    QPushButton* Button(int id, LPCTSTR text, DWORD style = BS_PUSHBUTTON | WS_TABSTOP);
    QCheckBox* CheckBox(int id, LPCTSTR text, DWORD style = BS_AUTOCHECKBOX | WS_TABSTOP);
    // The first button of a group carries WS_GROUP (and usually WS_TABSTOP).
    QRadioButton* RadioButton(int id, LPCTSTR text, DWORD style = BS_AUTORADIOBUTTON);
    QGroupBox* GroupBox(int id, LPCTSTR text, DWORD style = BS_GROUPBOX);
    QLineEdit* Edit(int id, DWORD style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    // A multi-line edit: its text reads and writes line breaks as CR LF pairs.
    QPlainTextEdit* MultiLineEdit(int id, DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_TABSTOP);
    QLabel* Static(int id, LPCTSTR text, DWORD style = SS_LEFT);
    QComboBox* ComboBox(int id, DWORD style = CBS_DROPDOWNLIST | WS_TABSTOP);
    // LBS_MULTIPLESEL allows several selected lines; LBS_EXTENDEDSEL selects
    // ranges with Shift and toggles lines with Ctrl.
    QListWidget* ListBox(int id, DWORD style = LBS_NOTIFY | WS_BORDER | WS_TABSTOP);
    // The closing row, pushed to the right: the default "OK" button (with
    // any extra style, such as WS_GROUP) and, unless told otherwise, "Annuler".
    QHBoxLayout* OkCancelRow(DWORD okExtraStyle = 0, bool withCancel = true);
    CUpDownWidget* UpDown(int id, DWORD style = UDS_ARROWKEYS | UDS_ALIGNRIGHT);
    // A horizontal trackbar (CSliderCtrl).
    QSlider* Slider(int id, DWORD style = WS_TABSTOP);
    // A self-drawn window of a registered class ("WndRefPt", "WndHidePanel").
    CWndWidget* Custom(int id, LPCTSTR className, LPCTSTR text, DWORD style = WS_TABSTOP);
    // A tab control (CTabCtrl) without tabs; the dialog inserts them.
    QWidget* TabControl(int id, DWORD style = WS_TABSTOP);
    // A list control (CListCtrl) in its report view, without columns.
    QWidget* ListControl(int id, DWORD style = WS_BORDER | WS_TABSTOP);

    // Dialog units of the window's font: x in quarters of the average
    // character width, y in eighths of the character height.
    QSize DialogUnits(int cx, int cy) const;
    // Fixes a control's size in dialog units.
    void SetSizeDU(QWidget* control, int cx, int cy) const;

    // Completes a window built by hand: tab order and accelerators.
    void Finish();

private:
    void Adopt(QWidget* control, int id, const char* className, DWORD style);

    QWidget* m_window;
};

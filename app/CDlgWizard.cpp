/*
 * Offers four ways to start as large buttons and ends with the index of the chosen one in
 * m_nChoice. A click reaches OnChoose, which takes the index from the radio group; Enter reaches
 * OnOK, which takes it from the focus. A callback, if set, runs once the window has first been
 * painted.
 */
#include "app/CDlgWizard.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// The ids must stay consecutive and match the four texts below: the message range, the radio
// exchange and the focus test in OnOK count from the first one.
constexpr int IDC_FIRST_CHOICE = 2639, IDC_LAST_CHOICE = 2642;

const bool registeredWizard = CDialogTemplate::Register(IDD_WIZARD, [](CDialogTemplate& t) {
    t.SetCaption("Pavonel Brisko Direvizare 5");
    QGroupBox* group = t.GroupBox(IDC_STATIC, "");
    auto* buttons = new QVBoxLayout(group);
    const char* const texts[] = {"Créer un &nouveau document", "Démarrer à partir d'un papier &Pavonel",
                                 "Démarrer à partir d'un &modèle", "&Ouvrir un document existant"};
    for (int i = 0; i < 4; ++i) {
        // Only the first button opens a group, so all four form one and DDX_Radio numbers them 0
        // to 3.
        const DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        QRadioButton* choice = t.RadioButton(IDC_FIRST_CHOICE + i, Utf8(texts[i]), style);
        // Push-like: a large button that does not stay down.
        choice->setStyleSheet(QStringLiteral(
            "QRadioButton { spacing: 0px; padding: 14px 24px; font-size: 11pt; border: 1px solid palette(mid);"
            " border-radius: 4px; background: palette(button); }"
            "QRadioButton:hover, QRadioButton:focus { background: palette(light); border-color: palette(highlight); }"
            "QRadioButton::indicator { image: none; width: 0px; height: 0px; border: none; margin: 0px; }"));
        choice->setMinimumWidth(t.DialogUnits(200, 0).width());
        buttons->addWidget(choice);
    }
    auto* quit = new QHBoxLayout;
    quit->addStretch();
    // Enter never quits: it runs the focused choice (OnOK).
    QPushButton* quitButton = t.Button(IDCANCEL, "Quitter");
    quitButton->setAutoDefault(false);
    quit->addWidget(quitButton);
    auto* column = new QVBoxLayout;
    column->addWidget(group);
    column->addLayout(quit);
    t.SetLayout(column);
});

// Calls back once, in the event loop's next turn after the first paint.
class AfterFirstPaint : public QObject {
public:
    // The window becomes the parent, so this object is deleted with it and needs no other owner.
    AfterFirstPaint(QWidget* window, std::function<void()> callback)
        : QObject(window), m_callback(std::move(callback))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so later paints cannot start the callback again. The
            // timer is tied to this object and does not fire once it is gone.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_callback);
        }
        // The event is passed on, so the window still paints itself.
        return false;
    }

private:
    std::function<void()> m_callback;
};

} // namespace

BEGIN_MESSAGE_MAP(CDlgWizard, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST_CHOICE, IDC_LAST_CHOICE, OnChoose)
END_MESSAGE_MAP()

void CDlgWizard::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIRST_CHOICE, m_nChoice);
}

BOOL CDlgWizard::OnInitDialog()
{
    CDialog::OnInitDialog();
    // No main window is shown yet: the wizard stands on its own in the task bar.
    m_hWnd->setWindowFlag(Qt::Window, true);
    // Installed before the window's first paint, which is the event it waits for.
    if (m_afterFirstPaint)
        new AfterFirstPaint(m_hWnd, m_afterFirstPaint);
    return TRUE;
}

void CDlgWizard::OnOK()
{
    // Enter: the focused choice, else the first one.
    m_nChoice = 0;
    // The focus decides here, not the checked button: focus on 2641 gives choice 2, while focus on
    // the quit button or elsewhere leaves 0.
    if (CWnd* focus = GetFocus()) {
        const int id = focus->GetDlgCtrlID();
        if (id >= IDC_FIRST_CHOICE && id <= IDC_LAST_CHOICE)
            m_nChoice = id - IDC_FIRST_CHOICE;
    }
    EndDialog(IDOK);
}

void CDlgWizard::OnChoose(UINT)
{
    // The click has already checked its button, so the exchange turns 2640 into choice 1. The
    // dialog is ended directly because OnOK would work the choice out again from the focus.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

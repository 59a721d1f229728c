/*
 * Moves the engine's checking options between the SSCE session and a dialog of check boxes and
 * radio buttons. LoadOptions reads them into int fields and has to be called before the dialog is
 * shown; DoDataExchange carries the fields to and from the controls, and OnOK writes them back
 * through StoreOptions. Nothing is set in the engine until the dialog is validated.
 */
#include "view/dialogs/spelling/CDlgSpellingOptions.h"

#include "view/dialogs/spelling/SpellEngineError.h"
#include "platform/afx/Utf8Text.h"
#include "platform/text/SpellEngine.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

namespace {

constexpr int IDC_OPT_CAPITALS = 1800, IDC_OPT_DIGITS = 1801, IDC_OPT_DOUBLED = 1802, IDC_OPT_CONTRACTED = 1803,
              IDC_OPT_CONCATENATED = 1804, IDC_OPT_SPLIT = 1805, IDC_OPT_BASIS = 1806, IDC_OPT_TYPO = 1807,
              IDC_OPT_BOTH = 1792, IDC_OPT_HYPHENATED = 1808;

// The check boxes' options, in field order.
constexpr uint32_t kSpellOptionBits[] = {8, 4, 0x100, 0x800, 0x400, 0x1000};

const bool registeredSpellOptions = CDialogTemplate::Register(IDD_SPELL_OPTIONS, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Options de la vérification orthographique"));
    QGroupBox* ignore = t.GroupBox(IDC_STATIC, Utf8("Ignorer les mots..."));
    auto* ignoreColumn = new QVBoxLayout(ignore);
    ignoreColumn->addWidget(t.CheckBox(IDC_OPT_CAPITALS, "en &MAJUSCULES"));
    ignoreColumn->addWidget(t.CheckBox(IDC_OPT_DIGITS, "contenant des &chiffres"));
    QGroupBox* split = t.GroupBox(IDC_STATIC, Utf8("Décomposer les mots..."));
    auto* splitColumn = new QVBoxLayout(split);
    splitColumn->addWidget(t.CheckBox(IDC_OPT_CONTRACTED, Utf8("c&ontractés")));
    splitColumn->addWidget(t.CheckBox(IDC_OPT_HYPHENATED, "avec &trait d'union"));
    splitColumn->addWidget(t.CheckBox(IDC_OPT_CONCATENATED, Utf8("co&ncaténés")));
    QGroupBox* basis = t.GroupBox(IDC_STATIC, Utf8("Suggérer les mots sur base..."));
    auto* basisColumn = new QVBoxLayout(basis);
    // WS_GROUP starts the radio group here, and the same style on the first check box of the last
    // box ends it. The order of the three buttons gives the values 0, 1 and 2 of m_suggestBasis.
    basisColumn->addWidget(t.RadioButton(IDC_OPT_BASIS, "de la &prononciation", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    basisColumn->addWidget(t.RadioButton(IDC_OPT_TYPO, "de la &ressemblance typographique"));
    basisColumn->addWidget(t.RadioButton(IDC_OPT_BOTH, "des &deux"));
    QGroupBox* other = t.GroupBox(IDC_STATIC, "Autres options");
    auto* otherColumn = new QVBoxLayout(other);
    otherColumn->addWidget(t.CheckBox(IDC_OPT_DOUBLED, Utf8("Dét&ecter les doublons"), BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP));
    otherColumn->addWidget(t.CheckBox(IDC_OPT_SPLIT, Utf8("&Suggérer la division des mots")));
    auto* column = new QVBoxLayout;
    column->addWidget(ignore);
    column->addWidget(split);
    column->addWidget(basis);
    column->addWidget(other);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

CDlgSpellingOptions::CDlgSpellingOptions(CWnd* pParent) : CDialog(IDD_SPELL_OPTIONS, pParent) {}

void CDlgSpellingOptions::LoadOptions()
{
    // The order must match kSpellOptionBits, not the screen: index 2 pairs m_reportDoubled with
    // 0x100. StoreOptions repeats the same order.
    int* const fields[] = {&m_ignoreCapitals, &m_ignoreDigits, &m_reportDoubled,
                           &m_splitContracted, &m_splitHyphenated, &m_splitConcatenated};
    const int16_t sid = SSCE_GetSid();
    for (size_t i = 0; i < 6; ++i) {
        const int32_t r = SSCE_GetOption(sid, kSpellOptionBits[i]);
        // The first error ends the loading, and the fields not yet read keep their previous
        // values.
        if (r < 0)
            return ShowSpellEngineError(r);
        *fields[i] = r == 1;
    }
    const int32_t p = SSCE_GetOption(sid, 0x4000), t = SSCE_GetOption(sid, 0x8000);
    if (p < 0 || t < 0)
        return ShowSpellEngineError(p < 0 ? p : t);
    // Two engine options become one radio index: both on gives 2, only 0x4000 gives 0, only 0x8000
    // gives 1, and neither gives -1, which selects no button.
    m_suggestBasis = p == 1 && t == 1 ? 2 : p == 1 ? 0 : t == 1 ? 1 : -1;
    const int32_t s = SSCE_GetOption(sid, 0x2000);
    if (s < 0)
        return ShowSpellEngineError(s);
    m_suggestSplit = s == 1;
}

// Stops at the first option the engine refuses. Options set before that point stay changed, as
// nothing is rolled back.
bool CDlgSpellingOptions::StoreOptions()
{
    const int* const fields[] = {&m_ignoreCapitals, &m_ignoreDigits, &m_reportDoubled,
                                 &m_splitContracted, &m_splitHyphenated, &m_splitConcatenated};
    const int16_t sid = SSCE_GetSid();
    const auto set = [sid](uint32_t option, bool on) {
        const int32_t r = SSCE_SetOption(sid, option, on ? 1 : 0);
        if (r < 0)
            ShowSpellEngineError(r);
        return r >= 0;
    };
    for (size_t i = 0; i < 6; ++i)
        if (!set(kSpellOptionBits[i], *fields[i] != 0))
            return false;
    if (!set(0x2000, m_suggestSplit != 0))
        return false;
    // Reverses the mapping in LoadOptions: 2 turns both options on, and -1 turns both off.
    return set(0x4000, m_suggestBasis == 0 || m_suggestBasis == 2) &&
           set(0x8000, m_suggestBasis == 1 || m_suggestBasis == 2);
}

void CDlgSpellingOptions::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPT_CAPITALS, m_ignoreCapitals);
    DDX_Check(pDX, IDC_OPT_DIGITS, m_ignoreDigits);
    DDX_Check(pDX, IDC_OPT_DOUBLED, m_reportDoubled);
    DDX_Check(pDX, IDC_OPT_CONTRACTED, m_splitContracted);
    DDX_Check(pDX, IDC_OPT_HYPHENATED, m_splitHyphenated);
    DDX_Check(pDX, IDC_OPT_CONCATENATED, m_splitConcatenated);
    DDX_Radio(pDX, IDC_OPT_BASIS, m_suggestBasis);
    DDX_Check(pDX, IDC_OPT_SPLIT, m_suggestSplit);
}

void CDlgSpellingOptions::OnOK()
{
    // UpdateData must run first to bring the controls into the fields. If either step fails, the
    // dialog stays open.
    if (!UpdateData(TRUE) || !StoreOptions())
        return;
    EndDialog(IDOK);
}

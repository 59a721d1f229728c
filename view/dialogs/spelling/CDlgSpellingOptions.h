#pragma once
// CDlgSpellingOptions: "Options de la vérification orthographique" (dialog
// 609), the engine's checking options.
#include "platform/win/CDialog.h"

class CDlgSpellingOptions : public CDialog {
public:
    explicit CDlgSpellingOptions(CWnd* pParent = nullptr);

    // Fields from the engine; the first failure is reported.
    void LoadOptions();
    // Fields to the engine; false after a reported failure.
    bool StoreOptions();

    int m_ignoreCapitals = 0;
    int m_ignoreDigits = 0;
    int m_reportDoubled = 0;
    int m_splitContracted = 0;
    int m_splitHyphenated = 0;
    int m_splitConcatenated = 0;
    int m_suggestBasis = 0;   // 0 pronunciation, 1 typography, 2 both, -1 none
    int m_suggestSplit = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

/*
 * Maps the current input locale to a Windows language identifier through one fixed table.
 * GetKeyboardLanguageId takes a test's override first, then the input method's locale, then the
 * system's, and passes the locale to LanguageIdOfLocale.
 */
#include "platform/win/KeyboardLayout.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

WORD LanguageIdOfLocale(const QLocale& locale)
{
    const bool cyrillic = locale.script() == QLocale::CyrillicScript;
    switch (locale.language()) {
    case QLocale::Bulgarian: return 1026;
    case QLocale::Russian: return 1049;
    case QLocale::Ukrainian: return 1058;
    // The script picks the sublanguage, held above the low ten bits: 1068 is 44 + 1024 for Latin,
    // 2092 is 44 + 2048 for Cyrillic.
    case QLocale::Azerbaijani: return cyrillic ? 2092 : 1068;
    case QLocale::Uzbek: return cyrillic ? 2115 : 1091;
    case QLocale::Serbian: return cyrillic ? 3098 : 2074;
    case QLocale::Czech: return 1029;
    case QLocale::Polish: return 1045;
    case QLocale::Croatian: return 1050;
    case QLocale::Slovak: return 1051;
    case QLocale::Slovenian: return 1060;
    case QLocale::Greek: return 1032;
    case QLocale::Turkish: return 1055;
    case QLocale::Estonian: return 1061;
    case QLocale::Latvian: return 1062;
    case QLocale::Lithuanian: return 1063;
    // Only the territories tested here get their own identifier: French from Canada gives 1036
    // like French from France, and English from Australia gives 1033.
    case QLocale::French: return locale.territory() == QLocale::Belgium ? 2060 : 1036;
    case QLocale::English: return locale.territory() == QLocale::UnitedKingdom ? 2057 : 1033;
    case QLocale::German: return 1031;
    case QLocale::Italian: return 1040;
    case QLocale::Spanish: return 3082;
    case QLocale::Dutch: return 1043;
    case QLocale::Portuguese: return 2070;
    default: return 0;
    }
}

// 0 means no override, so a test cannot force the neutral identifier this way.
static WORD s_testLanguageId = 0;

void SetKeyboardLanguageIdForTest(WORD langId) { s_testLanguageId = langId; }

WORD GetKeyboardLanguageId()
{
    if (s_testLanguageId != 0)
        return s_testLanguageId;
    // Without a GUI application (or an input method) the system locale stands in.
    const QInputMethod* input = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? QGuiApplication::inputMethod()
                                    : nullptr;
    return LanguageIdOfLocale(input ? input->locale() : QLocale::system());
}

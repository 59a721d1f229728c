#include "drawing/KeyboardCharset.h"

BYTE CharsetFromLangId(int langId)
{
    switch (langId) {
    case 1026: // Bulgarian
    case 1049: // Russian
    case 1058: // Ukrainian
    case 2092: // Azeri (Cyrillic)
    case 2115: // Uzbek (Cyrillic)
    case 3098: // Serbian (Cyrillic)
        return 204;
    case 1029: // Czech
    case 1045: // Polish
    case 1050: // Croatian
    case 1051: // Slovak
    case 1060: // Slovenian
        return 238;
    case 1032: return 161; // Greek
    case 1055: return 162; // Turkish
    case 1061: // Estonian
    case 1062: // Latvian
    case 1063: // Lithuanian
        return 186;
    default: return 0;
    }
}

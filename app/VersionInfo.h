#pragma once
// The program's version information, as far as the settings need it: the
// language index of the version block (0 English, 1 French, 2 German,
// 3 Spanish, 4 Italian). The program is built in French.
class VersionInfo {
public:
    int m_languageIndex = 1;
};

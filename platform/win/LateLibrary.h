#pragma once
// A shared library opened when a command first needs it rather than when
// the program starts, so that the first window waits for none of the
// libraries only some commands use (scanning, downloads, data files,
// audio tags...). A library or function that cannot be found is told to the
// user once, in French, naming the library and what cannot be done; the
// command then fails as it does when its device or file is missing.
#include "platform/afx/AfxTypes.h"

#include <QString>
#include <mutex>

// A library's table of functions is listed once, each member named as its
// function:
//   #define PAVO_SANE_FUNCTIONS(F) F(sane_init) F(sane_exit) ...
//   struct SaneApi { PAVO_SANE_FUNCTIONS(PAVO_LATE_MEMBER) };
// and bound in Table's bind(lib, api) by
//   return PAVO_SANE_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
#define PAVO_LATE_MEMBER(name) decltype(&::name) name = nullptr;
#define PAVO_LATE_BIND_MEMBER(name) lib.Bind(api.name, #name)&&

// The feature strings of the platform's table (the message's first line).
constexpr UINT AFX_IDS_LATE_LIBRARY_MISSING = 62457; // "%1\nLa bibliothèque « %2 » ..."
constexpr UINT AFX_IDS_LATE_SCAN = 62458;            // "Numérisation impossible."
constexpr UINT AFX_IDS_LATE_NETWORK = 62459;         // "Transfert par le réseau impossible."
constexpr UINT AFX_IDS_LATE_DATA = 62460;            // "Lecture du fichier de données impossible."
constexpr UINT AFX_IDS_LATE_CD = 62461;              // "Lecture du CD impossible."
constexpr UINT AFX_IDS_LATE_SPELLING = 62462;        // "Vérification de l'orthographe impossible."
constexpr UINT AFX_IDS_LATE_AUDIO_TAGS = 62463;      // "Lecture des informations du morceau impossible."
constexpr UINT AFX_IDS_LATE_PICTURE = 62464;         // "Lecture ou écriture de l'image impossible."
constexpr UINT AFX_IDS_LATE_KEYRING = 62465;         // "Accès aux mots de passe enregistrés impossible."

class LateLibrary {
public:
    // file: a system library as the linker names it ("libsane.so.1"), or,
    // with module set, one of the program's own modules, found in the
    // folder pavonel/ beside the platform library. featureId: what cannot
    // be done without it.
    LateLibrary(const char* file, UINT featureId, bool module = false);
    ~LateLibrary() = default;
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // Opens the library once (later calls answer at once, from any thread)
    // and runs bind with it, which binds its table's functions; true when
    // all are there. Otherwise every call answers false, and the user is
    // told once, by the first call with tell set (a command the user gave,
    // not a probe that greys a menu item).
    template <class BindFunctions>
    bool Load(BindFunctions bind, bool tell = true)
    {
        std::call_once(m_once, [&] { m_ready = Settle(Open() && bind(*this)); });
        if (!m_ready && tell)
            std::call_once(m_told, [this] { Report(); });
        return m_ready;
    }

    // The library's table of functions, bound once by bind(library, table);
    // null when the library or one of them is missing.
    template <class Api, class BindTable>
    const Api* Table(BindTable bind, bool tell = true)
    {
        static Api table;
        return Load([&](LateLibrary& lib) { return bind(lib, table); }, tell) ? &table : nullptr;
    }

    template <class F>
    bool Bind(F*& function, const char* name)
    {
        function = reinterpret_cast<F*>(Find(name));
        return function != nullptr;
    }

    // Why the library could not be used, in French (empty when it could).
    QString Problem() const { return m_problem; }
    // The user's message when it could not be used (empty when it could).
    QString Message() const { return m_ready ? QString() : MissingMessage(m_featureId, m_path, m_problem); }
    // The file as opened: a path for a module.
    QString File() const { return m_path; }
    // The folder of the program's modules: pavonel/ beside the platform library.
    static QString ModuleFolder();
    // The message the user gets for a library that cannot be used.
    static QString MissingMessage(UINT featureId, const QString& file, const QString& problem);

private:
    bool Open();
    bool Settle(bool bound);
    void* Find(const char* name);
    void Report();

    QString m_path;
    UINT m_featureId;
    void* m_handle = nullptr;
    QString m_missing;
    QString m_problem;
    QString m_detail;
    std::once_flag m_once;
    std::once_flag m_told;
    bool m_ready = false;
};

#pragma once
// A small document-like archive shared by the archive tests, the gzip file
// tests and the archive fuzz target: two serialisable classes, a writer of a
// sample with every kind of record, and a reader that describes what it read.
// It defines the classes' records, so include it in one source per program.
//
// Sample objects belong to one pool rather than to each other, so that any
// object graph a damaged stream describes (cycles, an object in two lists)
// can be freed: FreeSampleObjects() deletes them all.
#include "platform/afx/CArchive.h"
#include "platform/afx/CList.h"
#include "platform/afx/CObject.h"

#include <charconv>
#include <set>
#include <stdexcept>
#include <string>

namespace pavo_test {

inline std::set<CObject*>& SamplePool()
{
    static std::set<CObject*> pool;
    return pool;
}

// Children of deleted nodes: an owning class would have freed them with
// their parent, so they count as freed when leaks are looked for.
inline std::set<const CObject*>& SampleReleased()
{
    static std::set<const CObject*> released;
    return released;
}

inline void FreeSampleObjects()
{
    while (!SamplePool().empty())
        delete *SamplePool().begin(); // the destructor leaves the pool
    SampleReleased().clear();
}

// Frees the pool when a sample write or read ends, even by an exception.
struct SamplePoolGuard {
    SamplePoolGuard() = default;
    SamplePoolGuard(const SamplePoolGuard&) = delete;
    SamplePoolGuard& operator=(const SamplePoolGuard&) = delete;
    ~SamplePoolGuard() { FreeSampleObjects(); }
};

} // namespace pavo_test

// A composite: versionable schema 3. Schema 1 files lack the children,
// schema 2 files the link.
class CSampleNode : public CObject {
    DECLARE_SERIAL(CSampleNode)
public:
    CSampleNode() { pavo_test::SamplePool().insert(this); }
    ~CSampleNode() override
    {
        pavo_test::SamplePool().erase(this);
        for (POSITION pos = m_children.GetHeadPosition(); pos;)
            pavo_test::SampleReleased().insert(m_children.GetNext(pos));
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name << m_value << m_scale;
            m_children.Serialize(ar);
            ar << m_pLink;
            return;
        }
        m_schemaRead = ar.GetObjectSchema();
        ar >> m_name >> m_value >> m_scale;
        if (m_schemaRead >= 2)
            m_children.Serialize(ar);
        if (m_schemaRead >= 3)
            ar >> m_pLink;
    }

    CString m_name;
    LONG m_value = 0;
    double m_scale = 0;
    CObList m_children;
    CObject* m_pLink = nullptr; // not owned: usually an object stored elsewhere
    UINT m_schemaRead = 0;
};

// A leaf of fixed schema 1.
class CSampleLeaf : public CObject {
    DECLARE_SERIAL(CSampleLeaf)
public:
    CSampleLeaf() { pavo_test::SamplePool().insert(this); }
    ~CSampleLeaf() override { pavo_test::SamplePool().erase(this); }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_w << m_f << m_text;
            ar.Write(m_block, sizeof m_block);
        } else {
            ar >> m_w >> m_f >> m_text;
            if (ar.Read(m_block, sizeof m_block) != sizeof m_block)
                AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    }

    WORD m_w = 0;
    float m_f = 0;
    CString m_text;
    BYTE m_block[6] = {};
};

IMPLEMENT_SERIAL(CSampleNode, CObject, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CSampleLeaf, CObject, 1)

namespace pavo_test {

// Writes a header, a page count and two pages holding leaves and nodes; a
// leaf of page 1 is linked from page 2 and appears again in page 2's list.
inline void WriteSampleArchive(CArchive& ar)
{
    SamplePoolGuard guard;
    auto leaf = [](WORD w, const char* text) {
        auto* l = new CSampleLeaf;
        l->m_w = w;
        l->m_f = 0.5f * w;
        l->m_text = text;
        for (BYTE i = 0; i < sizeof l->m_block; ++i)
            l->m_block[i] = BYTE(w + i);
        return l;
    };
    auto node = [](const char* name, LONG value) {
        auto* n = new CSampleNode;
        n->m_name = name;
        n->m_value = value;
        n->m_scale = value / 8.0;
        return n;
    };
    CSampleNode* page1 = node("Page 1", 1);
    CSampleLeaf* shared = leaf(7, "partag\xE9");
    page1->m_children.AddTail(shared);
    page1->m_children.AddTail(leaf(300, std::string(300, 'x').c_str()));
    CSampleNode* group = node("Groupe", -42);
    group->m_children.AddTail(leaf(9, ""));
    group->m_children.AddTail(static_cast<CObject*>(nullptr));
    page1->m_children.AddTail(group);
    CSampleNode* page2 = node("Page 2", 2);
    page2->m_pLink = shared;
    page2->m_children.AddTail(shared);

    CObList pages;
    pages.AddTail(page1);
    pages.AddTail(page2);
    ar << CString("Pavonel Brisko Direvizare") << CString("Version 5.11");
    ar << DWORD(pages.GetCount());
    pages.Serialize(ar);
}

// Shortest form, independent of the locale.
inline std::string Number(double value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

inline void Describe(std::string& out, const CObject* pOb, int depth)
{
    if (out.size() > 100000) // a damaged stream can share objects without end
        return;
    out.append(size_t(depth) * 2, ' ');
    if (!pOb) {
        out += "null\n";
    } else if (pOb->IsKindOf(RUNTIME_CLASS(CSampleLeaf))) {
        auto* l = static_cast<const CSampleLeaf*>(pOb);
        out += "leaf " + std::to_string(l->m_w) + " " + Number(l->m_f) + " "
            + l->m_text.str() + " " + std::to_string(l->m_block[5]) + "\n";
    } else {
        auto* n = static_cast<const CSampleNode*>(pOb);
        out += "node " + n->m_name.str() + " " + std::to_string(n->m_value) + " "
            + Number(n->m_scale) + (n->m_pLink ? " linked\n" : "\n");
        for (POSITION pos = n->m_children.GetHeadPosition(); pos && depth < 8;)
            Describe(out, n->m_children.GetNext(pos), depth + 1);
    }
}

inline void MarkReachable(std::set<const CObject*>& seen, const CObject* pOb)
{
    if (!pOb || !seen.insert(pOb).second || !SamplePool().count(const_cast<CObject*>(pOb)))
        return;
    if (pOb->IsKindOf(RUNTIME_CLASS(CSampleNode))) {
        auto* n = static_cast<const CSampleNode*>(pOb);
        for (POSITION pos = n->m_children.GetHeadPosition(); pos;)
            MarkReachable(seen, n->m_children.GetNext(pos));
        MarkReachable(seen, n->m_pLink);
    }
}

// Every object the archive made must have reached its reader (the pages, a
// node's children or link) or have been freed with a parent whose reading
// failed; anything else is a leak of the archive's.
inline void CheckNoOrphans(const CObList& pages)
{
    std::set<const CObject*> seen;
    for (POSITION pos = pages.GetHeadPosition(); pos;)
        MarkReachable(seen, pages.GetNext(pos));
    for (const CObject* released : std::set<const CObject*>(SampleReleased()))
        MarkReachable(seen, released);
    for (CObject* pOb : SamplePool()) {
        if (!seen.count(pOb))
            throw std::logic_error("an object read from the archive was lost");
    }
}

// Reads what WriteSampleArchive wrote and describes it; throws as the
// archive does on damaged input.
inline std::string ReadSampleArchive(CArchive& ar)
{
    SamplePoolGuard guard;
    CString app, version;
    DWORD count = 0;
    CObList pages;
    try {
        ar >> app >> version >> count;
        pages.Serialize(ar);
    } catch (...) {
        CheckNoOrphans(pages);
        throw;
    }
    CheckNoOrphans(pages);
    std::string out = app.str() + "|" + version.str() + "|" + std::to_string(count) + "\n";
    for (POSITION pos = pages.GetHeadPosition(); pos;)
        Describe(out, pages.GetNext(pos), 0);
    return out;
}

} // namespace pavo_test

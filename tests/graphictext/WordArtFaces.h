#pragma once
// Word art in each style's own face: the program told which faces are
// installed (the substitution table then names the stand-ins), and the
// textures of styles 20 and 21 found in the source tree's content folder.
#include "document/CAppState.h"
#include "document/ContentKinds.h"
#include "graphictext/wordart/CTag.h"
#include "platform/gdi/FontMapper.h"
#include "tests/common/TestUtil.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/text/TestAppState.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <set>

namespace wordart_test {

class OwnFacesState : public text_test::TestState {
public:
    OwnFacesState() : TestState(AppState())
    {
        for (const FontMapper::Family& f : FontMapper::Instance().Families())
            m_faces.insert(CString(f.name.c_str()));
    }
    BOOL HasFont(LPCTSTR face, int) const override { return m_faces.count(CString(face)) != 0; }
    int ResolveResourcePath(CString& path, LPCTSTR sub, LPCTSTR name, int kind, int) override
    {
        const QString file = TextureFolder() + '/' + QString::fromLatin1(name);
        path = kind == kResIllustrations && CString(sub) == "TAGS" && QFile::exists(file) ? CString::FromQString(file)
                                                                                           : CString();
        return path.IsEmpty() ? 0 : 1;
    }
    static QString TextureFolder()
    {
        return QDir::cleanPath(QString::fromUtf8(pavo_test::kTestDataDir) + "/../../../resources/ILLUS/TAGS");
    }

private:
    std::set<CString> m_faces;
};

// The state above for the life of the object.
class OwnFaces {
public:
    OwnFaces() : m_previous(&AppState()) { SetAppState(&m_state); }
    ~OwnFaces() { SetAppState(m_previous); }
    OwnFaces(const OwnFaces&) = delete;
    OwnFaces& operator=(const OwnFaces&) = delete;

private:
    OwnFacesState m_state;
    CAppState* m_previous;
};

// Style `style` with its own defaults (its face among them) over `text` at
// `size` points; edit changes the record first.
inline std::unique_ptr<CTag> MakeStyleInOwnFace(int style, const char* text, double size,
                                                const std::function<void(STagStyle&)>& edit)
{
    std::unique_ptr<CTag> tag(CTag::CreateFromStyle(style));
    STagStyle r;
    CTag::GetStyleDefaults(style, r);
    if (edit)
        edit(r);
    auto block = graphictext_test::MakeBlock(text, 1, size);
    tag->SetParams(block.get(), r);
    return tag;
}

} // namespace wordart_test

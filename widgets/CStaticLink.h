#pragma once
// A static text of a dialog turned into a link: underlined, blue until it has
// been opened and purple afterwards, with the pointing-hand cursor; a click
// opens its target. Only web (http, https) and mail (mailto) targets open;
// a text without a scheme is a web address. Anything else beeps.
#include "widgets/PavoUIO.h"
#include "platform/win/CStatic.h"

class PAVOUIO_EXPORT CHyperlink {
public:
    CHyperlink(LPCTSTR link = nullptr) : m_link(link ? link : "") {}
    virtual ~CHyperlink() = default;
    CHyperlink& operator=(LPCTSTR link)
    {
        m_link = link ? link : "";
        return *this;
    }
    operator LPCTSTR() const { return m_link; }
    BOOL IsEmpty() const { return m_link.IsEmpty(); }

    // The shell's answer: 0 for an empty link, above 32 when the target was
    // opened, 32 or less when it was refused or could not be opened.
    virtual INT_PTR Navigate();

    CString m_link;
};

class PAVOUIO_EXPORT CStaticLink : public CStatic {
    DECLARE_DYNAMIC(CStaticLink)
public:
    static constexpr COLORREF kUnvisited = RGB(0, 0, 255);
    static constexpr COLORREF kVisited = RGB(128, 0, 128);

    explicit CStaticLink(LPCTSTR link = nullptr, BOOL bDeleteOnDestroy = FALSE);

    CHyperlink m_link;
    COLORREF m_color = kUnvisited;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

private:
    // Text statics (left, centred, right) show the link's colour underlined;
    // icon and picture statics keep their own look.
    bool IsTextStatic() const;
    void ApplyLook();

    BOOL m_bDeleteOnDestroy;

    DECLARE_MESSAGE_MAP()
};

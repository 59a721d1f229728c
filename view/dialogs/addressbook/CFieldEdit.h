#pragma once
// CFieldEdit: a composition edit of the address-book import, in which a
// "{field}" token behaves as one character: "{" and "}" cannot be typed or
// pasted, nothing is typed, cut or pasted with an end of the selection
// inside a token, Backspace after a token and Delete before one remove it
// whole.
#include <QObject>

class QLineEdit;

class CFieldEdit : public QObject {
public:
    // Applies the rules to edit for its life.
    static CFieldEdit* Attach(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CFieldEdit(QLineEdit* edit);
    QLineEdit* m_edit;
};

/*
 * Checks AfxMessageBox in its two modes. While a CMessageBoxScript lives, calls are recorded and
 * answered from its queue, or with the default button once the queue is empty; without one, a real
 * box runs and the pressed button gives the answer. Scripts nest, and the newest one answers.
 */
#include "platform/win/AfxMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(AfxMessageBox, ScriptRecordsTextsAndAnswersInOrder)
{
    CMessageBoxScript script{IDRETRY, IDCANCEL};
    CString text;
    AfxFormatString1(text, 61826, "/tmp/\xE9t\xE9.qvs"); // "%1 est introuvable."
    EXPECT_EQ(AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONQUESTION), IDRETRY);
    EXPECT_EQ(AfxMessageBox(61728, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("vide"), IDOK); // queue empty: the default button
    ASSERT_EQ(script.Count(), 3);
    EXPECT_EQ(script.Boxes()[0].text, CString("/tmp/\xE9t\xE9.qvs est introuvable."));
    EXPECT_EQ(script.Boxes()[0].type, MB_RETRYCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(script.Boxes()[1].text, CString("Format de fichier inattendu."));
    EXPECT_EQ(script.Boxes()[1].answer, IDCANCEL);
    // Two answers were queued and three boxes opened: the last took nothing from the queue.
    EXPECT_EQ(script.Pending(), 0);
}

TEST(AfxMessageBox, DefaultButtonOfEachType)
{
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_RETRYCANCEL | MB_ICONQUESTION, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first
    };
    // No answer is queued, so each box falls back on the default button its type names.
    CMessageBoxScript script;
    for (const auto& c : cases)
        EXPECT_EQ(AfxMessageBox("?", c.type), c.answer) << std::hex << c.type;
}

TEST(AfxMessageBox, NewestScriptAnswersAndActionsRunBeforeReturning)
{
    CMessageBoxScript outer{IDNO};
    int inserted = 0;
    {
        CMessageBoxScript inner;
        // The action stands for what a user does while the box is up, so its effect is there when
        // the call returns.
        inner.Queue(IDRETRY, [&] { inserted = 1; });
        EXPECT_EQ(AfxMessageBox("ins\xE9rez", MB_RETRYCANCEL), IDRETRY);
        EXPECT_EQ(inserted, 1);
        EXPECT_EQ(inner.Count(), 1);
    }
    // The inner script is gone, and the outer one still holds the answer it was given.
    EXPECT_EQ(AfxMessageBox("encore ?", MB_YESNO), IDNO);
    EXPECT_EQ(outer.Count(), 1);
    EXPECT_EQ(CMessageBoxScript::Active(), &outer);
}

// Without a script a real box opens: French buttons, and the one pressed
// gives its id.
TEST(AfxMessageBox, RealBoxAnswersWithThePressedButton)
{
    QStringList labels;
    // Queued before the call because AfxMessageBox blocks; the timer fires inside the box's own
    // event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Réessayer ?"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        for (QAbstractButton* b : box->buttons())
            labels << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("&Réessayer"))
                b->click();
    });
    // The e is written \x65 because a plain e after \xE9 would be read as another hexadecimal
    // digit.
    EXPECT_EQ(AfxMessageBox("R\xE9\x65ssayer ?", MB_RETRYCANCEL | MB_ICONQUESTION), IDRETRY);
    // The order of the buttons depends on the platform's style.
    labels.sort();
    EXPECT_EQ(labels, QStringList({QStringLiteral("&Réessayer"), QStringLiteral("Annuler")}));
}

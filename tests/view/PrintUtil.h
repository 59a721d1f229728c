#pragma once
// What the print tests share: a step run once a modal window of a type is on
// top, and a PDF's page count read with pdfinfo.
#include "tests/common/ModalSteps.h"
#include "tests/common/RunTool.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace print_test {

template <class T>
void WhenOnTop(std::function<void(T*)> step, int epoch = pavo_test::ModalStepEpoch())
{
    QTimer::singleShot(0, [step, epoch] {
        if (epoch != pavo_test::ModalStepEpoch())
            return; // its test has ended
        if (auto* top = qobject_cast<T*>(QApplication::activeModalWidget()))
            step(top);
        else
            WhenOnTop<T>(step, epoch);
    });
}

inline int PageCount(const QString& pdf)
{
    const QString info = pavo_test::RunTool("pdfinfo", {pdf});
    const int at = info.indexOf("Pages:");
    return at < 0 ? 0 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

} // namespace print_test

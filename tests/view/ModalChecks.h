#pragma once
// The state of the modal dialog's buttons, as the user sees them.
#include "tests/app/AppDialogUtil.h"

#include <QAbstractButton>

namespace view_test {

// Whether the check box or radio button with that id is checked.
inline bool Checked(int id) { return qobject_cast<QAbstractButton*>(pavo_test::ModalControl(id))->isChecked(); }

} // namespace view_test

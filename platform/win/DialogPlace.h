#pragma once
// Where a dialog opens: centred over its owner's window. The toolkit reads
// the owner's place from the window system, which for a while after the
// owner is shown can still report it at the screen's corner (a box then
// opened at a dialog's corner, a dialog away from its owner); the owner's
// own rectangle, which the program set, is right.

class QWidget;

// From now on, each time `dialog` is placed by the toolkit as it is shown,
// the place is corrected by how far the owner's reported origin is from its
// rectangle. A place the caller gave is kept.
void CentreOverOwnerWhenShown(QWidget* dialog);

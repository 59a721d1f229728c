#pragma once
// Objects a reading leaves out (an entry without an object, an object of no
// size, as older files may hold): counted on the reading thread so that the
// reader of a whole document can say that it is not all there.
int& ObjectsLeftOutWhileReading();

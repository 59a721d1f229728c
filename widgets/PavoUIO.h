#pragma once
// The controls library's exported interface: classes marked PAVOUIO_EXPORT
// are visible to its clients; everything else in the library stays hidden.
#define PAVOUIO_EXPORT __attribute__((visibility("default")))

#pragma once
// The test that a waiting modal-dialog step belongs to: steps that wait for a
// dialog (pavo_test::WhenModal, print_test::WhenOnTop) are dropped once their
// test has ended, so that a step whose dialog never came cannot act on the
// dialog of a later test. The shared test main moves the epoch on at each
// test's start.
namespace pavo_test {

inline int& ModalStepEpoch()
{
    static int epoch = 0;
    return epoch;
}

} // namespace pavo_test

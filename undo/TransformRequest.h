#pragma once
// A transformation of the selection, as the handle drags, the transformation
// dialogs and the tasks that scale objects ask for it, and what
// CTransformObjectTask takes: a first operation (kind of COperation with its
// values and centre), an optional second one about the same centre, then a
// translation; with copies, transformed copies are made and may take
// colours from the first towards the last.
struct TransformRequest {
    double value1 = 0.0; // angle (kinds 1-3) or x factor (6)
    int centreX = 0;     // selection frame, document units
    int centreY = 0;
    int copies = 0;      // 0 transforms the selection itself
    int kind = 0;        // 1 rotation, 2/3 slants, 6 scaling, 7 reflection, 9 axis scaling
    double value2 = 0.0; // y factor (6), and the second operation's value
    int secondKind = 0;
    double value3 = 0.0;
    int firstColor[3] = {0, 0, 0}; // a negative red: no gradient
    int lastColor[3] = {0, 0, 0};
    int offset[2] = {0, 0};        // the step between copies
    int colorFlag = 0; // 0 colours kept, 2 fill and line colours, other: the fill colour only
};

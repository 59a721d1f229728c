#pragma once
// The application's editing mode: which tool the mouse works with and which
// bar shows. Its values are those the program always stored (tasks record
// them), hence the explicit numbers:
//   Selection        0  select, move and transform objects
//   Text             1  text typed into the selected object
//   Drawing          2  the drawing tools (lines, curves, shapes)
//   FreeDeformation  3  free deformation of the selection
//   Reshape          4  editing the nodes of a figure
//   Zoom             5  the zoom tool
//   Crop             7  cropping a picture
//   TextBlock        9  new text frames
//   GraphicText     17  new graphic text
enum class EditMode : int {
    Selection = 0,
    Text = 1,
    Drawing = 2,
    FreeDeformation = 3,
    Reshape = 4,
    Zoom = 5,
    Crop = 7,
    TextBlock = 9,
    GraphicText = 17,
};

// The stored number of a mode, for the edges that keep or pass an int.
constexpr int ToInt(EditMode mode) { return static_cast<int>(mode); }
constexpr EditMode ToEditMode(int value) { return static_cast<EditMode>(value); }
// The two modes in which typing makes text.
constexpr bool IsTextMode(EditMode mode)
{
    return mode == EditMode::TextBlock || mode == EditMode::GraphicText;
}
// The modes in which a text is edited (1, 9 and 17: the low three bits 1).
constexpr bool IsTextEditingMode(EditMode mode) { return mode == EditMode::Text || IsTextMode(mode); }

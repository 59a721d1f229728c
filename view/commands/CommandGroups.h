#pragma once
// The view's command groups, made with the view in the order the view offers them commands.
class CTavixView;

void MakeCommandGroups(CTavixView& view);

#pragma once
// The setting codes of the style commands: which fields of a style record a
// change covers (CChangeSettingsTask's groups).
enum SettingCode : int {
    kCodeDash = 5,
    kCodeLineWidth = 6,
    kCodeOutline = 7, // line colour, dash style and width
    kCodeFill = 8,
    kCodeSecond = 9,
    kCodeLine = 10,
    kCodeFillAndLine = 11,
    kCodeChars = 12,     // text colour: text tasks, no field of the record
    kCodeHighlight = 13, // likewise
    kCodeFillStyle = 14,
    kCodeShadow = 15,
};

#pragma once

struct TemplateFontText;

// One line of a label or a damage number at a design-screen position: formatted (at most 63
// bytes of the system code page), measured with the template's font and drawn in the colour of
// the template's text element. A template start-up could not make draws nothing.
void DrawNameText(const TemplateFontText& font, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The template of that name among start-up's font templates, or null.
const TemplateFontText* FindTemplateFont(const char* name);

// The most a label point lies off the screen, in pixels either way: still off any screen, with
// room for a label's offsets inside an int.
constexpr int kLabelPixelLimit = 1 << 20;
// A projected label coordinate in whole pixels. A point far off the screen is held at
// kLabelPixelLimit, and one that is no number at all (a label point at the camera's eye) lies
// off the screen at -kLabelPixelLimit.
int LabelPixel(float value);

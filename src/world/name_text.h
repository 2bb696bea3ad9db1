#pragma once

struct TemplateFontText;

// One line of a label or a damage number at a design-screen position: formatted (at most 63
// bytes of the system code page), measured with the template's font and drawn in the colour of
// the template's text element. A template start-up could not make draws nothing.
void DrawNameText(const TemplateFontText& font, int x, int y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The template of that name among start-up's font templates, or null.
const TemplateFontText* FindTemplateFont(const char* name);

/*
 * Reads one font file through the XML parser and counts the fonts that loaded their glyph data.
 * The constructor registers the single "font" element with its three attributes. Parse resets the
 * count and loads the file, and OnTag then binds each element's font to its shader and data.
 */
#include "render/font_loader.h"

#include "core/log.h"
#include "render/font.h"
#include "render/render.h"
#include "render/shader.h"

YFontLoader::YFontLoader() {
    XMLTag t;
    AddTag(MakeTag(t, "font", "name", "", "shader", "", "data", "", nullptr));
}

void YFontLoader::Parse(const char* file) {
    fileName_ = file ? file : "";
    // Reset so that a reused loader counts only this file.
    loaded_ = 0;
    LogPrintf(g_Log, "Parse fonts from file, %s", fileName_.c_str());
    Load(fileName_.c_str());
}

void YFontLoader::OnTag(int id) {
    if (id != TAG_FONT) return;
    const std::vector<XMLAttribute>& a = tags[TAG_FONT].attributes;
    // Attributes are read by position, in the order the constructor registered them: name, shader,
    // data.
    YFont* font = FindFont(a[0].value);
    font->shader = FindShader(a[1].value);
    if (font->LoadData(a[2].value.c_str())) ++loaded_;
}

bool YFontLoader::OnError(const char* message) {
    LogPrintf(g_Log, "Font parser error, %s, file: %s, line: %d", message ? message : "", fileName_.c_str(), GetLine());
    return true;
}

int ParseFontFile(const char* file) {
    if (!g_Render) {
        LogLine("Font parser error, render must be created.");
        return 0;
    }
    YFontLoader loader;
    loader.Parse(file);
    return loader.Loaded();
}

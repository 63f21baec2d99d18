// Fonts: face names go through fontconfig (with the Japanese language in the pattern, so that a
// face such as "ＭＳ 明朝" lands on an installed Mincho face), SDL_ttf draws the glyphs. SDL_ttf is
// not safe to use from several threads at once, so every call into it holds the text lock.

#include "platform/gdi/Fonts.h"

#include "platform/kernel/Utf8.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex &textLock() {
    static std::mutex lock;
    return lock;
}

// Fontconfig answers are cached by face name and style; they never change while the process runs.
std::map<std::string, std::string> &resolvedFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

bool ensureTtf() {
    if (TTF_WasInit() > 0) {
        return true;
    }
    return TTF_Init() == 0;
}

} // namespace

namespace {

// The file for a face, with the text lock held.
std::string resolveLocked(const std::wstring &faceName, bool bold, bool italic) {
    std::string face = toUtf8(faceName.c_str(), static_cast<int>(faceName.size()));
    std::string key = face + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto found = resolvedFiles().find(key);
    if (found != resolvedFiles().end()) {
        return found->second;
    }

    std::string file;
    if (FcInit()) {
        FcPattern *pattern = FcPatternCreate();
        if (!face.empty()) {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(face.c_str()));
        }
        FcLangSet *langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8 *>("ja"));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8 *path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
                file = reinterpret_cast<const char *>(path);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    resolvedFiles()[key] = file;
    return file;
}

// Looks the face up and opens it at the size the description asks for, with the text lock held.
// Null when no face can be opened.
TTF_Font *openFace(const LOGFONTW &spec, std::string &file, int &size) {
    std::wstring face(spec.lfFaceName, wcsnlen(spec.lfFaceName, LF_FACESIZE));
    bool bold = spec.lfWeight >= 600;
    bool italic = spec.lfItalic != 0;
    file = resolveLocked(face, bold, italic);
    if (file.empty() || !ensureTtf()) {
        return nullptr;
    }
    size = spec.lfHeight < 0 ? -spec.lfHeight : (spec.lfHeight > 0 ? spec.lfHeight : 12);
    TTF_Font *ttf = TTF_OpenFont(file.c_str(), size);
    if (!ttf) {
        return nullptr;
    }
    if (spec.lfHeight > 0) {
        // A positive height is the whole cell: scale the em size so that the cell fits it.
        int cell = TTF_FontHeight(ttf);
        if (cell > 0 && cell != spec.lfHeight) {
            size = std::max(1, (spec.lfHeight * size + cell / 2) / cell);
            TTF_SetFontSize(ttf, size);
        }
    }
    int style = TTF_STYLE_NORMAL;
    if (bold) {
        style |= TTF_STYLE_BOLD;
    }
    if (italic) {
        style |= TTF_STYLE_ITALIC;
    }
    if (spec.lfUnderline) {
        style |= TTF_STYLE_UNDERLINE;
    }
    if (spec.lfStrikeOut) {
        style |= TTF_STYLE_STRIKETHROUGH;
    }
    TTF_SetFontStyle(ttf, style);
    TTF_SetFontHinting(ttf, TTF_HINTING_NORMAL);
    return ttf;
}

// The font's face, opened on first use, with the text lock held. A window that paints no text
// (and a program without a screen) thus never loads the font configuration.
TTF_Font *faceOf(GdiFont *font) {
    if (!font) {
        return nullptr;
    }
    if (!font->faceTried) {
        font->faceTried = true;
        font->ttf = openFace(font->spec, font->file, font->pixelSize);
    }
    return font->ttf;
}

} // namespace

std::string resolveFontFile(const std::wstring &faceName, bool bold, bool italic) {
    std::lock_guard<std::mutex> guard(textLock());
    return resolveLocked(faceName, bold, italic);
}

GdiFont *openFont(const LOGFONTW &spec) {
    auto *font = new GdiFont;
    font->spec = spec;
    return font;
}

void closeFont(GdiFont *font) {
    if (!font) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(textLock());
        if (font->ttf) {
            TTF_CloseFont(font->ttf);
        }
    }
    delete font;
}

void fontMetrics(GdiFont *font, int &ascent, int &descent) {
    std::lock_guard<std::mutex> guard(textLock());
    TTF_Font *face = faceOf(font);
    ascent = face ? TTF_FontAscent(face) : 0;
    descent = face ? -TTF_FontDescent(face) : 0;
}

SIZE measureText(GdiFont *font, const wchar_t *text, int count) {
    SIZE size = {0, 0};
    std::string utf8 = toUtf8(text, count);
    std::lock_guard<std::mutex> guard(textLock());
    TTF_Font *face = faceOf(font);
    if (!face) {
        return size;
    }
    size.cy = TTF_FontHeight(face);
    if (!utf8.empty()) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(face, utf8.c_str(), &w, &h) == 0) {
            size.cx = w;
        }
    }
    return size;
}

void drawText(DeviceContext &dc, int x, int y, const wchar_t *text, int count, COLORREF colour) {
    if (!dc.surface || !dc.font || count <= 0) {
        return;
    }
    if (dc.bkMode == OPAQUE) {
        SIZE size = measureText(dc.font, text, count);
        fillSurfaceRect(dc, RECT{x, y, x + size.cx, y + size.cy}, dc.bkColour);
    }
    std::string utf8 = toUtf8(text, count);
    SDL_Surface *glyphs = nullptr;
    {
        std::lock_guard<std::mutex> guard(textLock());
        SDL_Color fg = {GetRValue(colour), GetGValue(colour), GetBValue(colour), 255};
        TTF_Font *face = faceOf(dc.font);
        glyphs = face ? TTF_RenderUTF8_Blended(face, utf8.c_str(), fg) : nullptr;
    }
    if (!glyphs) {
        return;
    }
    SDL_Rect clip = {dc.clip.left, dc.clip.top, dc.clip.right - dc.clip.left,
                     dc.clip.bottom - dc.clip.top};
    if (clip.w > 0 && clip.h > 0) {
        SDL_SetClipRect(dc.surface, &clip);
        SDL_Rect to = {x, y, glyphs->w, glyphs->h};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, dc.surface, &to);
        SDL_SetClipRect(dc.surface, nullptr);
    }
    SDL_FreeSurface(glyphs);
}

} // namespace platform

/*
 * Gives the drawings their shared cairo steps: blending colours, building rounded paths, setting
 * gradients and placing outlined text. The path and source helpers paint nothing; they change the
 * caller's context, and the caller then fills or strokes. Text is measured by textExtents, which
 * also selects the font and size that later text calls use. Font ties the life of the FreeType
 * library to the cairo face made from it.
 */
#include "Paint.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>

namespace art {

// t = 0 gives `a` and t = 1 gives `b`; t is not clamped.
Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour lighter(Colour c, double t) {
    return mix(c, {1, 1, 1}, t);
}

Colour darker(Colour c, double t) {
    return mix(c, {0, 0, 0}, t);
}

Colour greyed(Colour c) {
    const double y = c.r * 0.3 + c.g * 0.59 + c.b * 0.11;
    return mix({y, y, y}, {0.55, 0.55, 0.55}, 0.4);
}

Colour colourOfWord(const std::string& word, Colour fallback) {
    struct Named {
        const char* word;
        Colour colour;
    };
    static const Named named[] = {
        {"hong", {0.80, 0.16, 0.13}}, {"lv", {0.22, 0.62, 0.20}},  {"huang", {0.93, 0.70, 0.12}},
        {"lan", {0.18, 0.42, 0.82}},  {"zi", {0.58, 0.30, 0.72}},  {"cheng", {0.93, 0.50, 0.15}},
        {"bai", {0.88, 0.88, 0.86}},  {"hei", {0.22, 0.22, 0.26}}, {"jin", {0.90, 0.72, 0.28}},
        {"hui", {0.55, 0.55, 0.57}},
    };
    for (const Named& n : named) {
        if (word == n.word) {
            return n.colour;
        }
    }
    return fallback;
}

Colour qualityColour(int quality) {
    static const Colour byQuality[] = {{1, 1, 1},
                                       {0, 1, 0},
                                       {0x55 / 255.0, 0xA3 / 255.0, 1},
                                       {0xD5 / 255.0, 0x70 / 255.0, 0xDF / 255.0},
                                       {1, 0xAA / 255.0, 0x4D / 255.0}};
    // A quality outside 1 to 5 gives white, the same as quality 1.
    return quality >= 1 && quality <= 5 ? byQuality[quality - 1] : Colour{1, 1, 1};
}

void setColour(cairo_t* cr, Colour c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap, so it is capped
    // there.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Starts a separate outline, so no line runs in from an earlier point and two rectangles can
    // share one path, as drawFrame needs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double top, double bottom, Colour upper, Colour lower,
                      double alpha) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(gradient, 0, upper.r, upper.g, upper.b, alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, lower.r, lower.g, lower.b, alpha);
    cairo_set_source(cr, gradient);
    // The context holds its own reference to the pattern, so ours is released here.
    cairo_pattern_destroy(gradient);
}

namespace {

// Cairo tells user data apart by the key's address, not its content.
const cairo_user_data_key_t kFreeTypeKey = {};

// Cairo may hold a face in its caches after the last drawing: FreeType closes with it.
void closeFreeType(void* library) {
    FT_Done_FreeType(static_cast<FT_Library>(library));
}

}  // namespace

Font::Font(const std::string& path) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        // No cairo face exists yet to close the library, so it is closed here. face_ stays null
        // and opened() reports false.
        FT_Done_FreeType(library);
        return;
    }
    face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
    // FT_Done_FreeType also frees the faces of its library, so this one callback releases both.
    cairo_font_face_set_user_data(face_, &kFreeTypeKey, library, closeFreeType);
}

Font::~Font() {
    if (face_) {
        cairo_font_face_destroy(face_);
    }
}

// Leaves the font and size set on `cr`; the cairo_text_path calls that follow depend on it.
cairo_text_extents_t textExtents(cairo_t* cr, const Font& font, const std::string& text,
                                 double size) {
    cairo_set_font_face(cr, font.face());
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents;
}

// Treats ink as growing in step with size: 100 wide at size 40 in a width of 80 gives 32. Text
// without ink, such as a blank, keeps `wanted`.
double fittingSize(cairo_t* cr, const Font& font, const std::string& text, double width,
                   double height, double wanted) {
    const cairo_text_extents_t at = textExtents(cr, font, text, wanted);
    double scale = 1;
    if (at.width > 0) {
        scale = std::min(scale, width / at.width);
    }
    if (at.height > 0) {
        scale = std::min(scale, height / at.height);
    }
    return wanted * scale;
}

void outlinedText(cairo_t* cr, const Font& font, const std::string& text, double x, double y,
                  double size, Colour fill, Colour edge, double outline) {
    if (!font.opened() || text.empty()) {
        return;
    }
    const cairo_text_extents_t extents = textExtents(cr, font, text, size);
    cairo_save(cr);
    // The bearings lead from the pen position to the ink's corner, so subtracting them centres the
    // ink itself.
    cairo_move_to(cr, x - extents.x_bearing - extents.width / 2,
                  y - extents.y_bearing - extents.height / 2);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A stroke straddles the path, so twice the width leaves `outline` outside once the fill
        // covers the inner half.
        cairo_set_line_width(cr, outline * 2);
        setColour(cr, edge);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawName(cairo_t* cr, const Font& font, const std::string& name, int width, int height) {
    // A ninth of the shorter side, held between 7 and 14: 90 pixels give 10, 256 give 14.
    const double size = std::clamp(std::min(width, height) / 9.0, 7.0, 14.0);
    const double fitted = fittingSize(cr, font, name, width - 4, height, size);
    const cairo_text_extents_t extents = textExtents(cr, font, name, fitted);
    const double margin = std::max(1.0, fitted / 5);
    outlinedText(cr, font, name, margin + extents.width / 2, height - margin - extents.height / 2,
                 fitted, {1, 1, 0.92}, {0.1, 0.08, 0.06}, std::max(1.0, fitted / 7));
}

}  // namespace art

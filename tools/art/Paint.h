#pragma once

#include <cairo.h>

#include <string>

namespace art {

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);
Colour darker(Colour c, double t);
Colour greyed(Colour c);
// hong red, lv green, huang yellow, lan blue, zi purple, cheng orange, bai white, hei black,
// jin gold, hui grey; `fallback` for an empty or unknown word.
Colour colourOfWord(const std::string& word, Colour fallback);
// The colours screens tint quality texts with (white, green, blue, purple, orange).
Colour qualityColour(int quality);

void setColour(cairo_t* cr, Colour c, double alpha = 1);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Sets a top-to-bottom gradient as the source.
void verticalGradient(cairo_t* cr, double top, double bottom, Colour upper, Colour lower,
                      double alpha = 1);

// The game font, opened once per drawing thread (FreeType faces are not shared across threads).
class Font {
  public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool opened() const { return face_ != nullptr; }
    cairo_font_face_t* face() const { return face_; }

  private:
    cairo_font_face_t* face_ = nullptr;
};

// Ink bounds of `text` at `size` pixels.
cairo_text_extents_t textExtents(cairo_t* cr, const Font& font, const std::string& text,
                                 double size);
// The largest size up to `wanted` at which `text` fits in width x height.
double fittingSize(cairo_t* cr, const Font& font, const std::string& text, double width,
                   double height, double wanted);
// Draws `text` with its ink centred on (x, y), filled over an outline `outline` pixels wide.
void outlinedText(cairo_t* cr, const Font& font, const std::string& text, double x, double y,
                  double size, Colour fill, Colour edge, double outline);
// The picture's name, small in its bottom-left corner, so a screenshot tells what is where.
void drawName(cairo_t* cr, const Font& font, const std::string& name, int width, int height);

}  // namespace art

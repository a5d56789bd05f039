// One drawing per kind. Shapes are laid out in fractions of the picture (or of a unit box fitted
// into it), so every size the manifest gives draws the same thing.
#include "Pictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>

namespace art {

namespace {

// Tones shared by several drawings. kInk is the usual dark outline, and kGold is also the default
// tone where a kind has no colour of its own.
const Colour kInk = {0.10, 0.07, 0.05};
const Colour kGold = {0.95, 0.78, 0.30};
const Colour kSteel = {0.78, 0.80, 0.84};
const Colour kWood = {0.45, 0.28, 0.14};
const Colour kSkin = {0.94, 0.78, 0.60};

// What a drawing gets to work with. It holds references, not copies, so it is valid only while
// drawPicture runs. The size is kept as double so that fractions of it do not truncate.
struct Canvas {
    cairo_t* cr;
    const Font& font;
    const Entry& entry;
    double w;
    double h;

    // The line's colour: its colour= setting, else a colour word of its name, else `fallback`.
    Colour colour(Colour fallback) const {
        // The name is asked only to supply the default, so colour= wins. A picture called
        // "anniu_hong" without colour= comes out red, and a name without a colour word gives an
        // empty word, for which colourOfWord returns `fallback`.
        const std::string word = entry.setting("colour", colourWordOf(entry.name()));
        return colourOfWord(word, fallback);
    }
    // The line's quality= setting, else the digits ending its name when they are 1 to 5.
    int quality(int fallback) const {
        const std::string name = entry.name();
        // Only the last character is examined, so a name ending in "3" gives 3 and one ending in
        // "12" gives 2. The '0' stands in for an empty name and leads to `fallback`.
        const char last = name.empty() ? '0' : name.back();
        const int fromName = last >= '1' && last <= '5' ? last - '0' : fallback;
        // `fallback` is passed through unchecked, which lets drawChest use 0 to mean that no
        // quality was given.
        return entry.number("quality", fromName);
    }
    std::string state() const { return entry.setting("state", "normal"); }
    // The shorter side. Rims, radii and square boxes are measured from it so they stay in
    // proportion in long, thin pictures.
    double small() const { return std::min(w, h); }
};

// Fills the current path with `fill` and outlines it with `edge`.
void fillAndEdge(cairo_t* cr, Colour fill, Colour edge, double line) {
    // The fill has to keep the path, or the stroke below would have nothing to draw; the stroke
    // then clears it. `line` is in the current units, so inside a unit box it is a fraction such
    // as 0.016, not pixels.
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// Strokes whatever path is pending along with its own segment, so call it with no path open. It
// leaves round line caps set on the context, and the caps reach half a width beyond both end
// points.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Colour c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, c);
    cairo_stroke(cr);
}

// Adds an outline to the path and paints nothing. The circle is drawn under a stretched transform
// that is undone before the caller strokes, so the pen keeps an even width all round.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Sets the source and leaves the filling to the caller. Past radius `r` the outer colour simply
// continues, so a small radius does not leave a hole in a larger shape.
void radialFill(cairo_t* cr, double x, double y, double r, Colour inner, Colour outer,
                double alphaInner = 1, double alphaOuter = 1) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, alphaInner);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, alphaOuter);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the pattern.
    cairo_pattern_destroy(p);
}

// Adds a closed outline to the current path; the caller paints it. Two calls in a row make two
// outlines that one fill covers, as the arrow feathers in drawProjectile do.
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
        first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// Maps a unit box (0..1 both ways, y down) onto the picture: the largest square that fits,
// centred across and standing on the bottom. `mirror` turns it to face left.
void unitBox(const Canvas& c, bool mirror) {
    // A 200x100 picture gives side 100 moved 50 to the right, and a 100x200 one gives side 100
    // moved 100 down. The transform stays changed, so the caller wraps this in save and restore.
    const double side = c.small();
    cairo_translate(c.cr, (c.w - side) / 2, c.h - side);
    cairo_scale(c.cr, side, side);
    // Moves the origin to the right edge and flips x, so a point at x lands at 1 - x and the
    // figure stays inside the same box.
    if (mirror) {
        cairo_translate(c.cr, 1, 0);
        cairo_scale(c.cr, -1, 1);
    }
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first is at
// -90 degrees, which is straight up because y grows downwards.
void star(cairo_t* cr, double x, double y, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        i == 0 ? cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a))
               : cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A glyph (or short word) centred at (x, y), as large as fits `box`.
void emblemText(const Canvas& c, const std::string& text, double x, double y, double box,
                Colour fill) {
    // Lets callers pass the text setting straight in without testing whether it was given.
    if (text.empty()) {
        return;
    }
    // `box` is both the space and the wanted size, so the font size does not exceed the box even
    // when the glyph has little ink.
    const double size = fittingSize(c.cr, c.font, text, box, box, box);
    outlinedText(c.cr, c.font, text, x, y, size, fill, kInk, std::max(1.0, size / 14));
}

// --- Plain shapes and screens ---------------------------------------------------------------

Colour hashedColour(const std::string& name) {
    // The hash picks one of 360 hues, and the cosines are a third of a turn (2.094 radians) apart.
    // Channels stay between 0.25 and 0.85, so the result is neither black nor glaring: hue 0 gives
    // about 0.85, 0.40, 0.40.
    const double hue = (hashOf(name) % 360) / 360.0 * 2 * M_PI;
    return {0.55 + 0.3 * std::cos(hue), 0.55 + 0.3 * std::cos(hue - 2.094),
            0.55 + 0.3 * std::cos(hue + 2.094)};
}

void drawPlain(const Canvas& c) {
    // Hashes the whole path rather than the name, so files of the same name in different folders
    // usually get different colours.
    const Colour fill = c.colour(hashedColour(c.entry.path));
    // One thirty-second of the shorter side, so 64 pixels give a rim of 2. The shapes are inset by
    // half of it because the stroke straddles the path and would otherwise be cut at the picture's
    // edge.
    const double rim = std::max(1.0, c.small() / 32);
    if (c.entry.setting("shape") == "ellipse") {
        ellipse(c.cr, c.w / 2, c.h / 2, c.w / 2 - rim / 2, c.h / 2 - rim / 2);
    } else {
        cairo_rectangle(c.cr, rim / 2, rim / 2, c.w - rim, c.h - rim);
    }
    fillAndEdge(c.cr, fill, darker(fill, 0.5), rim);
}

void drawBackdrop(const Canvas& c) {
    const Colour base = c.colour({0.20, 0.24, 0.33});
    // The gradient becomes the source and the paint call covers the whole surface with it, so no
    // path is needed.
    verticalGradient(c.cr, 0, c.h, lighter(base, 0.12), darker(base, 0.35));
    cairo_paint(c.cr);
    // Faint diagonal grain and a soft vignette: something to rest the eye on, nothing to read.
    cairo_set_line_width(c.cr, 1);
    setColour(c.cr, {1, 1, 1}, 0.035);
    // Each line climbs from the bottom edge to a point one picture height further right at the
    // top. Starting at -h makes the lines cover the upper left corner too. The spacing is a fixed
    // 26 pixels, not a share of the size.
    for (double x = -c.h; x < c.w; x += 26) {
        cairo_move_to(c.cr, x, c.h);
        cairo_line_to(c.cr, x + c.h, 0);
    }
    // One stroke for the whole set of lines, collected in a single path.
    cairo_stroke(c.cr);
    // Half the diagonal is the distance from the centre to a corner, so the darkening starts from
    // nothing in the middle and reaches 0.35 black exactly in the corners.
    radialFill(c.cr, c.w / 2, c.h / 2, std::hypot(c.w, c.h) / 2, base, {0, 0, 0}, 0, 0.35);
    cairo_paint(c.cr);
}

// One battlefield's palette, from the sky down to the ground. The rows in drawBattlefield fill it
// by position, so changing the order of the fields would silently swap colours.
struct Chapter {
    Colour skyTop, skyBottom, farHills, nearHills, laneA, laneB, foreground;
};

// A ridge line from `baseline` up to `height` above it, as a path closed along the bottom.
void hillPath(const Canvas& c, double baseline, double height, double waves, double phase) {
    // Begins at the bottom left corner so that the ridge encloses everything beneath it and can be
    // filled as one area.
    cairo_move_to(c.cr, 0, c.h);
    for (double x = 0; x <= c.w; x += c.w / 64) {
        // `waves` counts the full swings across the picture, and `phase` shifts them so that
        // chapters do not share one skyline.
        const double t = x / c.w * waves * 2 * M_PI + phase;
        // The two sines together swing by at most 0.45 around 0.55, so the ridge stays between 10%
        // and 100% of `height` above the baseline. The 2.7 ratio keeps the bumps from repeating
        // evenly.
        const double y = baseline - height * (0.55 + 0.3 * std::sin(t) + 0.15 * std::sin(2.7 * t));
        cairo_line_to(c.cr, x, y);
    }
    cairo_line_to(c.cr, c.w, c.h);
    cairo_close_path(c.cr);
}

// Paints from back to front: sky, far hills, near hills, river or wall, ground, lanes. Each layer
// covers the lower edge of what is behind it, so the order of the blocks matters.
void drawBattlefield(const Canvas& c) {
    static const Chapter chapters[] = {
        // 北境: a pale winter sky over snowy ridges.
        {{0.62, 0.74, 0.86},
         {0.88, 0.92, 0.95},
         {0.78, 0.82, 0.88},
         {0.55, 0.60, 0.62},
         {0.60, 0.62, 0.55},
         {0.54, 0.57, 0.50},
         {0.40, 0.42, 0.38}},
        // 河谷: a green valley.
        {{0.40, 0.62, 0.90},
         {0.78, 0.88, 0.95},
         {0.45, 0.62, 0.50},
         {0.30, 0.50, 0.28},
         {0.48, 0.62, 0.32},
         {0.42, 0.56, 0.28},
         {0.30, 0.40, 0.20}},
        // 关隘: dry peaks and a dusty road.
        {{0.70, 0.66, 0.56},
         {0.92, 0.84, 0.68},
         {0.62, 0.52, 0.44},
         {0.48, 0.38, 0.30},
         {0.70, 0.58, 0.42},
         {0.64, 0.52, 0.37},
         {0.45, 0.35, 0.25}},
        // 江岸: an evening sky over the river.
        {{0.36, 0.40, 0.62},
         {0.95, 0.70, 0.50},
         {0.42, 0.40, 0.55},
         {0.25, 0.42, 0.55},
         {0.78, 0.70, 0.50},
         {0.72, 0.64, 0.45},
         {0.50, 0.44, 0.30}},
        // 王城: a red dusk behind the city walls.
        {{0.42, 0.18, 0.20},
         {0.90, 0.50, 0.32},
         {0.35, 0.22, 0.25},
         {0.28, 0.22, 0.22},
         {0.58, 0.55, 0.52},
         {0.52, 0.49, 0.47},
         {0.35, 0.32, 0.30}},
    };
    // chapter= is required and checked to be 1 to 5, so the index runs from 0 to 4. Widening that
    // range in the kind table needs a further row here.
    const int number = c.entry.number("chapter", 1);
    const Chapter& ch = chapters[number - 1];
    // The battle's lanes: four bands from a base above the bottom, as the battle lays them out.
    const double base = c.h * 130 / 720;
    const double lane = c.h * 95 / 720;
    // In a 720 pixel high picture the base is 130 and a lane 95, so the ground starts at 720 - 130
    // - 380 - 36 = 174. The last term is a strip of ground behind the farthest lane.
    const double groundTop = c.h - base - 4 * lane - c.h * 0.05;

    // The gradient ends at the ground line. The paint covers the full height, and the ground is
    // laid over the lower part later.
    verticalGradient(c.cr, 0, groundTop, ch.skyTop, ch.skyBottom);
    cairo_paint(c.cr);
    // The far ridge rises up to 60% of the sky, the near one up to 30%, so the far hills show
    // above the near ones. The chapter number feeds the phase.
    hillPath(c, groundTop, groundTop * 0.6, 2.5, number * 1.3);
    setColour(c.cr, ch.farHills);
    if (number == 1) {  // snow on the far ridges
        // Keeps the ridge path after filling it, then uses it as a clip so that the white
        // rectangle lands only on the hills and not on the sky. The restore removes the clip
        // again.
        cairo_fill_preserve(c.cr);
        cairo_save(c.cr);
        cairo_clip(c.cr);
        cairo_rectangle(c.cr, 0, 0, c.w, groundTop * 0.62);
        setColour(c.cr, {0.96, 0.97, 1.0});
        cairo_fill(c.cr);
        cairo_restore(c.cr);
    } else {
        cairo_fill(c.cr);
    }
    hillPath(c, groundTop, groundTop * 0.3, 4, number * 2.1);
    setColour(c.cr, ch.nearHills);
    cairo_fill(c.cr);
    if (number == 4) {  // the river behind the field
        // The river is taller than the gap above the ground line by one hundredth of the height.
        // The ground covers that overlap, so no seam shows between them.
        cairo_rectangle(c.cr, 0, groundTop - c.h * 0.04, c.w, c.h * 0.05);
        setColour(c.cr, {0.35, 0.55, 0.75});
        cairo_fill(c.cr);
    }
    if (number == 5) {  // city wall with towers
        const double wallTop = groundTop - c.h * 0.12;
        // Wall, battlements and towers are gathered into one path and filled once in one colour.
        // The extra pixel makes the wall reach under the ground.
        cairo_rectangle(c.cr, 0, wallTop, c.w, groundTop - wallTop + 1);
        // Forty battlements, each half as wide as its step, which leaves gaps of the same width
        // between them.
        for (double x = 0; x < c.w; x += c.w / 40) {
            cairo_rectangle(c.cr, x, wallTop - c.h * 0.02, c.w / 80, c.h * 0.02);
        }
        // Towers stand at 15%, 50% and 85% of the width.
        for (double x = c.w * 0.15; x < c.w; x += c.w * 0.35) {
            cairo_rectangle(c.cr, x, wallTop - c.h * 0.08, c.w * 0.06, c.h * 0.08);
        }
        setColour(c.cr, {0.30, 0.24, 0.24});
        cairo_fill(c.cr);
    }
    // Covers everything below the ground line, including the hills, which were closed along the
    // bottom of the picture.
    cairo_rectangle(c.cr, 0, groundTop, c.w, c.h - groundTop);
    setColour(c.cr, ch.foreground);
    cairo_fill(c.cr);
    for (int k = 0; k < 4; ++k) {
        // Lane 0 is the lowest. In a 720 pixel high picture its top is at 720 - 130 - 95 = 495,
        // and lane 3 starts at 210.
        const double top = c.h - base - (k + 1) * lane;
        cairo_rectangle(c.cr, 0, top, c.w, lane);
        setColour(c.cr, k % 2 == 0 ? ch.laneA : ch.laneB);
        cairo_fill(c.cr);
        // Wheel ruts along the middle of the lane, where the units walk.
        cairo_set_dash(c.cr, std::array<double, 2>{c.w / 60, c.w / 90}.data(), 2, 0);
        line(c.cr, 0, top + lane / 2, c.w, top + lane / 2, std::max(1.0, lane / 40),
             darker(k % 2 == 0 ? ch.laneA : ch.laneB, 0.12));
        // Clears the dash pattern, which would otherwise carry over to the lane borders below.
        cairo_set_dash(c.cr, nullptr, 0, 0);
    }
    // Runs to 4 inclusive because four lanes have five borders.
    for (int k = 0; k <= 4; ++k) {
        const double y = c.h - base - k * lane;
        line(c.cr, 0, y, c.w, y, std::max(1.0, lane / 30), darker(ch.laneA, 0.3));
    }
}

void drawBoard(const Canvas& c) {
    const Colour wood = c.colour({0.36, 0.22, 0.14});
    // The shares are clamped so that tiny boards still show a rim and huge ones do not get a
    // clumsy one: 200 pixels give a rim of 6 and a radius of 12.
    const double rim = std::clamp(c.small() * 0.03, 2.0, 10.0);
    const double radius = std::clamp(c.small() * 0.06, 4.0, 28.0);
    roundedRect(c.cr, rim / 2, rim / 2, c.w - rim, c.h - rim, radius);
    verticalGradient(c.cr, 0, c.h, lighter(wood, 0.08), darker(wood, 0.35));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, rim);
    setColour(c.cr, kGold);
    cairo_stroke(c.cr);
    // Two and a half rims in from the edge, which leaves a band of wood between the gold rim and
    // the inner panel.
    const double inset = rim * 2.5;
    roundedRect(c.cr, inset, inset, c.w - 2 * inset, c.h - 2 * inset, radius * 0.6);
    // A translucent dark tone, so the wood's gradient still shows through the panel.
    setColour(c.cr, darker(wood, 0.45), 0.35);
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, std::max(1.0, rim / 3));
    setColour(c.cr, darker(kGold, 0.3), 0.8);
    cairo_stroke(c.cr);
    for (const auto& [x, y] :
         {std::pair{inset, inset}, std::pair{c.w - inset, inset}, std::pair{inset, c.h - inset},
          std::pair{c.w - inset, c.h - inset}}) {
        cairo_save(c.cr);
        cairo_translate(c.cr, x, y);
        cairo_rotate(c.cr, M_PI / 4);
        cairo_rectangle(c.cr, -rim, -rim, 2 * rim, 2 * rim);
        // Restoring brings back the transform but leaves the path alone, so the diamond stays
        // turned by 45 degrees when it is filled below.
        cairo_restore(c.cr);
        setColour(c.cr, kGold);
        cairo_fill(c.cr);
    }
}

void drawFrame(const Canvas& c) {
    // Only an explicit colour= overrides the quality tone. A colour word in the file name does not
    // count for this kind.
    const Colour tone =
        c.entry.settings.count("colour") ? c.colour(kGold) : qualityColour(c.quality(1));
    const double t = std::max(3.0, c.small() * 0.08);
    const double r = c.small() * 0.1;
    // A translucent backing inside the frame. Its edge lies under the middle of the border, so the
    // ring drawn next hides it.
    roundedRect(c.cr, t * 1.5, t * 1.5, c.w - 3 * t, c.h - 3 * t, r * 0.6);
    setColour(c.cr, kInk, 0.35);
    cairo_fill(c.cr);
    // Under the even-odd rule the second rectangle cuts a hole in the first, so one fill paints
    // just the border and leaves the inside as it was.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(c.cr, 1, 1, c.w - 2, c.h - 2, r);
    roundedRect(c.cr, t + 1, t + 1, c.w - 2 * t - 2, c.h - 2 * t - 2, r * 0.6);
    verticalGradient(c.cr, 0, c.h, lighter(tone, 0.45), darker(tone, 0.35));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, 1.2);
    setColour(c.cr, darker(tone, 0.6));
    cairo_stroke(c.cr);
    // Back to cairo's default rule before the corner studs are filled.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
    for (const auto& [x, y] : {std::pair{t, t}, std::pair{c.w - t, t}, std::pair{t, c.h - t},
                               std::pair{c.w - t, c.h - t}}) {
        cairo_arc(c.cr, x, y, t * 0.45, 0, 2 * M_PI);
        fillAndEdge(c.cr, lighter(tone, 0.6), darker(tone, 0.5), 1);
    }
}

// --- Controls -------------------------------------------------------------------------------

void drawButton(const Canvas& c) {
    // The base tone, from which the bevel, face and text edge are all derived. Changing it for the
    // state first keeps those three in step.
    Colour face = c.colour({0.55, 0.55, 0.57});
    const std::string state = c.state();
    double drop = 0;
    if (state == "pressed") {
        face = darker(face, 0.25);
        // A pressed face sinks by 3% of the height, at least one pixel, and the text moves down
        // with it.
        drop = std::max(1.0, c.h * 0.03);
    } else if (state == "disabled") {
        face = greyed(face);
    }
    const double rim = std::clamp(c.small() * 0.05, 1.5, 5.0);
    // The radius follows the height, so wide and narrow buttons of one height get the same
    // corners.
    const double r = c.h * 0.28;
    // Bevel: a darker base the face sits on, lower edge thicker.
    roundedRect(c.cr, rim / 2, rim / 2, c.w - rim, c.h - rim, r);
    setColour(c.cr, darker(face, 0.55));
    cairo_fill(c.cr);
    // In a large button with a rim of 5, the base shows 11 pixels below a raised face but about 5
    // below a pressed one, which makes it look pushed in.
    const double bevel = state == "pressed" ? rim : rim * 2.2;
    roundedRect(c.cr, rim, rim + drop, c.w - 2 * rim, c.h - rim - bevel - drop / 2, r * 0.9);
    // A pressed face is lit the other way round, dark at the top, so it reads as hollow.
    if (state == "pressed") {
        verticalGradient(c.cr, 0, c.h, darker(face, 0.1), lighter(face, 0.15));
    } else {
        verticalGradient(c.cr, 0, c.h, lighter(face, 0.35), darker(face, 0.15));
    }
    cairo_fill(c.cr);
    if (state != "pressed") {  // gloss on the upper half
        roundedRect(c.cr, rim * 2.5, rim * 1.8, c.w - 5 * rim, c.h * 0.36, r * 0.7);
        verticalGradient(c.cr, rim, c.h * 0.4, {1, 1, 1}, {1, 1, 1}, 0.28);
        cairo_fill(c.cr);
    }
    const std::string text = c.entry.setting("text");
    if (!text.empty()) {
        // Starts from half the height and shrinks a long text until it fits 70% of the width.
        const double size = fittingSize(c.cr, c.font, text, c.w * 0.7, c.h * 0.5, c.h * 0.5);
        const Colour fill = state == "disabled" ? Colour{0.85, 0.85, 0.85} : Colour{1, 0.98, 0.9};
        // Centres on the face, not on the picture. With height 100, rim 5 and bevel 11 the face
        // runs from 5 to 89, and this gives 44.5 + 2.5 = 47, its middle.
        outlinedText(c.cr, c.font, text, c.w / 2, (c.h - bevel) / 2 + drop + rim / 2, size, fill,
                     darker(face, 0.65), std::max(1.0, size / 12));
    }
}

void drawBar(const Canvas& c) {
    // Half the height as radius turns both ends into half circles. A bar narrower than its height
    // is still handled, as roundedRect caps the radius.
    const double r = c.h / 2;
    if (c.entry.setting("part") == "track") {
        // The half pixel inset puts the one pixel outline squarely on the pixel grid, which keeps
        // its straight sides sharp.
        roundedRect(c.cr, 0.5, 0.5, c.w - 1, c.h - 1, r);
        verticalGradient(c.cr, 0, c.h, {0.08, 0.06, 0.05}, {0.22, 0.18, 0.14}, 0.92);
        cairo_fill_preserve(c.cr);
        cairo_set_line_width(c.cr, 1);
        setColour(c.cr, darker(kGold, 0.2));
        cairo_stroke(c.cr);
        return;
    }
    // part= is required and has two values, so this is the fill. Unlike the track it has no
    // outline and reaches the picture's edges.
    const Colour fill = c.colour({0.30, 0.78, 0.25});
    roundedRect(c.cr, 0, 0, c.w, c.h, r);
    verticalGradient(c.cr, 0, c.h, lighter(fill, 0.3), darker(fill, 0.3));
    cairo_fill(c.cr);
    // A pale streak along the upper part, inset at both ends so that it stays within the round
    // caps.
    roundedRect(c.cr, r * 0.6, c.h * 0.12, c.w - r * 1.2, c.h * 0.3, c.h * 0.15);
    setColour(c.cr, {1, 1, 1}, 0.35);
    cairo_fill(c.cr);
}

void drawCheckbox(const Canvas& c) {
    const bool disabled = c.state() == "disabled";
    // Box and tick are separate pictures. The tick is drawn with nothing behind it, so it can be
    // laid over a box.
    if (c.entry.setting("part") == "tick") {
        const Colour green = disabled ? Colour{0.5, 0.5, 0.5} : Colour{0.20, 0.72, 0.22};
        cairo_move_to(c.cr, c.w * 0.18, c.h * 0.52);
        cairo_line_to(c.cr, c.w * 0.42, c.h * 0.76);
        cairo_line_to(c.cr, c.w * 0.84, c.h * 0.24);
        cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(c.cr, c.small() * 0.2);
        setColour(c.cr, kInk);
        // The same path is stroked twice, first in ink at 20% and then in colour at 12%, which
        // leaves a dark edge of 4% on both sides.
        cairo_stroke_preserve(c.cr);
        cairo_set_line_width(c.cr, c.small() * 0.12);
        setColour(c.cr, green);
        cairo_stroke(c.cr);
        return;
    }
    Colour paper = {0.95, 0.90, 0.78};
    Colour edge = {0.45, 0.30, 0.15};
    // Pressed changes only the edge colour, while disabled greys the paper and the edge. A tick
    // has no look of its own for pressed.
    if (c.state() == "pressed") {
        edge = {0.95, 0.65, 0.1};
    } else if (disabled) {
        paper = greyed(paper);
        edge = greyed(edge);
    }
    const double rim = std::max(2.0, c.small() * 0.08);
    roundedRect(c.cr, rim / 2, rim / 2, c.w - rim, c.h - rim, c.small() * 0.15);
    verticalGradient(c.cr, 0, c.h, paper, darker(paper, 0.15));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, rim);
    setColour(c.cr, edge);
    cairo_stroke(c.cr);
}

void drawKnob(const Canvas& c) {
    Colour tone = c.colour(kGold);
    if (c.state() == "pressed") {
        tone = darker(tone, 0.2);
    } else if (c.state() == "disabled") {
        tone = greyed(tone);
    }
    // One pixel short of the edge, which leaves some room for the outer half of the outline.
    const double r = c.small() / 2 - 1;
    cairo_arc(c.cr, c.w / 2, c.h / 2, r, 0, 2 * M_PI);
    // The light's centre sits up and to the left, as on a ball lit from there. The larger radius
    // lets the shading run on almost to the far side before it reaches the darkest tone.
    radialFill(c.cr, c.w / 2 - r * 0.3, c.h / 2 - r * 0.3, r * 1.4, lighter(tone, 0.6),
               darker(tone, 0.35));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.12));
    setColour(c.cr, darker(tone, 0.6));
    cairo_stroke(c.cr);
}

void drawArrow(const Canvas& c) {
    const Colour tone = c.colour(kGold);
    const std::string dir = c.entry.setting("dir");
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2, c.h / 2);
    // Angles turn clockwise on screen because y grows downwards, so a quarter turn points down.
    // dir= is required and checked, so the last case is "up".
    const double angle = dir == "right"  ? 0
                         : dir == "down" ? M_PI / 2
                         : dir == "left" ? M_PI
                                         : -M_PI / 2;
    cairo_rotate(c.cr, angle);
    // Drawn pointing right in a box of the picture's size along that direction.
    const bool across = dir == "up" || dir == "down";
    // Length is measured along the arrow and span across it. For "up" in a 40x100 picture that
    // gives 45 and 18. The factor 0.9 leaves a margin for the outline.
    const double len = (across ? c.h : c.w) / 2 * 0.9;
    const double span = (across ? c.w : c.h) / 2 * 0.9;
    // A thick chevron: the tip and the notch lie on the centre line, and the notch is cut back to
    // 20% behind the centre.
    polygon(c.cr, {{len, 0},
                   {-len * 0.2, -span},
                   {-len, -span},
                   {-len * 0.2 + len * 0.0, 0},
                   {-len, span},
                   {-len * 0.2, span}});
    // Undone before the gradient is set, so the light falls from the top of the picture whichever
    // way the arrow points. The path keeps its turned shape.
    cairo_restore(c.cr);
    verticalGradient(c.cr, 0, c.h, lighter(tone, 0.3), darker(tone, 0.3));
    cairo_fill_preserve(c.cr);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(c.cr, std::max(1.0, c.small() * 0.05));
    setColour(c.cr, kInk);
    cairo_stroke(c.cr);
}

// --- Soldiers -------------------------------------------------------------------------------

struct Team {
    Colour cloth, edge;
};

// A foot soldier's body facing right in the unit box; the hand holding the weapon is returned.
void footSoldier(cairo_t* cr, const Team& team, double scale) {
    // drawSoldier adds the weapon and the arm afterwards at fixed points in the same box, so
    // moving the body here means moving those as well.
    const double lw = 0.018 * scale;
    cairo_save(cr);
    // Scales around the point between the feet, so a smaller figure still stands on the same
    // ground line.
    cairo_translate(cr, 0.5, 0.97);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -0.5, -0.97);
    // legs mid-stride
    line(cr, 0.48, 0.62, 0.38, 0.95, 0.085, team.edge);
    line(cr, 0.50, 0.62, 0.62, 0.95, 0.085, team.edge);
    // The same legs again, narrower, over the dark strokes before: 0.055 on 0.085 leaves an
    // outline of 0.015 on both sides.
    line(cr, 0.48, 0.62, 0.38, 0.95, 0.055, darker(team.cloth, 0.3));
    line(cr, 0.50, 0.62, 0.62, 0.95, 0.055, darker(team.cloth, 0.3));
    // torso with armour skirt
    polygon(cr, {{0.40, 0.38}, {0.58, 0.38}, {0.62, 0.68}, {0.36, 0.68}});
    fillAndEdge(cr, team.cloth, team.edge, lw);
    line(cr, 0.40, 0.52, 0.60, 0.52, 0.02, lighter(team.cloth, 0.4));
    // head and helmet
    cairo_arc(cr, 0.50, 0.28, 0.075, 0, 2 * M_PI);
    fillAndEdge(cr, kSkin, team.edge, lw);
    // From pi to two pi is the upper half of the circle, as y grows downwards. Closing the path
    // adds the straight lower rim of the helmet.
    cairo_arc(cr, 0.50, 0.27, 0.085, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillAndEdge(cr, darker(team.cloth, 0.35), team.edge, lw);
    line(cr, 0.50, 0.19, 0.50, 0.13, 0.025, {0.85, 0.15, 0.12});
    cairo_arc(cr, 0.535, 0.28, 0.012, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Sits at the height of a horse's back. drawSoldier shifts it down for the lower animals and draws
// the mount afterwards, which hides the rider's lower edge and part of the leg.
void rider(cairo_t* cr, const Team& team) {
    const double lw = 0.016;
    line(cr, 0.50, 0.44, 0.56, 0.58, 0.06, team.edge);  // leg over the flank
    polygon(cr, {{0.42, 0.22}, {0.56, 0.22}, {0.58, 0.46}, {0.42, 0.46}});
    fillAndEdge(cr, team.cloth, team.edge, lw);
    cairo_arc(cr, 0.50, 0.14, 0.06, 0, 2 * M_PI);
    fillAndEdge(cr, kSkin, team.edge, lw);
    cairo_arc(cr, 0.50, 0.13, 0.07, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillAndEdge(cr, darker(team.cloth, 0.35), team.edge, lw);
    line(cr, 0.50, 0.06, 0.50, 0.01, 0.02, {0.85, 0.15, 0.12});
}

// A four-legged mount facing right: horse, wolf or tiger.
void mount(cairo_t* cr, const std::string& animal, const Team& team, bool barded) {
    // Any name other than "horse" or "wolf" is drawn as a tiger, in its colour if not its stripes,
    // which need the exact word.
    const bool horse = animal == "horse";
    const Colour coat = horse              ? Colour{0.45, 0.30, 0.18}
                        : animal == "wolf" ? Colour{0.50, 0.50, 0.53}
                                           : Colour{0.92, 0.56, 0.16};
    const Colour edge = darker(coat, 0.6);
    const double lw = 0.016;
    // Wolf and tiger carry their body lower than the horse. Nearly everything below is placed
    // relative to bodyY, so the parts move together.
    const double bodyY = horse ? 0.56 : 0.64;
    const double legTop = bodyY + 0.06;
    // The hind legs lean back and the forelegs forward. Each is drawn twice, a wide dark stroke
    // and then a narrow one in the coat colour, which gives it an outline.
    for (const double x : {0.30, 0.36, 0.64, 0.70}) {
        line(cr, x, legTop, x + (x < 0.5 ? -0.03 : 0.03), 0.96, 0.045, edge);
        line(cr, x, legTop, x + (x < 0.5 ? -0.03 : 0.03), 0.96, 0.025, coat);
    }
    // tail
    cairo_move_to(cr, 0.25, bodyY - 0.03);
    cairo_curve_to(cr, 0.14, bodyY, 0.12, bodyY + 0.12, animal == "wolf" ? 0.10 : 0.14,
                   bodyY + 0.2);
    cairo_set_line_width(cr, animal == "wolf" ? 0.07 : 0.035);
    setColour(cr, darker(coat, 0.2));
    cairo_stroke(cr);
    // Comes after the legs and the tail, so the body covers the places where they join it.
    ellipse(cr, 0.50, bodyY, 0.27, horse ? 0.12 : 0.10);
    fillAndEdge(cr, coat, edge, lw);
    // neck and head
    if (horse) {
        polygon(cr, {{0.68, bodyY - 0.08}, {0.80, 0.30}, {0.88, 0.32}, {0.80, bodyY + 0.02}});
        fillAndEdge(cr, coat, edge, lw);
        ellipse(cr, 0.88, 0.34, 0.07, 0.045);
        fillAndEdge(cr, coat, edge, lw);
        polygon(cr, {{0.79, 0.28}, {0.81, 0.22}, {0.83, 0.29}});
        fillAndEdge(cr, coat, edge, lw);
    } else {
        // Wolf and tiger hold the head level with the body, so there is no neck: a round head, a
        // pointed muzzle and an ear.
        ellipse(cr, 0.82, bodyY - 0.08, 0.09, 0.07);
        fillAndEdge(cr, coat, edge, lw);
        polygon(cr, {{0.88, bodyY - 0.10}, {0.97, bodyY - 0.05}, {0.88, bodyY - 0.02}});
        fillAndEdge(cr, coat, edge, lw);
        polygon(cr, {{0.77, bodyY - 0.13}, {0.79, bodyY - 0.22}, {0.83, bodyY - 0.14}});
        fillAndEdge(cr, coat, edge, lw);
    }
    cairo_arc(cr, horse ? 0.88 : 0.85, horse ? 0.32 : bodyY - 0.10, 0.01, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    if (animal == "tiger") {
        // The stripes go on after the coat and lean slightly backwards, following the curve of the
        // ribs.
        for (double x = 0.34; x < 0.70; x += 0.07) {
            line(cr, x, bodyY - 0.09, x - 0.02, bodyY + 0.02, 0.018, kInk);
        }
    }
    // Drawn last so that it covers the flank.
    if (barded) {  // armour over the mount in the team's colour
        polygon(cr, {{0.27, bodyY - 0.08},
                     {0.74, bodyY - 0.08},
                     {0.76, bodyY + 0.10},
                     {0.25, bodyY + 0.10}});
        fillAndEdge(cr, team.cloth, team.edge, lw);
        for (double x = 0.32; x < 0.74; x += 0.08) {
            line(cr, x, bodyY - 0.06, x, bodyY + 0.08, 0.012, lighter(team.cloth, 0.4));
        }
    }
}

void cart(cairo_t* cr, const Team& team) {
    const double lw = 0.016;
    // The shaft comes first, so its rear end disappears behind the body.
    line(cr, 0.78, 0.68, 0.98, 0.74, 0.03, kWood);
    polygon(cr, {{0.16, 0.50}, {0.82, 0.50}, {0.78, 0.72}, {0.20, 0.72}});
    fillAndEdge(cr, team.cloth, team.edge, lw);
    line(cr, 0.18, 0.56, 0.80, 0.56, 0.02, lighter(team.cloth, 0.4));
    // The wheels stand in front of the body. Centre 0.82 and radius 0.13 put their lowest point at
    // 0.95, about where the feet of the other figures are.
    for (const double x : {0.32, 0.68}) {
        cairo_arc(cr, x, 0.82, 0.13, 0, 2 * M_PI);
        fillAndEdge(cr, kWood, kInk, 0.022);
        for (int s = 0; s < 6; ++s) {
            // Six spokes, 60 degrees apart, each a little shorter than the wheel's radius.
            const double a = s * M_PI / 3;
            line(cr, x, 0.82, x + 0.12 * std::cos(a), 0.82 + 0.12 * std::sin(a), 0.012,
                 darker(kWood, 0.4));
        }
        cairo_arc(cr, x, 0.82, 0.03, 0, 2 * M_PI);
        setColour(cr, kSteel);
        cairo_fill(cr);
    }
}

void flame(cairo_t* cr, double x, double y, double size) {
    // The tip is one `size` above (x, y) and the foot half a size below it, so the flame is one
    // and a half sizes tall. Both curves meet at the tip.
    cairo_move_to(cr, x, y - size);
    cairo_curve_to(cr, x + size * 0.7, y - size * 0.3, x + size * 0.6, y + size * 0.5, x,
                   y + size * 0.5);
    cairo_curve_to(cr, x - size * 0.6, y + size * 0.5, x - size * 0.7, y - size * 0.3, x, y - size);
    // The bright centre sits below (x, y), near the foot, so the flame reddens towards its tip.
    radialFill(cr, x, y + size * 0.2, size, {1, 0.95, 0.5}, {0.9, 0.25, 0.05});
    cairo_fill(cr);
}

void bow(cairo_t* cr, double x, double y, double r) {
    // An arc of 1.1 radians (63 degrees) to both sides of straight ahead, bulging to the right.
    cairo_arc(cr, x - r * 0.6, y, r, -1.1, 1.1);
    cairo_set_line_width(cr, 0.03);
    setColour(cr, kWood);
    cairo_stroke(cr);
    // The string has to meet the ends of the arc, so it uses the same angle: cos(1.1) for its x
    // and sin(1.1) for its upper and lower end.
    const double sx = x - r * 0.6 + r * std::cos(1.1);
    line(cr, sx, y - r * std::sin(1.1), sx, y + r * std::sin(1.1), 0.008, kInk);
    // The arrow starts a little behind the string and runs on past the bow, where the head below
    // continues it.
    line(cr, sx - 0.08, y, x + r * 0.5, y, 0.012, kWood);
    polygon(cr, {{x + r * 0.5, y - 0.02}, {x + r * 0.5 + 0.05, y}, {x + r * 0.5, y + 0.02}});
    setColour(cr, kSteel);
    cairo_fill(cr);
}

// (x, y) is the rear end of the stock and `size` its length. The bow's arc touches the front end,
// since 0.55 and 0.45 add up to 1.
void crossbow(cairo_t* cr, double x, double y, double size) {
    line(cr, x, y, x + size, y, 0.035, kWood);
    cairo_arc(cr, x + size * 0.55, y, size * 0.45, -1.0, 1.0);
    cairo_set_line_width(cr, 0.03);
    setColour(cr, {0.55, 0.75, 0.95});
    cairo_stroke(cr);
    // The bolt lies on the stock and sticks out 15% beyond its front.
    line(cr, x + size * 0.85, y, x + size * 1.15, y, 0.02, {0.75, 0.9, 1.0});
}

void drawSoldier(const Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string name = c.entry.name();
    const auto endsWith = [&](const char* s) {
        const std::string tail(s);
        return name.size() >= tail.size() &&
               name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    // side= wins, then the name's ending: "_b" is blue, "_r" is red, and anything else is an icon
    // that belongs to neither side.
    const std::string side = c.entry.setting("side", endsWith("_b")   ? "blue"
                                                     : endsWith("_r") ? "red"
                                                                      : "none");
    Team team = side == "blue"  ? Team{{0.22, 0.45, 0.88}, {0.06, 0.14, 0.38}}
                : side == "red" ? Team{{0.86, 0.22, 0.17}, {0.38, 0.06, 0.04}}
                                : Team{{0.62, 0.46, 0.26}, {0.28, 0.18, 0.08}};
    if (side == "none") {  // an icon: the figure on a round plate
        // The plate is drawn in pixels, before unitBox changes the scale.
        cairo_arc(cr, c.w / 2, c.h / 2, c.small() / 2 - 1, 0, 2 * M_PI);
        radialFill(cr, c.w / 2, c.h / 2, c.small() / 2, {0.98, 0.93, 0.80}, {0.80, 0.70, 0.50});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, std::max(1.5, c.small() * 0.04));
        setColour(cr, team.edge);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // The figures are designed facing right, so red is mirrored to face left.
    unitBox(c, side == "red");
    if (side == "none") {
        // Shrinks the figure to 80% around the middle of the box so that it sits within the plate.
        cairo_translate(cr, 0.5, 0.5);
        cairo_scale(cr, 0.8, 0.8);
        cairo_translate(cr, -0.5, -0.5);
    }
    const std::string type = c.entry.setting("type");
    // The types follow the list in the kind table, and each has a branch here. A foot soldier type
    // added there without a branch below would be drawn unarmed.
    if (type == "tiger") {
        mount(cr, "tiger", team, false);
    } else if (type == "cavalry" || type == "heavy-cavalry" || type == "wolf-rider" ||
               type == "tiger-rider") {
        const std::string animal = type == "wolf-rider"    ? "wolf"
                                   : type == "tiger-rider" ? "tiger"
                                                           : "horse";
        // The shift for the lower animals applies to the rider alone, so it is undone before the
        // mount is drawn at its own height.
        cairo_save(cr);
        if (animal != "horse") {
            cairo_translate(cr, 0, 0.1);
        }
        rider(cr, team);
        cairo_restore(cr);
        mount(cr, animal, team, type == "heavy-cavalry");
        // The same shift again for the weapon, so the sabre stays in the rider's hand.
        const double dy = animal == "horse" ? 0 : 0.1;
        if (type == "heavy-cavalry") {  // couched lance
            line(cr, 0.40, 0.36, 1.0, 0.30, 0.025, kWood);
            polygon(cr, {{0.96, 0.28}, {1.0, 0.30}, {0.96, 0.33}});
            setColour(cr, kSteel);
            cairo_fill(cr);
        } else {  // raised sabre
            // An open curve with a thick stroke is enough for a blade; it starts near the rider's
            // chest and bends up and forward.
            cairo_move_to(cr, 0.56, 0.32 + dy);
            cairo_curve_to(cr, 0.66, 0.22 + dy, 0.72, 0.12 + dy, 0.70, 0.02 + dy);
            cairo_set_line_width(cr, 0.03);
            setColour(cr, kSteel);
            cairo_stroke(cr);
        }
        // Judged by the picture's height in pixels, so small wolf riders go without a banner.
        if (type == "wolf-rider" && c.h > 120) {  // the leader's banner
            line(cr, 0.40, 0.42, 0.40, 0.02, 0.02, kWood);
            polygon(cr, {{0.40, 0.03}, {0.24, 0.06}, {0.40, 0.16}});
            setColour(cr, team.cloth);
            cairo_fill(cr);
        }
    } else if (type == "fire-cart" || type == "crossbow-cart") {
        cart(cr, team);
        if (type == "fire-cart") {
            // A round fire pot resting on the cart, with its flame rising above it.
            cairo_arc(cr, 0.48, 0.42, 0.12, 0, 2 * M_PI);
            fillAndEdge(cr, {0.35, 0.22, 0.12}, kInk, 0.02);
            flame(cr, 0.48, 0.24, 0.14);
        } else {
            // A short post carries the crossbow clear of the cart's body.
            line(cr, 0.40, 0.50, 0.44, 0.40, 0.05, kWood);
            crossbow(cr, 0.28, 0.38, 0.5);
        }
    } else {
        // The body comes first and the weapon over it. Several branches end with a short line in
        // the cloth colour, an arm laid over the weapon so that the hand seems to hold it.
        footSoldier(cr, team, 1.0);
        if (type == "shield" || type == "tower-shield") {
            line(cr, 0.44, 0.44, 0.32, 0.18, 0.03, kSteel);  // sword raised behind
            line(cr, 0.40, 0.40, 0.47, 0.46, 0.03, kGold);
            if (type == "shield") {
                ellipse(cr, 0.63, 0.52, 0.10, 0.14);
                fillAndEdge(cr, lighter(team.cloth, 0.25), team.edge, 0.02);
                cairo_arc(cr, 0.63, 0.52, 0.03, 0, 2 * M_PI);
                setColour(cr, kGold);
                cairo_fill(cr);
            } else {
                // The tower shield covers the soldier from the neck nearly to the feet, so it must
                // come after the body.
                roundedRect(cr, 0.57, 0.28, 0.16, 0.62, 0.03);
                fillAndEdge(cr, lighter(team.cloth, 0.2), kSteel, 0.03);
                star(cr, 0.65, 0.52, 0.05, 0.02);
                setColour(cr, kGold);
                cairo_fill(cr);
            }
        } else if (type == "spear") {
            // The shaft runs from low behind the back to high in front, and the head below carries
            // on in the same direction.
            line(cr, 0.28, 0.80, 0.90, 0.18, 0.028, kWood);
            polygon(cr, {{0.88, 0.14}, {0.97, 0.10}, {0.93, 0.20}});
            setColour(cr, kSteel);
            cairo_fill(cr);
            line(cr, 0.52, 0.40, 0.62, 0.48, 0.04, team.cloth);
        } else if (type == "halberd") {
            line(cr, 0.66, 0.97, 0.66, 0.06, 0.03, kWood);
            polygon(cr, {{0.64, 0.02}, {0.66, -0.02}, {0.68, 0.02}, {0.68, 0.10}, {0.64, 0.10}});
            setColour(cr, kSteel);
            cairo_fill(cr);
            // From -90 to 90 degrees gives the right half of a circle, and closing it puts the
            // straight side against the pole as an axe blade.
            cairo_arc(cr, 0.66, 0.16, 0.08, -M_PI / 2, M_PI / 2);
            cairo_close_path(cr);
            fillAndEdge(cr, kSteel, kInk, 0.01);
            line(cr, 0.54, 0.44, 0.66, 0.50, 0.04, team.cloth);
        } else if (type == "blade") {
            line(cr, 0.30, 0.86, 0.76, 0.26, 0.028, kWood);
            // Two curves share the point of the blade: the first runs up its outer side, the
            // second back down the inner side to the pole.
            cairo_move_to(cr, 0.74, 0.28);
            cairo_curve_to(cr, 0.86, 0.22, 0.92, 0.10, 0.86, 0.02);
            cairo_curve_to(cr, 0.80, 0.10, 0.74, 0.16, 0.70, 0.22);
            cairo_close_path(cr);
            fillAndEdge(cr, kSteel, kInk, 0.012);
            line(cr, 0.54, 0.44, 0.62, 0.52, 0.04, team.cloth);
        } else if (type == "axe") {
            line(cr, 0.50, 0.74, 0.74, 0.16, 0.035, kWood);
            // The arc runs from -27 to 135 degrees and is closed by a straight line, which gives a
            // broad blade beside the handle.
            cairo_arc(cr, 0.74, 0.18, 0.14, -M_PI * 0.15, M_PI * 0.75);
            cairo_close_path(cr);
            fillAndEdge(cr, kSteel, kInk, 0.014);
            line(cr, 0.54, 0.44, 0.62, 0.40, 0.05, team.cloth);
        } else if (type == "archer") {
            bow(cr, 0.68, 0.44, 0.2);
            line(cr, 0.52, 0.42, 0.60, 0.44, 0.04, team.cloth);
        } else if (type == "crossbow") {
            crossbow(cr, 0.46, 0.47, 0.36);
            line(cr, 0.52, 0.42, 0.58, 0.47, 0.04, team.cloth);
        } else if (type == "fire-thrower") {
            line(cr, 0.54, 0.42, 0.66, 0.30, 0.045, team.cloth);
            // A clay pot in the raised hand, lit at the top.
            cairo_arc(cr, 0.70, 0.27, 0.06, 0, 2 * M_PI);
            fillAndEdge(cr, {0.35, 0.22, 0.12}, kInk, 0.012);
            flame(cr, 0.70, 0.17, 0.07);
        }
    }
    // Ends the unit box, so the caller gets back a context measured in pixels.
    cairo_restore(cr);
}

void drawChariot(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Colour body = c.colour({0.50, 0.32, 0.18});
    // Only an explicit quality= colours the trim; a digit at the end of the name does not count
    // here.
    const Colour trim = c.entry.settings.count("quality") ? qualityColour(c.quality(1)) : kGold;
    // Laid out in a box one unit high and `a` wide, as wide as the picture allows.
    const double a = std::clamp(c.w / c.h, 1.0, 2.6);
    // A 300x100 picture gives a = 2.6 and unit = 100, so the chariot is 260 wide with 20 free on
    // both sides. A 50x100 one gives a = 1 and unit = 50.
    const double unit = std::min(c.h, c.w / a);
    cairo_save(cr);
    // Centred across and standing on the bottom edge, as in unitBox, but with a box wider than it
    // is high.
    cairo_translate(cr, (c.w - a * unit) / 2, c.h - unit);
    cairo_scale(cr, unit, unit);
    // Flips around the box's own width `a`. Flipping around 1 would push a wide chariot out of the
    // picture.
    if (c.entry.setting("side") == "red") {
        cairo_translate(cr, a, 0);
        cairo_scale(cr, -1, 1);
    }
    // banner on its mast, flying back
    const double mast = a * 0.18;
    // The mast is placed as a share of `a`, while the banner's length is fixed in units of height,
    // so a wider chariot does not stretch its flag.
    line(cr, mast, 0.40, mast, 0.03, 0.025, kWood);
    cairo_move_to(cr, mast, 0.04);
    cairo_curve_to(cr, mast - 0.12, 0.02, mast - 0.2, 0.08, mast - 0.32, 0.06);
    cairo_line_to(cr, mast - 0.3, 0.26);
    cairo_curve_to(cr, mast - 0.2, 0.28, mast - 0.12, 0.22, mast, 0.24);
    cairo_close_path(cr);
    fillAndEdge(cr, lighter(body, 0.15), trim, 0.016);
    // shaft to the front
    line(cr, a * 0.8, 0.62, a * 0.99, 0.54, 0.035, kWood);
    // body with armour plates and front spikes
    polygon(cr, {{a * 0.06, 0.36}, {a * 0.80, 0.36}, {a * 0.86, 0.66}, {a * 0.04, 0.66}});
    // The gradient is given in box units, because the scale is still in force when it is set.
    verticalGradient(cr, 0.36, 0.66, lighter(body, 0.2), darker(body, 0.3));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.018);
    setColour(cr, kInk);
    cairo_stroke(cr);
    line(cr, a * 0.06, 0.40, a * 0.81, 0.40, 0.03, trim);
    line(cr, a * 0.04, 0.62, a * 0.85, 0.62, 0.025, trim);
    // Start, step and end are all shares of `a`, so the number of plates is the same at each width
    // and only the plates get wider.
    for (double x = a * 0.1; x < a * 0.76; x += a * 0.12) {
        roundedRect(cr, x, 0.44, a * 0.09, 0.14, 0.02);
        fillAndEdge(cr, darker(body, 0.15), darker(body, 0.5), 0.01);
        cairo_arc(cr, x + a * 0.045, 0.51, 0.015, 0, 2 * M_PI);
        setColour(cr, trim);
        cairo_fill(cr);
    }
    for (double y = 0.45; y < 0.62; y += 0.05) {
        // The spikes start at the body's sloping front and are 0.12 long whatever the width.
        polygon(cr, {{a * 0.84, y - 0.015}, {a * 0.84 + 0.12, y}, {a * 0.84, y + 0.015}});
        setColour(cr, kSteel);
        cairo_fill(cr);
    }
    // the wheel
    const double wx = a * 0.4;
    // Centre 0.74, radius 0.24 and half the 0.04 outline add up to 1, so the wheel just touches
    // the bottom of the picture.
    cairo_arc(cr, wx, 0.74, 0.24, 0, 2 * M_PI);
    fillAndEdge(cr, darker(kWood, 0.2), trim, 0.04);
    // Twelve spokes, 30 degrees apart, stopping short of the rim's outline.
    for (int s = 0; s < 12; ++s) {
        const double angle = s * M_PI / 6;
        line(cr, wx, 0.74, wx + 0.22 * std::cos(angle), 0.74 + 0.22 * std::sin(angle), 0.014,
             lighter(kWood, 0.2));
    }
    cairo_arc(cr, wx, 0.74, 0.05, 0, 2 * M_PI);
    fillAndEdge(cr, trim, kInk, 0.012);
    cairo_restore(cr);
}

// --- Generals and items ---------------------------------------------------------------------

void drawPortrait(const Canvas& c) {
    cairo_t* cr = c.cr;
    const int quality = c.quality(1);
    const Colour tone = qualityColour(quality);
    std::string digits;
    // Joins all the digits of the name, wherever they stand: "a1_02" gives "102". They serve when
    // number= is not given, and a name without digits counts as 0.
    for (char ch : c.entry.name()) {
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            digits += ch;
        }
    }
    const int number = c.entry.number("number", digits.empty() ? 0 : std::stoi(digits));
    // Screens cut 120 x 120 at (100, 110) out of a full-size portrait: the face sits there.
    const bool full = c.w >= 220 && c.h >= 230;
    // In a full-size portrait the cut runs from (100, 110) to (220, 230), so a face at (160, 165)
    // lies nearly in its middle. Smaller portraits place the face by shares of their size.
    const double cx = full ? 160 : c.w / 2;
    const double cy = full ? 165 : c.h * 0.45;
    // The radius is the unit for the whole figure, so the head, armour and helmet keep their
    // proportions at both scales.
    const double r = full ? 27 : c.small() * 0.16;
    radialFill(cr, cx, cy, std::max(c.w, c.h) * 0.8, lighter(tone, 0.35), darker(tone, 0.55));
    cairo_paint(cr);
    // The quality tone is darkened and then mixed with brown, so the armour hints at the quality
    // without blending into the background.
    const Colour armour = mix(darker(tone, 0.45), {0.35, 0.30, 0.25}, 0.4);
    // shoulders and chest plate, down to the bottom
    cairo_move_to(cr, cx - 2.9 * r, c.h);
    cairo_curve_to(cr, cx - 2.9 * r, cy + 1.9 * r, cx - 2.2 * r, cy + 1.5 * r, cx, cy + 1.5 * r);
    cairo_curve_to(cr, cx + 2.2 * r, cy + 1.5 * r, cx + 2.9 * r, cy + 1.9 * r, cx + 2.9 * r, c.h);
    cairo_close_path(cr);
    verticalGradient(cr, cy + r, c.h, lighter(armour, 0.25), darker(armour, 0.3));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    setColour(cr, kInk);
    cairo_stroke(cr);
    // The rows repeat down to the bottom edge, so a taller portrait gets more of them.
    for (double y = cy + 2.1 * r; y < c.h; y += r * 0.45) {  // scale armour rows
        line(cr, cx - 1.9 * r, y, cx + 1.9 * r, y, std::max(1.0, r * 0.05), darker(armour, 0.35));
    }
    // Comes after the armour and before the face, so it covers the collar and the chin covers it.
    roundedRect(cr, cx - 0.45 * r, cy + 0.6 * r, 0.9 * r, 1.1 * r, 0.2 * r);  // neck
    setColour(cr, darker(kSkin, 0.12));
    cairo_fill(cr);
    ellipse(cr, cx, cy, 0.82 * r, r);  // face
    fillAndEdge(cr, kSkin, kInk, std::max(1.0, r * 0.06));
    // The sign mirrors the eye and the brow around the centre line.
    for (const double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * 0.32 * r, cy + 0.08 * r, 0.1 * r, 0.07 * r);
        setColour(cr, kInk);
        cairo_fill(cr);
        line(cr, cx + side * 0.16 * r, cy - 0.1 * r, cx + side * 0.5 * r, cy - 0.16 * r,
             std::max(1.0, r * 0.08), kInk);
    }
    // Generals differ by beard and tassel, picked by their number.
    line(cr, cx - 0.2 * r, cy + 0.5 * r, cx + 0.2 * r, cy + 0.5 * r, std::max(1.0, r * 0.05),
         darker(kSkin, 0.5));
    const Colour hair = {0.12, 0.09, 0.07};
    // The remainder by 3 gives three faces: 0 has beard and moustache, 1 is clean-shaven, 2 has a
    // moustache only.
    if (number % 3 == 0) {  // a full beard
        cairo_move_to(cr, cx - 0.7 * r, cy + 0.3 * r);
        cairo_curve_to(cr, cx - 0.6 * r, cy + 1.5 * r, cx + 0.6 * r, cy + 1.5 * r, cx + 0.7 * r,
                       cy + 0.3 * r);
        cairo_curve_to(cr, cx + 0.4 * r, cy + 0.75 * r, cx - 0.4 * r, cy + 0.75 * r, cx - 0.7 * r,
                       cy + 0.3 * r);
        setColour(cr, hair);
        cairo_fill(cr);
    }
    if (number % 3 != 1) {  // a moustache
        cairo_move_to(cr, cx - 0.45 * r, cy + 0.5 * r);
        cairo_curve_to(cr, cx - 0.2 * r, cy + 0.3 * r, cx + 0.2 * r, cy + 0.3 * r, cx + 0.45 * r,
                       cy + 0.5 * r);
        cairo_set_line_width(cr, std::max(1.0, r * 0.12));
        setColour(cr, hair);
        cairo_stroke(cr);
    }
    // helmet: dome, brim, neck guards and a tassel
    const Colour helmet = mix(kSteel, tone, 0.45);
    // The upper half of a circle, closed by a straight line at the brow. It comes after the face
    // to cover its top.
    cairo_arc(cr, cx, cy - 0.32 * r, 0.98 * r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    verticalGradient(cr, cy - 1.3 * r, cy - 0.3 * r, lighter(helmet, 0.3), darker(helmet, 0.25));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_stroke(cr);
    // The brim spans the height of the dome's straight edge and is wider than the dome, so it
    // hides that line.
    roundedRect(cr, cx - 1.1 * r, cy - 0.45 * r, 2.2 * r, 0.22 * r, 0.1 * r);
    fillAndEdge(cr, kGold, kInk, std::max(1.0, r * 0.04));
    // The guards hang from the brim on both sides of the face, mirrored by the sign.
    for (const double side : {-1.0, 1.0}) {
        polygon(cr, {{cx + side * 0.98 * r, cy - 0.25 * r},
                     {cx + side * 1.18 * r, cy + 0.7 * r},
                     {cx + side * 0.88 * r, cy + 0.6 * r}});
        fillAndEdge(cr, helmet, kInk, std::max(1.0, r * 0.04));
    }
    static const Colour tassels[] = {
        {0.85, 0.12, 0.10}, {0.15, 0.3, 0.8}, {0.1, 0.1, 0.1}, {0.95, 0.95, 0.9}};
    line(cr, cx, cy - 1.25 * r, cx, cy - 1.6 * r, std::max(1.0, r * 0.12), kGold);
    cairo_move_to(cr, cx, cy - 1.6 * r);
    cairo_curve_to(cr, cx - 0.4 * r, cy - 2.0 * r, cx - 0.9 * r, cy - 1.7 * r, cx - 1.2 * r,
                   cy - 1.5 * r);
    cairo_set_line_width(cr, std::max(1.0, r * 0.25));
    // Divides before taking the remainder, so the colour changes after three numbers while the
    // beard changes with each one. Number 7 gives 7 / 3 = 2 and the third colour. Together they
    // make twelve looks before one repeats.
    setColour(cr, tassels[number / 3 % 4]);
    cairo_stroke(cr);
    // the general's number inside the cut
    const std::string label = std::to_string(number);
    const double size = full ? 26 : c.small() * 0.22;
    const cairo_text_extents_t extents = textExtents(cr, c.font, label, size);
    // Half the ink's size is subtracted so that the label's right and bottom edges stay put and
    // longer numbers grow to the left. In a full-size portrait these edges are at about 211 and
    // 220, inside the cut that ends at 220 and 230.
    outlinedText(cr, c.font, label, cx + 1.6 * r + 10 - extents.width / 2 - 2,
                 cy + 1.9 * r - extents.height / 2 + 4, size, {1, 1, 1}, kInk,
                 std::max(1.0, size / 10));
}

void drawProjectile(const Canvas& c) {
    cairo_t* cr = c.cr;
    const std::string type = c.entry.setting("type");
    // Projectiles fly to the right, centred on this line.
    const double y = c.h / 2;
    if (type == "arrow" || type == "bolt") {
        // A bolt is the same drawing as an arrow with a shorter, thicker shaft and cold colours.
        const bool bolt = type == "bolt";
        const double thick = std::max(1.5, c.h * (bolt ? 0.2 : 0.12));
        const Colour shaft = bolt ? Colour{0.35, 0.45, 0.6} : kWood;
        line(cr, c.w * (bolt ? 0.15 : 0.06), y, c.w * 0.8, y, thick, shaft);
        polygon(cr, {{c.w * 0.74, y - c.h * 0.38}, {c.w * 0.99, y}, {c.w * 0.74, y + c.h * 0.38}});
        fillAndEdge(cr, bolt ? Colour{0.75, 0.9, 1.0} : kSteel, kInk, 1);
        const double back = c.w * (bolt ? 0.15 : 0.06);
        // Two feathers, one above and one below the shaft, make two outlines in one path that a
        // single fill paints.
        polygon(cr, {{back, y},
                     {back + c.w * 0.14, y},
                     {back + c.w * 0.06, y - c.h * 0.42},
                     {back - c.w * 0.04, y - c.h * 0.42}});
        polygon(cr, {{back, y},
                     {back + c.w * 0.14, y},
                     {back + c.w * 0.06, y + c.h * 0.42},
                     {back - c.w * 0.04, y + c.h * 0.42}});
        setColour(cr, bolt ? Colour{0.9, 0.95, 1.0} : Colour{0.85, 0.2, 0.15});
        cairo_fill(cr);
    } else if (type == "stone") {
        ellipse(cr, c.w / 2, y, c.w * 0.45, c.h * 0.42);
        // The light's centre is up and to the left of the middle, which makes the flat oval look
        // round.
        radialFill(cr, c.w * 0.4, c.h * 0.35, c.small() * 0.6, {0.75, 0.72, 0.68},
                   {0.32, 0.30, 0.28});
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, std::max(1.0, c.small() * 0.04));
        cairo_stroke(cr);
        line(cr, c.w * 0.35, c.h * 0.45, c.w * 0.55, c.h * 0.6, std::max(1.0, c.small() * 0.03),
             {0.25, 0.23, 0.22});
    } else if (type == "orb") {  // a glowing shot in its colour
        const Colour tone = c.colour({1, 0.85, 0.3});
        ellipse(cr, c.w / 2, y, c.w / 2, c.h / 2);
        // The colour fades to fully transparent at the edge, so the glow has no border. The
        // smaller, opaque circle below gives the orb its solid core.
        radialFill(cr, c.w / 2, y, c.small() / 2, {1, 1, 1}, tone, 1, 0);
        cairo_fill(cr);
        cairo_arc(cr, c.w / 2, y, c.small() * 0.22, 0, 2 * M_PI);
        radialFill(cr, c.w / 2, y, c.small() * 0.22, {1, 1, 1}, lighter(tone, 0.3));
        cairo_fill(cr);
    } else if (type == "whirlwind") {  // a spinning funnel of wind
        const Colour tone = c.colour({0.80, 0.88, 0.95});
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int arm = 0; arm < 3; ++arm) {
            // Each arm winds two full turns while its radius grows evenly from 0 to 48% of the
            // shorter side. The arms start a third of a turn apart.
            for (double a = 0; a < 4 * M_PI; a += 0.1) {
                const double r = c.small() * 0.48 * a / (4 * M_PI);
                const double x = c.w / 2 + r * std::cos(a + arm * 2.094);
                // Flattening the height to 80% tilts the spiral, so it looks like a funnel seen
                // from the side.
                const double yy = y + r * std::sin(a + arm * 2.094) * 0.8;
                a == 0 ? cairo_move_to(cr, x, yy) : cairo_line_to(cr, x, yy);
            }
            cairo_set_line_width(cr, std::max(1.5, c.small() * 0.05));
            // One darker arm makes the rotation visible when the picture is turned.
            setColour(cr, arm == 0 ? darker(tone, 0.35) : tone, 0.9);
            cairo_stroke(cr);
        }
    } else {  // flame: a fireball trailing fire behind it
        // type= is required and the other values are handled above, so this is "flame". Both
        // curves join the round head at the right to a point at the left edge.
        cairo_move_to(cr, c.w * 0.98, y);
        cairo_curve_to(cr, c.w * 0.98, y - c.h * 0.5, c.w * 0.55, y - c.h * 0.45, 0, y);
        cairo_curve_to(cr, c.w * 0.55, y + c.h * 0.45, c.w * 0.98, y + c.h * 0.5, c.w * 0.98, y);
        // Fades to 0.2 at the outer radius, which thins out the tail.
        radialFill(cr, c.w * 0.72, y, c.w * 0.7, {1, 0.98, 0.7}, {0.85, 0.15, 0.02}, 1, 0.2);
        cairo_fill(cr);
    }
}

void drawStar(const Canvas& c) {
    const bool off = c.state() == "disabled";
    const double r = c.small() / 2 - 1;
    // A five-pointed star reaches one radius up but only about 0.81 down, so it is moved down
    // slightly to look centred.
    star(c.cr, c.w / 2, c.h / 2 + r * 0.06, r, r * 0.45);
    // Disabled is the only state with its own look: a flat, slightly transparent grey instead of
    // the golden gradient.
    if (off) {
        setColour(c.cr, {0.35, 0.35, 0.37}, 0.85);
    } else {
        verticalGradient(c.cr, 0, c.h, {1, 0.95, 0.5}, {0.92, 0.55, 0.08});
    }
    cairo_fill_preserve(c.cr);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.08));
    setColour(c.cr, off ? Colour{0.2, 0.2, 0.2} : Colour{0.55, 0.28, 0.02});
    cairo_stroke(c.cr);
}

void drawBadge(const Canvas& c) {
    const Colour tone = c.colour({0.80, 0.16, 0.13});
    const double r = c.small() / 2 - 1;
    cairo_arc(c.cr, c.w / 2, c.h / 2, r, 0, 2 * M_PI);
    // The same off-centre light as on the knob and the coin, which makes the disc look domed.
    radialFill(c.cr, c.w / 2 - r * 0.3, c.h / 2 - r * 0.3, r * 1.5, lighter(tone, 0.4),
               darker(tone, 0.3));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.1));
    setColour(c.cr, kGold);
    cairo_stroke(c.cr);
    // A second, thinner ring inside the gold rim frames the text.
    cairo_arc(c.cr, c.w / 2, c.h / 2, r * 0.78, 0, 2 * M_PI);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.04));
    setColour(c.cr, lighter(tone, 0.5), 0.8);
    cairo_stroke(c.cr);
    // The text box of 1.1 radii is well inside the inner ring's diameter of 1.56.
    emblemText(c, c.entry.setting("text"), c.w / 2, c.h / 2, r * 1.1, {1, 1, 0.95});
}

void drawCoin(const Canvas& c) {
    const double r = c.small() / 2 - 1;
    const double x = c.w / 2;
    const double y = c.h / 2;
    cairo_arc(c.cr, x, y, r, 0, 2 * M_PI);
    radialFill(c.cr, x - r * 0.3, y - r * 0.3, r * 1.5, {1, 0.95, 0.6}, {0.80, 0.52, 0.08});
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.08));
    setColour(c.cr, {0.55, 0.32, 0.02});
    cairo_stroke(c.cr);
    cairo_arc(c.cr, x, y, r * 0.75, 0, 2 * M_PI);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.05));
    // Uses the brown still set for the outer rim.
    cairo_stroke(c.cr);
    // The hole is painted dark rather than cut out, so what lies behind the coin does not show
    // through.
    cairo_rectangle(c.cr, x - r * 0.22, y - r * 0.22, r * 0.44, r * 0.44);  // the square hole
    fillAndEdge(c.cr, {0.45, 0.26, 0.02}, {0.55, 0.32, 0.02}, 1);
}

void drawYuanbao(const Canvas& c) {
    const double s = c.small();
    const double x = c.w / 2;
    const double y = c.h / 2 + s * 0.08;
    // the dome, then the boat-shaped base with raised ends
    ellipse(c.cr, x, y - s * 0.08, s * 0.2, s * 0.2);
    // The dome goes first, and the base drawn after it covers its lower part.
    radialFill(c.cr, x - s * 0.06, y - s * 0.16, s * 0.3, {1, 0.97, 0.7}, {0.85, 0.58, 0.1});
    cairo_fill(c.cr);
    // One closed outline: a shallow curve between the two raised ends, then a deeper one back
    // along the bottom.
    cairo_move_to(c.cr, x - s * 0.48, y - s * 0.16);
    cairo_curve_to(c.cr, x - s * 0.3, y - s * 0.02, x + s * 0.3, y - s * 0.02, x + s * 0.48,
                   y - s * 0.16);
    cairo_curve_to(c.cr, x + s * 0.42, y + s * 0.22, x - s * 0.42, y + s * 0.22, x - s * 0.48,
                   y - s * 0.16);
    cairo_close_path(c.cr);
    verticalGradient(c.cr, y - s * 0.16, y + s * 0.2, {1, 0.9, 0.45}, {0.78, 0.48, 0.05});
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, std::max(1.0, s * 0.03));
    setColour(c.cr, {0.5, 0.3, 0.02});
    cairo_stroke(c.cr);
}

void drawStamina(const Canvas& c) {
    const double r = c.small() / 2 - 1;
    cairo_arc(c.cr, c.w / 2, c.h / 2, r, 0, 2 * M_PI);
    radialFill(c.cr, c.w / 2, c.h / 2, r, {0.35, 0.75, 0.45}, {0.10, 0.40, 0.22});
    cairo_fill(c.cr);
    cairo_save(c.cr);
    // Maps a unit box onto the square around the circle, so the bolt's points can be given as
    // fractions.
    cairo_translate(c.cr, c.w / 2 - r, c.h / 2 - r);
    cairo_scale(c.cr, 2 * r, 2 * r);
    polygon(c.cr, {{0.58, 0.08},
                   {0.26, 0.55},
                   {0.48, 0.55},
                   {0.40, 0.92},
                   {0.76, 0.42},
                   {0.54, 0.42},
                   {0.66, 0.08}});
    // Back to pixels before stroking, so the outline's width is the pixel value given below.
    cairo_restore(c.cr);
    fillAndEdge(c.cr, {1, 0.92, 0.3}, {0.45, 0.3, 0.02}, std::max(1.0, r * 0.05));
}

void drawChest(const Canvas& c) {
    // colour= comes first, then the quality from the setting or the name's last digit, then gold.
    // The fallback 0 stands for "no quality found", which is why it is tested as a condition.
    const Colour bands = c.entry.settings.count("colour") ? c.colour(kGold)
                         : c.quality(0)                   ? qualityColour(c.quality(0))
                                                          : kGold;
    const double s = c.small();
    cairo_save(c.cr);
    // A unit box centred both ways, unlike unitBox, which stands on the bottom. Pen widths below
    // are fractions of it.
    cairo_translate(c.cr, (c.w - s) / 2, (c.h - s) / 2);
    cairo_scale(c.cr, s, s);
    roundedRect(c.cr, 0.12, 0.46, 0.76, 0.42, 0.04);
    verticalGradient(c.cr, 0.46, 0.88, {0.62, 0.38, 0.18}, {0.38, 0.22, 0.10});
    cairo_fill(c.cr);
    cairo_move_to(c.cr, 0.10, 0.48);
    // Both control points are at the same height, which gives the lid an even arch.
    cairo_curve_to(c.cr, 0.10, 0.14, 0.90, 0.14, 0.90, 0.48);
    cairo_close_path(c.cr);
    verticalGradient(c.cr, 0.2, 0.48, {0.72, 0.46, 0.22}, {0.48, 0.28, 0.12});
    cairo_fill(c.cr);
    // The bands run over lid and body alike, so they are drawn after both.
    for (const double x : {0.28, 0.72}) {
        cairo_rectangle(c.cr, x - 0.04, 0.22, 0.08, 0.66);
        setColour(c.cr, bands);
        cairo_fill(c.cr);
    }
    line(c.cr, 0.1, 0.48, 0.9, 0.48, 0.03, darker(bands, 0.3));
    // The lock covers the seam between lid and body, so it comes after the line above.
    roundedRect(c.cr, 0.42, 0.42, 0.16, 0.18, 0.03);
    fillAndEdge(c.cr, bands, kInk, 0.012);
    cairo_arc(c.cr, 0.5, 0.5, 0.025, 0, 2 * M_PI);
    setColour(c.cr, kInk);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
}

void drawGoods(const Canvas& c) {
    const Colour tone = c.colour({0.6, 0.6, 0.62});
    const double r = c.small() * 0.42;
    const double x = c.w / 2;
    const double y = c.h / 2;
    for (int i = 0; i < 16; ++i) {  // a cog: eight teeth
        const double a0 = i * M_PI / 8;
        const double radius = i % 2 == 0 ? r : r * 0.78;
        // Sixteen arcs of 22.5 degrees alternate between two radii. Cairo joins each arc to the
        // end of the one before with a straight line, and those lines form the sides of the teeth.
        cairo_arc(c.cr, x, y, radius, a0, a0 + M_PI / 8);
    }
    cairo_close_path(c.cr);
    cairo_new_sub_path(c.cr);
    // Drawn in the opposite direction to the teeth, so the default winding rule leaves the middle
    // open when the cog is filled.
    cairo_arc_negative(c.cr, x, y, r * 0.3, 2 * M_PI, 0);
    radialFill(c.cr, x - r * 0.3, y - r * 0.3, r * 1.6, lighter(tone, 0.5), darker(tone, 0.4));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, std::max(1.0, r * 0.06));
    setColour(c.cr, darker(tone, 0.65));
    cairo_stroke(c.cr);
    // The text sits over the hole in the middle. Its box of 0.9 radii is wider than the hole, so
    // larger glyphs overlap the cog.
    emblemText(c, c.entry.setting("text"), x, y, r * 0.9, {1, 1, 1});
}

void drawFragment(const Canvas& c) {
    const Colour tone = qualityColour(c.quality(1));
    cairo_save(c.cr);
    // The shard is laid out in a centred unit box. The box is undone before painting, so the
    // gradient and the outline use pixels.
    cairo_translate(c.cr, (c.w - c.small()) / 2, (c.h - c.small()) / 2);
    cairo_scale(c.cr, c.small(), c.small());
    polygon(c.cr, {{0.18, 0.10},
                   {0.62, 0.06},
                   {0.70, 0.22},
                   {0.90, 0.30},
                   {0.84, 0.62},
                   {0.92, 0.86},
                   {0.50, 0.94},
                   {0.40, 0.80},
                   {0.10, 0.86},
                   {0.16, 0.52},
                   {0.06, 0.34}});
    cairo_restore(c.cr);
    verticalGradient(c.cr, 0, c.h, lighter(tone, 0.4), darker(tone, 0.4));
    cairo_fill_preserve(c.cr);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(c.cr, std::max(1.0, c.small() * 0.04));
    setColour(c.cr, {1, 1, 1});
    cairo_stroke(c.cr);
    // a helmeted head on the shard and a crack across it
    const double s = c.small();
    const double ox = (c.w - s) / 2;
    const double oy = (c.h - s) / 2;
    // Head and helmet share one translucent dark source, so they read as a shadow on the shard,
    // denser where the two overlap.
    cairo_arc(c.cr, ox + 0.5 * s, oy + 0.5 * s, 0.16 * s, 0, 2 * M_PI);
    setColour(c.cr, darker(tone, 0.55), 0.8);
    cairo_fill(c.cr);
    cairo_arc(c.cr, ox + 0.5 * s, oy + 0.46 * s, 0.18 * s, M_PI, 2 * M_PI);
    cairo_fill(c.cr);
    // An open line from the top to the bottom of the shard, stroked and not filled.
    cairo_move_to(c.cr, ox + 0.62 * s, oy + 0.06 * s);
    cairo_line_to(c.cr, ox + 0.55 * s, oy + 0.35 * s);
    cairo_line_to(c.cr, ox + 0.68 * s, oy + 0.6 * s);
    cairo_line_to(c.cr, ox + 0.50 * s, oy + 0.94 * s);
    cairo_set_line_width(c.cr, std::max(1.0, s * 0.025));
    setColour(c.cr, {1, 1, 1}, 0.8);
    cairo_stroke(c.cr);
}

void drawIcon(const Canvas& c) {
    // The default colour comes from the path, so icons without a colour stay distinct and keep
    // their colour from run to run.
    const Colour tone = c.colour(hashedColour(c.entry.path));
    const double rim = std::max(1.5, c.small() * 0.05);
    roundedRect(c.cr, rim / 2, rim / 2, c.w - rim, c.h - rim, c.small() * 0.18);
    radialFill(c.cr, c.w / 2, c.h * 0.4, std::max(c.w, c.h) * 0.7, lighter(tone, 0.45),
               darker(tone, 0.45));
    cairo_fill_preserve(c.cr);
    cairo_set_line_width(c.cr, rim);
    setColour(c.cr, darker(tone, 0.65));
    cairo_stroke(c.cr);
    // An inner border two and a half rims from the edge, stroked thinner and partly transparent.
    roundedRect(c.cr, rim * 2.5, rim * 2.5, c.w - 5 * rim, c.h - 5 * rim, c.small() * 0.12);
    cairo_set_line_width(c.cr, std::max(1.0, rim / 2));
    setColour(c.cr, lighter(tone, 0.6), 0.7);
    cairo_stroke(c.cr);
    const std::string text = c.entry.setting("text");
    // Without a text a star fills the middle. emblemText below then returns at once, so the two do
    // not overlap.
    if (text.empty()) {
        star(c.cr, c.w / 2, c.h / 2, c.small() * 0.28, c.small() * 0.12);
        setColour(c.cr, lighter(tone, 0.7));
        cairo_fill(c.cr);
    }
    emblemText(c, text, c.w / 2, c.h / 2, c.small() * 0.58, {1, 1, 0.95});
}

void drawWord(const Canvas& c) {
    const std::string text = c.entry.setting("text");
    const Colour tone = c.colour(kGold);
    // Starts from 80% of the height and shrinks until the ink fits 90% of the width and 75% of the
    // height.
    const double size = fittingSize(c.cr, c.font, text, c.w * 0.9, c.h * 0.75, c.h * 0.8);
    // Also selects the font and size on the context, which the cairo_text_path call below needs.
    const cairo_text_extents_t e = textExtents(c.cr, c.font, text, size);
    cairo_move_to(c.cr, c.w / 2 - e.x_bearing - e.width / 2, c.h / 2 - e.y_bearing - e.height / 2);
    cairo_text_path(c.cr, text.c_str());
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is stroked first and kept, then the fill covers its inner half. outlinedText
    // takes a single fill colour, so the gradient needs these steps spelled out.
    cairo_set_line_width(c.cr, std::max(2.0, size / 6));
    setColour(c.cr, darker(tone, 0.8));
    cairo_stroke_preserve(c.cr);
    // The gradient spans the ink's own height, so the text runs through the full range of tones
    // whatever its size.
    verticalGradient(c.cr, c.h / 2 - e.height / 2, c.h / 2 + e.height / 2, lighter(tone, 0.6),
                     darker(tone, 0.25));
    cairo_fill(c.cr);
}

void drawGlow(const Canvas& c) {
    const Colour tone = c.colour({1, 0.9, 0.5});
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2, c.h / 2);
    // Scales both directions separately, so a picture that is not square gets an oval glow that
    // reaches its four sides.
    cairo_scale(c.cr, c.w / 2, c.h / 2);
    cairo_arc(c.cr, 0, 0, 1, 0, 2 * M_PI);
    // Almost opaque in the middle and fully transparent at the radius, so the glow ends without a
    // visible edge.
    radialFill(c.cr, 0, 0, 1, lighter(tone, 0.6), tone, 0.95, 0);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
}

void drawRing(const Canvas& c) {
    const Colour tone = c.colour({0.1, 0.1, 0.12});
    const double r = c.small() / 2;
    // With a pen of 0.3 the ring spans 0.69 to 0.99 of the radius, which keeps it just inside the
    // picture. The middle stays empty.
    cairo_arc(c.cr, c.w / 2, c.h / 2, r * 0.84, 0, 2 * M_PI);
    cairo_set_line_width(c.cr, r * 0.3);
    setColour(c.cr, tone, 0.7);
    cairo_stroke(c.cr);
}

// --- Battlefield objects --------------------------------------------------------------------

void spokedWheel(cairo_t* cr, double x, double y, double r, int spokes) {
    // Two discs, the smaller and lighter one on top, leave a dark band that reads as the rim. With
    // its outline the wheel reaches 0.96 of `r`.
    cairo_arc(cr, x, y, r * 0.92, 0, 2 * M_PI);
    fillAndEdge(cr, darker(kWood, 0.15), kInk, r * 0.08);
    cairo_arc(cr, x, y, r * 0.78, 0, 2 * M_PI);
    setColour(cr, lighter(kWood, 0.1));
    cairo_fill(cr);
    for (int s = 0; s < spokes; ++s) {
        // The spokes divide the full turn evenly, and the hub drawn afterwards hides where they
        // meet.
        const double a = s * 2 * M_PI / spokes;
        line(cr, x, y, x + r * 0.8 * std::cos(a), y + r * 0.8 * std::sin(a), r * 0.1,
             darker(kWood, 0.45));
    }
    cairo_arc(cr, x, y, r * 0.18, 0, 2 * M_PI);
    fillAndEdge(cr, kSteel, kInk, r * 0.04);
}

void drawCatapult(const Canvas& c) {
    cairo_t* cr = c.cr;
    // The arm is a picture of its own, drawn upright.
    if (c.entry.setting("part") == "arm") {  // the throwing beam with its cup at the top
        // Twice the same line, first dark and wide, then in wood and narrower, which leaves an
        // outline around the beam.
        line(cr, c.w / 2, c.h * 0.96, c.w / 2, c.h * 0.18, c.w * 0.34, kInk);
        line(cr, c.w / 2, c.h * 0.96, c.w / 2, c.h * 0.18, c.w * 0.26, kWood);
        ellipse(cr, c.w / 2, c.h * 0.12, c.w * 0.46, c.h * 0.08);
        fillAndEdge(cr, darker(kWood, 0.3), kInk, 1.5);
        // The stone lying in the cup.
        cairo_arc(cr, c.w / 2, c.h * 0.1, c.w * 0.26, 0, 2 * M_PI);
        setColour(cr, {0.45, 0.43, 0.40});
        cairo_fill(cr);
        return;
    }
    // The frame: a bed on wheels with uprights and a counterweight box.
    const double s = c.small() / 250;
    // `s` is 1 when the shorter side is 250 pixels, so pens and small parts given as multiples of
    // it keep their share at other sizes.
    cairo_rectangle(cr, c.w * 0.08, c.h * 0.55, c.w * 0.84, c.h * 0.14);
    fillAndEdge(cr, kWood, kInk, 2 * s);
    polygon(cr, {{c.w * 0.30, c.h * 0.56},
                 {c.w * 0.46, c.h * 0.12},
                 {c.w * 0.54, c.h * 0.12},
                 {c.w * 0.70, c.h * 0.56}});
    setColour(cr, darker(kWood, 0.2));
    cairo_set_line_width(cr, 10 * s);
    // The uprights are stroked and not filled, so the frame stays open between them.
    cairo_stroke(cr);
    line(cr, c.w * 0.36, c.h * 0.38, c.w * 0.64, c.h * 0.38, 8 * s, darker(kWood, 0.3));
    roundedRect(cr, c.w * 0.10, c.h * 0.32, c.w * 0.16, c.h * 0.23, 4 * s);
    fillAndEdge(cr, {0.40, 0.38, 0.36}, kInk, 2 * s);
    cairo_arc(cr, c.w * 0.5, c.h * 0.14, 9 * s, 0, 2 * M_PI);
    fillAndEdge(cr, kSteel, kInk, 2 * s);
    for (const double x : {0.22, 0.78}) {
        // Centre 0.78 and radius 0.2 of the height put the wheels just above the bottom edge, in
        // front of the bed.
        spokedWheel(cr, c.w * x, c.h * 0.78, c.h * 0.2, 8);
    }
}

void drawWheel(const Canvas& c) {
    spokedWheel(c.cr, c.w / 2, c.h / 2, c.small() / 2, 10);
}

// A chariot's mounted weapon: a ballista on a swivel, pointing right.
void drawTurret(const Canvas& c) {
    cairo_t* cr = c.cr;
    const Colour tone = c.colour({0.5, 0.5, 0.55});
    const double lw = std::max(1.0, c.h * 0.04);
    // The mount at the left goes first, so the stock laid across it covers its upper part.
    roundedRect(cr, c.w * 0.04, c.h * 0.55, c.w * 0.3, c.h * 0.4, c.h * 0.08);
    fillAndEdge(cr, darker(tone, 0.2), kInk, lw);
    roundedRect(cr, c.w * 0.1, c.h * 0.36, c.w * 0.84, c.h * 0.22, c.h * 0.08);
    verticalGradient(cr, c.h * 0.36, c.h * 0.58, lighter(tone, 0.35), darker(tone, 0.3));
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // The bow is an open curve bulging forward, drawn across the stock near its front.
    cairo_move_to(cr, c.w * 0.62, c.h * 0.04);
    cairo_curve_to(cr, c.w * 0.72, c.h * 0.3, c.w * 0.72, c.h * 0.64, c.w * 0.62, c.h * 0.92);
    cairo_set_line_width(cr, lw * 2);
    setColour(cr, kWood);
    cairo_stroke(cr);
    polygon(cr, {{c.w * 0.94, c.h * 0.3}, {c.w * 0.99, c.h * 0.47}, {c.w * 0.94, c.h * 0.64}});
    fillAndEdge(cr, kSteel, kInk, lw / 2);
}

void drawTower(const Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.w;
    const double h = c.h;
    const double lw = std::max(2.0, w * 0.03);
    // legs narrowing to the platform, cross braces
    for (const auto& [bottom, top] : {std::pair{0.14, 0.26}, std::pair{0.86, 0.74}}) {
        // Each leg is two lines on top of each other, the wider one in ink, which outlines the
        // wood.
        line(cr, w * bottom, h * 0.98, w * top, h * 0.34, lw * 2, kInk);
        line(cr, w * bottom, h * 0.98, w * top, h * 0.34, lw * 1.4, kWood);
    }
    for (double y = 0.45; y < 0.95; y += 0.16) {
        line(cr, w * 0.2, h * y, w * 0.8, h * (y + 0.14), lw, darker(kWood, 0.2));
        line(cr, w * 0.8, h * y, w * 0.2, h * (y + 0.14), lw, darker(kWood, 0.2));
    }
    // platform with a parapet and a roof
    cairo_rectangle(cr, w * 0.14, h * 0.26, w * 0.72, h * 0.1);
    fillAndEdge(cr, lighter(kWood, 0.1), kInk, lw / 2);
    for (double x = 0.16; x < 0.84; x += 0.12) {
        // The blocks of the parapet are collected in one path and painted together below. They
        // stand on the platform's upper edge at 0.26.
        cairo_rectangle(cr, w * x, h * 0.21, w * 0.07, h * 0.05);
    }
    fillAndEdge(cr, lighter(kWood, 0.1), kInk, lw / 2);
    polygon(cr, {{w * 0.06, h * 0.14}, {w * 0.5, h * 0.02}, {w * 0.94, h * 0.14}});
    fillAndEdge(cr, {0.55, 0.18, 0.12}, kInk, lw / 2);
    // The posts between parapet and roof are added last, and their round ends overlap both.
    line(cr, w * 0.22, h * 0.14, w * 0.22, h * 0.21, lw, kWood);
    line(cr, w * 0.78, h * 0.14, w * 0.78, h * 0.21, lw, kWood);
}

void drawCaltrops(const Canvas& c) {
    cairo_t* cr = c.cr;
    // Frames 1 to 5 of the name raise the spikes out of the ground.
    const int frame = c.quality(5);
    // Frame 1 gives 0.4 and frame 5 gives 1. The kind takes no quality= setting, so the frame
    // comes from the name's last digit, and a name without one shows the spikes fully raised.
    const double rise = 0.4 + 0.15 * (frame - 1);
    ellipse(cr, c.w / 2, c.h * 0.8, c.w * 0.46, c.h * 0.14);
    setColour(cr, {0.35, 0.27, 0.18}, 0.8);
    cairo_fill(cr);
    for (const double x : {0.2, 0.4, 0.6, 0.8}) {
        // The two inner spikes get the full height and the outer ones three quarters of it. At
        // frame 5 an inner tip is at 0.2 of the height, at frame 1 at 0.56. The comparison is
        // exact because both sides use the same literals.
        const double tip = c.h * (0.8 - 0.6 * rise * (x == 0.4 || x == 0.6 ? 1 : 0.75));
        polygon(cr, {{c.w * (x - 0.07), c.h * 0.8}, {c.w * x, tip}, {c.w * (x + 0.07), c.h * 0.8}});
        // Runs across the spike from light to dark, which makes it look like a lit metal point;
        // verticalGradient cannot do this.
        cairo_pattern_t* p = cairo_pattern_create_linear(c.w * (x - 0.07), 0, c.w * (x + 0.07), 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.9, 0.95);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.36, 0.4);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void drawFence(const Canvas& c) {
    cairo_t* cr = c.cr;
    const bool broken = c.entry.setting("part") == "broken";
    // Four stakes share the width, with a gap of a tenth of a stake on both sides of each.
    const double stake = c.w / 4;
    for (int i = 0; i < 4; ++i) {
        const double x = i * stake;
        // Whole stakes differ only slightly, with tops at 12% and 16% of the height. Broken ones
        // stand at 35% and 55%, so the row looks ragged.
        const double top = c.h * (broken ? (i % 2 ? 0.55 : 0.35) : 0.12 + 0.04 * (i % 2));
        polygon(cr, {{x + stake * 0.1, c.h * 0.98},
                     {x + stake * 0.1, top + stake * 0.4},
                     {x + stake * 0.5, top},
                     {x + stake * 0.9, top + stake * 0.4},
                     {x + stake * 0.9, c.h * 0.98}});
        verticalGradient(cr, top, c.h, lighter(kWood, 0.25), darker(kWood, 0.2));
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, std::max(1.0, c.w * 0.02));
        cairo_stroke(cr);
    }
    // The rails come after the stakes and lie across them. A broken fence loses the upper rail,
    // which would otherwise hang above its shorter stakes.
    for (const double y : {0.45, 0.75}) {
        if (broken && y < 0.5) {
            continue;
        }
        line(cr, c.w * 0.02, c.h * y, c.w * 0.98, c.h * (y + 0.04), c.h * 0.06, darker(kWood, 0.4));
    }
}

// Each character in its cell from the start character on, centred, outlined, clipped to it.
void drawGlyphs(const Canvas& c) {
    const GlyphCells cells = glyphCellsOf(c.entry);
    const std::string chars = c.entry.setting("chars");
    // Without shown= the characters stand for themselves. With it, chars= picks the cell and
    // shown= what is drawn there; the manifest check made both the same length, so one index
    // serves for both.
    const std::string shown = c.entry.setting("shown", chars);
    const Colour fill = c.colour({1, 1, 1});
    // The largest size at which a glyph and its outline keep clear of the cell's edges (and a
    // pixel more for smoothing).
    const auto fitting = [&](const std::string& glyphs) {
        double size = cells.height;
        // The outline depends on the size and the size on the room the outline leaves. The first
        // pass works with the outline for the full cell height, the second with the one for the
        // size just found. In a 60 pixel cell the first pass leaves 60 - 10 - 4 = 46.
        for (int pass = 0; pass < 2; ++pass) {
            const double outline = std::max(1.0, size / 12);
            size = cells.height;
            for (char ch : glyphs) {
                // The smallest result over the glyphs wins, so the size suits the widest of them.
                size = std::min(size, fittingSize(c.cr, c.font, std::string(1, ch),
                                                  cells.width - 2 * outline - 4,
                                                  cells.height - 2 * outline - 4, cells.height));
            }
        }
        return size;
    };
    // The digits share one size; a wider sign shrinks alone.
    std::string digits;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(digits),
                 [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
    // A strip without digits has no common size to keep, so the whole of `shown` is fitted
    // together.
    const double size = fitting(digits.empty() ? shown : digits);
    // Rounds down to whole cells in the same way as checkGlyphStrip, whose capacity test depends
    // on this layout.
    const int columns = static_cast<int>(c.w) / cells.width;
    for (size_t i = 0; i < chars.size(); ++i) {
        // Cells fill row by row. With start '0' and 10 columns of 32x32, ':' has index 10 and
        // lands at x = 0, y = 32. The division must stay in integers to give the row.
        const int index = static_cast<unsigned char>(chars[i]) - cells.start;
        const double x = index % columns * cells.width;
        const double y = index / columns * cells.height;
        // Clips add up by intersection, so without the restore at the end of the loop the next
        // cell would have nothing left to draw in.
        cairo_save(c.cr);
        cairo_rectangle(c.cr, x, y, cells.width, cells.height);
        cairo_clip(c.cr);
        // Digits keep the shared size, while a wider sign such as '%' may come out smaller on its
        // own.
        const double own = std::min(size, fitting(std::string(1, shown[i])));
        outlinedText(c.cr, c.font, std::string(1, shown[i]), x + cells.width / 2.0,
                     y + cells.height / 2.0, own, fill, kInk, std::max(1.0, own / 12));
        cairo_restore(c.cr);
    }
}

}  // namespace

// Draws one entry onto a surface that the caller owns and that should have the entry's size. The
// entry must have passed the manifest checks, as the drawings index and divide by its settings.
void drawPicture(const Entry& entry, cairo_surface_t* surface, const Font& font) {
    // Needs a row for each picture kind of the manifest's table. The at() below throws
    // std::out_of_range for a missing name, which includes the sound kinds.
    static const std::map<std::string, std::function<void(const Canvas&)>> drawings = {
        {"plain", drawPlain},
        {"backdrop", drawBackdrop},
        {"battlefield", drawBattlefield},
        {"board", drawBoard},
        {"frame", drawFrame},
        {"button", drawButton},
        {"bar", drawBar},
        {"checkbox", drawCheckbox},
        {"knob", drawKnob},
        {"arrow", drawArrow},
        {"soldier", drawSoldier},
        {"chariot", drawChariot},
        {"portrait", drawPortrait},
        {"projectile", drawProjectile},
        {"star", drawStar},
        {"badge", drawBadge},
        {"coin", drawCoin},
        {"yuanbao", drawYuanbao},
        {"stamina", drawStamina},
        {"chest", drawChest},
        {"goods", drawGoods},
        {"fragment", drawFragment},
        {"icon", drawIcon},
        {"word", drawWord},
        {"catapult", drawCatapult},
        {"tower", drawTower},
        {"caltrops", drawCaltrops},
        {"fence", drawFence},
        {"wheel", drawWheel},
        {"turret", drawTurret},
        {"glow", drawGlow},
        {"ring", drawRing},
        {"glyphs", drawGlyphs},
    };
    cairo_t* cr = cairo_create(surface);
    const Canvas canvas{cr, font, entry, static_cast<double>(entry.width),
                        static_cast<double>(entry.height)};
    // The drawings may leave a transform, clip or line cap behind. Restoring gives drawName a
    // context measured in pixels again.
    cairo_save(cr);
    drawings.at(entry.kind)(canvas);
    cairo_restore(cr);
    // A glyph strip's cells hold only their characters; a sliver has no room for a name.
    if (entry.kind != "glyphs" && entry.height >= 24) {
        drawName(cr, font, entry.name(), entry.width, entry.height);
    }
    // Releases the context but not the surface, which stays with the caller.
    cairo_destroy(cr);
}

}  // namespace art

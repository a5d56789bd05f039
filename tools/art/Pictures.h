#pragma once

#include <cairo.h>

#include "Manifest.h"
#include "Paint.h"

namespace art {

// Draws the line's picture by its kind onto `surface` (ARGB, the line's size, cleared).
void drawPicture(const Entry& entry, cairo_surface_t* surface, const Font& font);

}  // namespace art

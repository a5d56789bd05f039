#pragma once

#include <string>

#include "Manifest.h"

namespace art {

// The line's sound by its kind, as a mono 16-bit WAV file's bytes of the line's length.
std::string soundWav(const Entry& entry);

}  // namespace art

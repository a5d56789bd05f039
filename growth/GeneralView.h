#pragma once

#include <string>

#include "engine/base/Variant.h"
#include "engine/scene/Node.h"

// Reading a general's enriched catalogue row (data::General::generalRow) and showing its stars
// on the growth screens. Absent keys and nodes show nothing.

// The nested map under `key`; an empty map when there is none.
const engine::VariantMap& mapOf(const engine::VariantMap& map, const char* key);
// The value under `key`; the null Variant (0, empty text) when there is none.
const engine::Variant& valueOf(const engine::VariantMap& map, const char* key);

// The star images `prefix`1 to `prefix`5 under `root`: lit up to the quality, dark above it.
void showStars(engine::Node* root, const std::string& prefix, int quality);

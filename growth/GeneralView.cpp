/*
 * Lets growth screens read nested general data without testing for missing keys, and paints a
 * five-star quality row.
 */
#include "growth/GeneralView.h"

#include "core/UIHelpers.h"

using engine::Variant;
using engine::VariantMap;

const VariantMap& mapOf(const VariantMap& map, const char* key) {
    // Static, so the returned reference outlives the call.
    static const VariantMap none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second.asVariantMap();
}

const Variant& valueOf(const VariantMap& map, const char* key) {
    static const Variant none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

void showStars(engine::Node* root, const std::string& prefix, int quality) {
    // Quality 3 lights stars 1 to 3 and darkens 4 and 5; 0 darkens all five.
    for (int k = 1; k <= 5; ++k) {
        showPicture(seekChildByName(root, prefix + std::to_string(k)),
                    k <= quality ? "star1.png" : "hei1.png");
    }
}

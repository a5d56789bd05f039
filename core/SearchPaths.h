/*
 * Holds the ordered list of resource folders and hands it to the file utilities. Subfolders have
 * entries of their own beside their parent, as with "studioRes" and "studioRes/ui", so a new
 * subfolder needs its own line too. The array size is written out and must follow the list: with
 * too many entries it does not compile, but with too few the rest are null pointers, which the
 * loop would pass on as paths.
 */
#pragma once

#include <array>

#include "engine/platform/FileUtils.h"

// The resource folders the game looks in, in this order, after the packaged root. Start-up adds
// them and the screen tests add the same list.
inline constexpr std::array<const char*, 21> SEARCH_PATHS = {"sql",
                                                             "studioRes",
                                                             "studioRes/ui",
                                                             "studioRes/shibing",
                                                             "studioRes/zhanche",
                                                             "studioRes/toushiche",
                                                             "studioRes/dici",
                                                             "studioRes/jianta",
                                                             "studioRes/blood",
                                                             "studioRes/liba",
                                                             "battletips",
                                                             "battletips/battletips",
                                                             "particle",
                                                             "GeneralIcon",
                                                             "skill",
                                                             "skilleffect",
                                                             "pd",
                                                             "music",
                                                             "other",
                                                             "effects",
                                                             "battlebg"};

// Adds SEARCH_PATHS to the file utilities, in order.
inline void addSearchPaths() {
    // Runs front to back, so "sql" is added first and "battlebg" last; moving an entry changes
    // when its folder is searched.
    for (const char* path : SEARCH_PATHS) {
        engine::FileUtils::getInstance()->addSearchPath(path);
    }
}

#pragma once

#include <string>

namespace data {

// Whether play writes rows or values of the table: the player's own tables ("user" and
// "user_..."), and the packaged tables whose rows play changes (guide progress, stage progress,
// missions, login rewards, offers, slot-machine draws, chariots bought). Every other table is
// content: refilled from its seed and read once.
bool writtenByPlay(const std::string& table);

// Hands writtenByPlay to the table upgrade; start-up does it before the first upgrade.
void usePlayTables();

}  // namespace data

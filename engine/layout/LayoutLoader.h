#pragma once

#include <string>

namespace engine {

class Node;
class Timeline;

// Builds node trees from layout files (our own JSON format, see README.md in this folder) by
// the file names the game uses ("tuichu.csb"). Files are found through the file utilities and
// read once. Problems never stop a load: each is one log line naming the file and the node,
// and the faulty part is left out (an unknown node type or a nested layout that cannot be read
// becomes an empty node, a missing picture shows nothing, a missing or malformed file gives an
// empty root).
class LayoutLoader {
  public:
    // The file's root node, autoreleased; never null.
    static Node* createNode(const std::string& filename);
    // The file's timeline, autoreleased and not yet running; without frames when the file has
    // none. Never null.
    static Timeline* createTimeline(const std::string& filename);
    // Gives every widget below `root` that is sized or placed in percent its size and position
    // from its parent's content size, top down (after the root got its size).
    static void doLayout(Node* root);
    // Forgets the files read so far.
    static void purgeCache();
};

}  // namespace engine

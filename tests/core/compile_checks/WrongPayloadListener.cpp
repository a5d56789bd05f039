// Must not compile: "GOLD_CHANGE" carries an int, and a listener reading it as a float, a text
// or nothing would read the sender's value wrongly.
#include "core/Event.h"
#include "core/EventNames.h"

struct Screen : custom::Event {
    void listenToGold() {
        addListener(GOLD_CHANGE, [](float gold) { (void)gold; });
    }
};

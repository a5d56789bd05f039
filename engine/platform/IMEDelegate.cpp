/*
 * Clears a dying delegate from the dispatcher, so later typing cannot reach it.
 */
#include "engine/platform/IMEDelegate.h"

#include "engine/platform/IMEDispatcher.h"

namespace engine {

IMEDelegate::~IMEDelegate() {
    IMEDispatcher::getInstance()->detachDelegate(this);
}

}  // namespace engine

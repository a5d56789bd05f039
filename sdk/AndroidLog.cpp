/*
 * Writes a printf-style message in three steps: prefix, formatted text, newline.
 */
#include "sdk/AndroidLog.h"

#include <cstdarg>
#include <cstdio>

namespace android {

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    // Indexed by the enum's value, so the order must match LogPriority: WARN is 3 and gives W.
    static const char kLetters[] = "VDIWE";
    std::fprintf(stderr, "%c/%s: ", kLetters[static_cast<int>(priority)], tag);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace android

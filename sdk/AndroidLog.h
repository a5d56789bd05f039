#pragma once

namespace android {

// Stand-in for the Android log library: one line per call on standard error, as
// "<level letter>/<tag>: <message>".
enum class LogPriority { VERBOSE, DEBUG, INFO, WARN, ERROR };

void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace android

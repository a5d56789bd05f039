#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine_test {

// Keeps the OpenGL libraries (EGL, GL and Mesa's driver) loaded once a window has loaded them.
// Closing the last window unloads them, and what they still held then looks to LeakSanitizer
// like leaks it cannot even name; kept loaded, it stays reachable. Call it after making a
// window.
inline void keepGlLibrariesLoaded() {
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            for (const char* name : {"/libEGL", "/libGL", "/libglapi", "_dri.so"}) {
                if (std::strstr(info->dlpi_name, name)) {
                    static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
                    break;
                }
            }
            return 0;
        },
        &libraries);
    // Not inside the walk, which holds the loader's lock.
    for (const std::string& library : libraries) {
        dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace engine_test

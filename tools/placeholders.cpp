// Writes the packaged pictures and sounds listed in the art manifest into the resource folder,
// each drawn or synthesised by the kind its line names (tools/README.md). Files newer than both
// the manifest and this program are left alone; the rest are written on all cores.
//
// Usage: brimel_placeholders MANIFEST RES_DIR FONT
// Sounds are always WAV data: SDL_mixer tells formats by their content, not their names.
#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "art/Manifest.h"
#include "art/Pictures.h"
#include "art/Sounds.h"

namespace {

// Modification time in nanoseconds, -1 when the file is missing.
long long modified(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// JPEG has no alpha: the picture goes onto black and through SDL_image.
bool saveJpeg(cairo_surface_t* surface, const std::string& file) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(surface), width, height, 32,
        cairo_image_surface_get_stride(surface), SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) {
        return false;
    }
    const bool saved = IMG_SaveJPG(pixels, file.c_str(), 90) == 0;
    SDL_FreeSurface(pixels);
    return saved;
}

bool writePicture(const art::Entry& entry, const std::string& file, const art::Font& font) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    art::drawPicture(entry, surface, font);
    const bool written =
        endsWith(entry.path, ".jpg")
            ? saveJpeg(surface, file)
            : cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool writeSound(const art::Entry& entry, const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    return static_cast<bool>(out << art::soundWav(entry));
}

// Written through a temporary file, so a stopped build never leaves half a picture behind.
bool write(const art::Entry& entry, const std::string& target, const art::Font& font) {
    const std::string temporary = target + ".part";
    return makeFolders(target) &&
           (entry.picture ? writePicture(entry, temporary, font) : writeSound(entry, temporary)) &&
           std::rename(temporary.c_str(), target.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MANIFEST RES_DIR FONT\n", argv[0]);
        return 2;
    }
    const std::string manifest = argv[1];
    const std::string root = std::string(argv[2]) + "/";
    std::vector<art::Entry> entries;
    std::string error;
    if (!art::readManifest(manifest, entries, error)) {
        std::fprintf(stderr, "placeholders: %s\n", error.c_str());
        return 1;
    }
    // A new manifest or a new drawing program makes every file stale.
    const long long since = std::max(modified(manifest), modified("/proc/self/exe"));
    std::vector<const art::Entry*> stale;
    for (const art::Entry& entry : entries) {
        if (modified(root + entry.path) <= since) {
            stale.push_back(&entry);
        }
    }
    if (!stale.empty()) {
        const unsigned workers =
            std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), stale.size());
        std::vector<std::unique_ptr<art::Font>> fonts;
        for (unsigned i = 0; i < workers; ++i) {
            fonts.push_back(std::make_unique<art::Font>(argv[3]));
            if (!fonts.back()->opened()) {
                std::fprintf(stderr, "placeholders: cannot open the font %s\n", argv[3]);
                return 1;
            }
        }
        std::atomic<size_t> next{0};
        std::mutex failures;
        std::vector<std::string> failed;
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < workers; ++i) {
            threads.emplace_back([&, i] {
                for (size_t k; (k = next++) < stale.size();) {
                    const std::string target = root + stale[k]->path;
                    if (!write(*stale[k], target, *fonts[i])) {
                        std::lock_guard<std::mutex> lock(failures);
                        failed.push_back(target);
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        fonts.clear();
        cairo_debug_reset_static_data();  // drops cairo's hold on the fonts before they close
        if (!failed.empty()) {
            for (const std::string& target : failed) {
                std::fprintf(stderr, "placeholders: cannot write %s\n", target.c_str());
            }
            return 1;
        }
    }
    std::printf("placeholders: %zu written, %zu listed\n", stale.size(), entries.size());
    return 0;
}

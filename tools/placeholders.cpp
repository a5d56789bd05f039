// Writes the placeholder pictures and sounds listed in the art manifest into the resource
// folder: each picture a flat shape of its pixel size with its name on it, each sound a short
// tone. Files newer than the manifest are left alone.
//
// Usage: brimel_placeholders MANIFEST RES_DIR FONT
//
// Manifest lines (# starts a comment):
//   <path under res/> <width>x<height> [rect|ellipse]   a .png or .jpg picture
//   <path under res/> <seconds>                         a .wav, .mp3 or .ogg sound
// Sounds are always WAV data: SDL_mixer tells formats by their content, not their names.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    int line;
    std::string path;
    bool picture;
    int width = 0;
    int height = 0;
    bool ellipse = false;
    double seconds = 0;
};

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool isPicture(const std::string& path) {
    return endsWith(path, ".png") || endsWith(path, ".jpg");
}

bool isSound(const std::string& path) {
    return endsWith(path, ".wav") || endsWith(path, ".mp3") || endsWith(path, ".ogg");
}

// False (with a message) on the first malformed line.
bool readManifest(const std::string& file, std::vector<Entry>& entries) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "placeholders: cannot read %s\n", file.c_str());
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const size_t comment = text.find('#');
        std::istringstream fields(text.substr(0, comment));
        Entry entry{number, "", false};
        std::string size;
        std::string shape;
        if (!(fields >> entry.path)) {
            continue;
        }
        fields >> size >> shape;
        bool good = entry.path.find("..") == std::string::npos && entry.path[0] != '/';
        if (good && isPicture(entry.path)) {
            entry.picture = true;
            char x = 0;
            std::istringstream dimensions(size);
            good = static_cast<bool>(dimensions >> entry.width >> x >> entry.height) && x == 'x' &&
                   entry.width > 0 && entry.height > 0 && entry.width <= 4096 &&
                   entry.height <= 4096 && (shape.empty() || shape == "rect" || shape == "ellipse");
            entry.ellipse = shape == "ellipse";
        } else if (good && isSound(entry.path)) {
            std::istringstream length(size);
            good = static_cast<bool>(length >> entry.seconds) && entry.seconds > 0 &&
                   entry.seconds <= 60 && shape.empty();
        } else {
            good = false;
        }
        if (!good) {
            std::fprintf(stderr, "placeholders: %s:%d: cannot read \"%s\"\n", file.c_str(), number,
                         text.c_str());
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

uint32_t hashOf(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.find_last_of('.'));
}

double modified(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_mtime) : -1.0;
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

// A shade of the name's own hue.
SDL_Color colourOf(const std::string& name) {
    const double hue = (hashOf(name) % 360) / 60.0;
    const double s = 0.55;
    const double v = 0.85;
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const double m = v - c;
    return SDL_Color{static_cast<Uint8>((r + m) * 255), static_cast<Uint8>((g + m) * 255),
                     static_cast<Uint8>((b + m) * 255), 255};
}

void writeName(SDL_Surface* canvas, const std::string& name, const std::string& fontPath,
               SDL_Color fill) {
    const bool dark = fill.r * 0.3 + fill.g * 0.59 + fill.b * 0.11 > 140;
    const SDL_Color ink = dark ? SDL_Color{20, 20, 20, 255} : SDL_Color{250, 250, 250, 255};
    for (int size = std::min(48, canvas->h / 2); size >= 6; size -= 2) {
        TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
        if (!font) {
            return;
        }
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, name.c_str(), &w, &h);
        if (w <= canvas->w - 4 || size <= 6) {
            SDL_Surface* text = TTF_RenderUTF8_Blended(font, name.c_str(), ink);
            if (text) {
                SDL_Rect place = {(canvas->w - text->w) / 2, (canvas->h - text->h) / 2, text->w,
                                  text->h};
                SDL_BlitSurface(text, nullptr, canvas, &place);
                SDL_FreeSurface(text);
            }
            TTF_CloseFont(font);
            return;
        }
        TTF_CloseFont(font);
    }
}

bool writePicture(const Entry& entry, const std::string& target, const std::string& fontPath) {
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        return false;
    }
    const SDL_Color fill = colourOf(entry.path);
    const Uint32 inside = SDL_MapRGBA(canvas->format, fill.r, fill.g, fill.b, 255);
    const Uint32 edge = SDL_MapRGBA(canvas->format, fill.r / 2, fill.g / 2, fill.b / 2, 255);
    const Uint32 clear = SDL_MapRGBA(canvas->format, 0, 0, 0, 0);
    const int border = std::max(1, std::min(entry.width, entry.height) / 32);
    SDL_LockSurface(canvas);
    for (int y = 0; y < entry.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) +
                                              static_cast<ptrdiff_t>(y) * canvas->pitch);
        for (int x = 0; x < entry.width; ++x) {
            bool in = true;
            bool rim =
                x < border || y < border || x >= entry.width - border || y >= entry.height - border;
            if (entry.ellipse) {
                const double dx = (x + 0.5) / entry.width * 2 - 1;
                const double dy = (y + 0.5) / entry.height * 2 - 1;
                const double r = dx * dx + dy * dy;
                const double rimAt = 1 - 2.0 * border / std::min(entry.width, entry.height);
                in = r <= 1;
                rim = r > rimAt * rimAt;
            }
            row[x] = !in ? clear : rim ? edge : inside;
        }
    }
    SDL_UnlockSurface(canvas);
    writeName(canvas, baseName(entry.path), fontPath, fill);
    const std::string temporary = target + ".part";
    const bool written = endsWith(entry.path, ".jpg")
                             ? IMG_SaveJPG(canvas, temporary.c_str(), 90) == 0
                             : IMG_SavePNG(canvas, temporary.c_str()) == 0;
    SDL_FreeSurface(canvas);
    return written && std::rename(temporary.c_str(), target.c_str()) == 0;
}

void putLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

bool writeSound(const Entry& entry, const std::string& target) {
    const int rate = 22050;
    const int samples = static_cast<int>(entry.seconds * rate);
    const double pitch = 220.0 + hashOf(entry.path) % 660;
    const int fade = rate / 50;
    std::string data;
    data.reserve(static_cast<size_t>(samples) * 2);
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = std::min(1.0, std::min(i, samples - 1 - i) / double(fade));
        const double wave =
            std::sin(2 * M_PI * pitch * t) * 0.7 + std::sin(2 * M_PI * pitch * 1.5 * t) * 0.3;
        putLittle(data, static_cast<uint16_t>(static_cast<int16_t>(wave * envelope * 8000)), 2);
    }
    std::string wav = "RIFF";
    putLittle(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    putLittle(wav, 16, 4);
    putLittle(wav, 1, 2);  // PCM
    putLittle(wav, 1, 2);  // mono
    putLittle(wav, rate, 4);
    putLittle(wav, rate * 2, 4);
    putLittle(wav, 2, 2);
    putLittle(wav, 16, 2);
    wav += "data";
    putLittle(wav, static_cast<uint32_t>(data.size()), 4);
    wav += data;
    const std::string temporary = target + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        if (!(out << wav)) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MANIFEST RES_DIR FONT\n", argv[0]);
        return 2;
    }
    const std::string manifest = argv[1];
    const std::string root = std::string(argv[2]) + "/";
    const std::string fontPath = argv[3];
    std::vector<Entry> entries;
    if (!readManifest(manifest, entries)) {
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "placeholders: SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    const double since = modified(manifest);
    int made = 0;
    for (const Entry& entry : entries) {
        const std::string target = root + entry.path;
        if (modified(target) > since) {
            continue;
        }
        const bool written =
            makeFolders(target) &&
            (entry.picture ? writePicture(entry, target, fontPath) : writeSound(entry, target));
        if (!written) {
            std::fprintf(stderr, "placeholders: cannot write %s\n", target.c_str());
            return 1;
        }
        ++made;
    }
    std::printf("placeholders: %d written, %zu listed\n", made, entries.size());
    TTF_Quit();
    return 0;
}

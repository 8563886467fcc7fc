/*
 * Turns PNG bytes into SDL surfaces and surfaces into PNG files: stb codes in memory, and
 * SDL_ConvertPixels changes between its byte order and the surface's format. stb is built without
 * its own file access, so loadPngFile() reads the file and hands the bytes to loadPng(), and
 * savePng() writes through a callback. The caller owns a returned surface.
 */
#include "sdl_png.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace app {

SDL_Surface* loadPng(const std::string& bytes, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so a picture without alpha comes
    // out opaque.
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        error = std::string("not a PNG picture (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        // stb gives R, G, B, A bytes: SDL's ABGR8888 on a little-endian machine, RGBA8888 in bytes.
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, px, w * 4, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    } else {
        error = SDL_GetError();
    }
    stbi_image_free(px);
    return s;
}

SDL_Surface* loadPngFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadPng(bytes, error);
}

bool savePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    const int w = surface->w, h = surface->h;
    // Rows lie tight here, w * 4 bytes each, while the surface's pitch may include padding.
    std::vector<unsigned char> rgba(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                          rgba.data(), w * 4) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    auto put = [](void* file, void* data, int size) { std::fwrite(data, 1, std::size_t(size), static_cast<std::FILE*>(file)); };
    bool ok = stbi_write_png_to_func(put, f, w, h, 4, rgba.data(), w * 4) != 0;
    // fclose stands first in the && so that the file is closed even when encoding failed. It also
    // writes out what is still buffered, so an error at that point makes the result false.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace app

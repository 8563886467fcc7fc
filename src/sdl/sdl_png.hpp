#pragma once
// PNG pictures for the window without an image library of SDL's: the window's icon is read, and a
// script's `shot` written, with the header-only stb decoder and encoder (Debian's libstb-dev).
#include <SDL.h>

#include <string>

namespace app {

// A surface of the PNG held in `bytes` (ARGB8888), or null with the reason in `error`.
SDL_Surface* loadPng(const std::string& bytes, std::string& error);
// The same, read from a file.
SDL_Surface* loadPngFile(const std::string& path, std::string& error);
// Writes the surface (any format SDL converts from) as a PNG file. False with the reason.
bool savePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace app

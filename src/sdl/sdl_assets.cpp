#include "sdl_assets.hpp"

#include "sdl/sdl_png.hpp"

#include <thread>

namespace app {

bool SdlAssetReader::read(const std::string& name, std::string& out, std::string& error) const {
    out.clear();
    bool found = false;
    error = eng::assets::checkFile(name, found);
    if (found && !error.empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
    if (!rw) {
        error = eng::assets::missing();
        return false;
    }
    Sint64 size = SDL_RWsize(rw);   // -1 where the source cannot tell
    bool ok = size <= Sint64(eng::kMaxAssetBytes);
    if (!ok) error = eng::assets::tooLarge();
    else
        ok = eng::assets::readBounded([rw](char* buf, std::size_t n) { return long(SDL_RWread(rw, buf, 1, n)); },
                                      out, error);
    // SDL's read says 0 both at the end and on an error: a short read of a known size is an error.
    if (ok && size >= 0 && Sint64(out.size()) != size) {
        out.clear();
        error = eng::assets::missing();
        ok = false;
    }
    SDL_RWclose(rw);
    return ok;
}

namespace {
std::thread::id mainThread;   // where sdlAssets() was first asked for: the thread of the window
}

void endAssetThread() {
    // Never on the window's thread (a deferred read runs there), whose storage SDL still uses.
    if (std::this_thread::get_id() != mainThread) SDL_TLSCleanup();
}

const eng::AssetReader& sdlAssets() {
    static const SdlAssetReader reader = [] {
        mainThread = std::this_thread::get_id();
        return SdlAssetReader();
    }();
    return reader;
}

bool setWindowIcon(SDL_Window* window, const eng::AssetReader& assets, const std::string& dataDir, std::string& error) {
    std::string name = dataDir + "/icons/biblegames-64.png", data, why;
    if (!assets.read(name, data, why)) {
        error = "cannot read the icon " + name + ": " + why;
        return false;
    }
    SDL_Surface* icon = loadPng(data, why);
    if (!icon) {
        error = "cannot read the icon " + name + ": " + why;
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace app

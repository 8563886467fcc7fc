// The yardstick for the game's memory: the smallest SDL2 program that shows what the game shows
// at its simplest. One window of the game's default size, the renderer the game would pick (or the
// one SDL_RENDER_DRIVER names), one line of text in the game's font, and a loop that waits for
// events. scripts/measure builds it and compares the game's resident memory, start-up and idle
// cost with this program's. With BIBLEGAMES_MEASURE=1 it prints, like the game, the renderer,
// "measure at STAGE NS" as it reaches the stages of its start-up that it shares with the game, and
// "measure first-frame NS" (the wall clock in nanoseconds when its first frame was presented).
//   minimal_sdl [FONT.ttf]
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool measuring() {
    const char* m = std::getenv("BIBLEGAMES_MEASURE");
    return m && *m && std::string(m) != "0";
}

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The game's stages of the start-up, as the game prints them.
void at(const char* stage) {
    if (measuring()) std::fprintf(stderr, "measure at %s %lld\n", stage, nowNs());
}

}  // namespace

int main(int argc, char** argv) {
    at("main");
    const char* fontPath = argc > 1 ? argv[1] : "assets/fonts/DejaVuSans.ttf";
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        return 1;
    }
    at("video");
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    at("window");
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    at("renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "measure renderer %s\n", info.name);
    TTF_Font* font = TTF_OpenFont(fontPath, 40);
    if (!font) {
        std::fprintf(stderr, "minimal_sdl: %s\n", TTF_GetError());
        return 1;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Jogos Bíblicos", SDL_Color{255, 255, 255, 255});
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, s);
    SDL_Rect dst{(450 - s->w) / 2, (800 - s->h) / 2, s->w, s->h};
    SDL_FreeSurface(s);
    at("fonts");
    bool measure = measuring();
    bool first = true;
    bool running = true;
    while (running) {
        SDL_SetRenderDrawColor(renderer, 0x24, 0x18, 0x4F, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, text, nullptr, &dst);
        if (first) at("drawn");
        SDL_RenderPresent(renderer);
        if (first && measure) std::fprintf(stderr, "measure first-frame %lld\n", nowNs());
        first = false;
        SDL_Event e;
        if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) running = false;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
    }
    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

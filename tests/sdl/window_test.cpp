// The window front end: the real renderer on SDL's offscreen video driver (no display needed), the
// pointer mapping through the letterbox, the text cache and the synthesised sounds.
#include <gtest/gtest.h>

#include <SDL.h>

#include <SDL_ttf.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "sdl/sdl_audio.hpp"
#include "sdl/sdl_png.hpp"
#include "sdl/sdl_front.hpp"
#include "sdl/sdl_render.hpp"
#include "sdl/sdl_text.hpp"
#include "engine/text.hpp"
#include "games/columns/rolvane.hpp"
#include "games/menu/menu.hpp"
#include "games/quiz/quiz.hpp"
#include "sound/synth.hpp"
#include "support/harness.hpp"

namespace {

void useOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

struct Pixels {
    SDL_Surface* s = nullptr;
    explicit Pixels(const std::string& file) {
        std::string why;
        s = app::loadPngFile(file, why);
    }
    ~Pixels() { if (s) SDL_FreeSurface(s); }
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFF;
    }
    std::size_t colours() const {
        std::set<uint32_t> seen;
        for (int y = 0; y < s->h; y += 2)
            for (int x = 0; x < s->w; x += 2) seen.insert(at(x, y));
        return seen.size();
    }
};

bool near(uint32_t rgb, uint32_t want, int tolerance = 12) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((rgb >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance) return false;
    return true;
}

// A menu whose cards all open something harmless, as the window tests need it.
void playableMenu(test::Harness& h) {
    games::MenuSetup setup;
    setup.qtdNiveis[games::GameId::Crossword] = 12;
    setup.playable[games::GameId::WordSearch] = false;   // the word search is not registered in a run without content
    h.engine.registerScene("Menu", [setup](eng::Engine& e, eng::Node& root) { games::buildMenuScene(e, root, setup); });
}

TEST(Window, TheMenuIsDrawnAndSavedAsAPicture) {
    useOffscreenDrivers();
    // Every card playable and a crossword of twelve levels, whatever content is shipped.
    test::Harness h(test::fixture("none"));
    playableMenu(h);
    std::string menuPng = ::testing::TempDir() + "bg-menu.png", levelsPng = ::testing::TempDir() + "bg-levels.png";
    std::istringstream script("wait 5.5\nexpect scene Menu\nshot " + menuPng +
                              "\ntap SelectGame(1)\nwait 1\nexpect param Screens idScreen 1\nshot " + levelsPng + "\n");
    app::Options opt;
    ASSERT_EQ(app::runWindow(h.engine, opt, &script, false), 0);

    Pixels menu(menuPng);
    ASSERT_NE(menu.s, nullptr);
    EXPECT_EQ(menu.s->w, 720);
    EXPECT_EQ(menu.s->h, 1280);
    EXPECT_GT(menu.colours(), 200u);   // shapes, shadows and anti-aliased type, not a flat fill
    auto centre = [&](const std::string& path) { return h.node(path)->screenRect().center(); };
    eng::Vec2 coin = centre("Coin"), card = centre("SelectGame(1)");
    EXPECT_TRUE(near(menu.at(int(coin.x) - 14, int(coin.y) + 14), 0xFFC93C)) << std::hex << menu.at(int(coin.x) - 14, int(coin.y) + 14);
    EXPECT_TRUE(near(menu.at(int(card.x) + 290, int(card.y)), 0xFFFFFF));
    EXPECT_TRUE(near(menu.at(4, 640), 0x24184F, 40));   // the background at the edge

    // The level list: the first level open (a white box), the second locked (a gold padlock on purple).
    Pixels levels(levelsPng);
    ASSERT_NE(levels.s, nullptr);
    eng::Vec2 first = centre("grid/0"), second = centre("grid/1");
    EXPECT_TRUE(near(levels.at(int(first.x) - 50, int(first.y) + 50), 0xFFFFFF));
    eng::Vec2 lock = h.node("grid/1/Lock/Corpo")->screenRect().center();
    EXPECT_TRUE(near(levels.at(int(lock.x) - 18, int(lock.y) + 10), 0xFFC93C));
    EXPECT_TRUE(near(levels.at(int(second.x) - 55, int(second.y) + 55), 0x5B4C9A));
}

// Touches pushed from SDL's timer thread, as a phone would send them: the exit button, then the
// confirmation, again and again until the game has quit (or, after 40 s, a plain quit).
struct Toucher {
    eng::Vec2 exitButton, confirm;
    std::atomic<int> step{0};
    static Uint32 tick(Uint32 interval, void* self) {
        auto& t = *static_cast<Toucher*>(self);
        int n = ++t.step;
        if (n > 100) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
            return interval;
        }
        eng::Vec2 p = n % 2 ? t.exitButton : t.confirm;
        for (Uint32 type : {Uint32(SDL_FINGERDOWN), Uint32(SDL_FINGERUP)}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 7;
            e.tfinger.x = p.x / eng::kScreenW;
            e.tfinger.y = p.y / eng::kScreenH;
            SDL_PushEvent(&e);
        }
        return interval;
    }
};

TEST(Window, ARealTimeRunReachesTheMenuAndQuitsFromItsExitPanel) {
    useOffscreenDrivers();
    Toucher toucher;
    {
        // Where the two buttons are, from a headless run of the same menu.
        test::Harness probe(test::fixture("none"));
        playableMenu(probe);
        probe.run("wait 5.5\ntap Exit(true)\nwait 1\n");
        toucher.exitButton = probe.node("Exit(true)")->screenRect().center();
        toucher.confirm = probe.node("painelExit/card/Sair")->screenRect().center();
    }
    test::Harness h(test::fixture("none"));
    playableMenu(h);
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS), 0);
    SDL_TimerID timer = SDL_AddTimer(400, &Toucher::tick, &toucher);
    app::Options opt;
    int code = app::runWindow(h.engine, opt, nullptr, false);   // ends with SDL_Quit, timer included
    (void)timer;
    EXPECT_EQ(code, 0);
    EXPECT_LE(toucher.step.load(), 100) << "the game never quit through its exit panel";
    EXPECT_EQ(h.engine.sceneName(), "Menu");   // the start-up's waits ran on the real clock
    EXPECT_TRUE(h.node("painelExit")->animator->getBool("Open"));
    EXPECT_TRUE(h.engine.quitRequested());
}

TEST(Window, PointsMapThroughTheLetterbox) {
    struct Case { int w, h; float x, y; float lx, ly; };
    const Case cases[] = {
        {720, 1280, 0, 0, 0, 0},            // exact size
        {720, 1280, 719, 1279, 719, 1279},
        {360, 640, 180, 320, 360, 640},     // half size
        {1000, 1280, 140, 0, 0, 0},         // too wide: bars left and right
        {1000, 1280, 500, 640, 360, 640},
        {1000, 1280, 70, 100, -70, 100},    // on the left bar: off the screen
        {720, 1500, 0, 110, 0, 0},          // too tall: bars above and below
        {720, 1500, 360, 1390, 360, 1280},
        {900, 1600, 450, 800, 360, 640},    // larger, same shape
    };
    for (const Case& c : cases) {
        eng::Vec2 p = app::windowToLogical(c.x, c.y, c.w, c.h);
        EXPECT_NEAR(p.x, c.lx, 0.01) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.ly, 0.01) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

// A software renderer on a plain surface and the shipped fonts.
struct TextFixture : ::testing::Test {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<app::Fonts> fontsPtr;
    app::Fonts& fonts() { return *fontsPtr; }
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        fontsPtr = std::make_unique<app::Fonts>();
        std::string err;
        ASSERT_TRUE(fontsPtr->load(eng::fileAssets(), std::string(BG_SOURCE_DIR) + "/assets", err)) << err;
    }
    void TearDown() override {
        fontsPtr.reset();   // before the library goes
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }
};

TEST_F(TextFixture, TheSameTextIsRasterisedOnce) {
    app::TextCache cache(renderer, fonts());
    app::TextStyle a;
    a.text = "Coração de Jesus";
    a.px = 30;
    const auto* first = cache.get(a);
    ASSERT_NE(first, nullptr);
    cache.nextFrame();
    EXPECT_EQ(cache.get(a), first);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.rasterised(), 1u);
    app::TextStyle b = a;
    b.rgb = 0xFD1E54;   // another colour is another picture
    cache.get(b);
    EXPECT_EQ(cache.rasterised(), 2u);
    app::TextStyle empty = a;
    empty.text = "";
    EXPECT_EQ(cache.get(empty), nullptr);
}

TEST_F(TextFixture, LinesWrapAtSpacesAndInsideWordsTooLongForTheLine) {
    TTF_Font* f = fonts().get(false, 30, 0);
    auto width = [&](const std::string& s) {
        int w = 0, hh = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &hh);
        return w;
    };
    auto lines = [&](const std::string& text, int w) {
        std::vector<std::string> out;
        for (auto [a, b] : app::TextCache::wrap(f, text, w)) out.push_back(text.substr(a, b - a));
        return out;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(lines("Bíblia Livre é boa", width("Bíblia Livre")), (L{"Bíblia Livre", "é boa"}));
    EXPECT_EQ(lines("Bíblia Livre é boa", 0), (L{"Bíblia Livre é boa"}));
    EXPECT_EQ(lines("um\ndois", 0), (L{"um", "dois"}));
    EXPECT_EQ(lines("ÁÁÁÁ", width("ÁÁ")), (L{"ÁÁ", "ÁÁ"}));   // cut between characters, never inside one
}

// The still layer (what does not move, drawn once) changes nothing on screen: frame after frame
// of scenes that change in their middle, a renderer that keeps its layers draws exactly the
// pixels of a new renderer, with and without bars round the screen, and a frame whose key did not
// change shows what the frame before showed. Each scene runs long enough for its still parts to
// go into a layer.
TEST(Window, TheStillLayerShowsWhatANewRendererDraws) {
    ASSERT_EQ(TTF_Init(), 0);
    auto fontsPtr = std::make_unique<app::Fonts>();
    app::Fonts& fonts = *fontsPtr;
    std::string err;
    ASSERT_TRUE(fonts.load(eng::fileAssets(), std::string(BG_SOURCE_DIR) + "/assets", err)) << err;
    struct Case {
        const char* name;
        std::function<void(test::Harness&)> setup;
        std::function<void(test::Harness&, int)> input;   // before frame i
    };
    auto press = [](test::Harness& h, const std::string& path) {
        h.engine.input().move(h.node(path)->screenRect().center());
        h.engine.input().down();
    };
    const Case cases[] = {
        {"a crossword word typed and erased",
         [](test::Harness& h) { h.enter("Crossword", 0); h.run("wait 1"); },
         [](test::Harness& h, int i) {
             eng::Node* keys = h.node("gridLetras");
             if (i % 2 == 0) h.engine.input().typeText(keys->child(std::size_t(i / 2) % keys->childCount())->name);
             else h.engine.input().key("backspace");
         }},
        {"letter columns snapping",
         [](test::Harness& h) { h.enter("TypeShift", 0); h.run("wait 1.5"); },
         [](test::Harness& h, int i) {
             eng::Node* row = h.node("parentScrolls");
             if (i % 9 == 0)
                 for (std::size_t c = 0; c < row->childCount(); ++c)
                     if (auto* col = row->child(c)->get<games::columns::Rolvane>())
                         col->LerpToPage((col->BoxAtual + 1 + int(c)) % 3);
         }},
        {"the quiz timer showing another second",
         [](test::Harness& h) {
             h.gc().nome = "ANA";
             h.enter("Quiz", 0);
             h.run("wait 8");   // 40.6 s left
         },
         [](test::Harness&, int) {}},
        {"the menu's level list sliding in",
         [](test::Harness& h) { h.run("wait 5.5\ntap SelectGame(1)"); },
         [](test::Harness&, int) {}},
        {"the menu's level list dragged up and down",
         [press](test::Harness& h) {
             h.run("wait 5.5\ntap SelectGame(3)\nwait 1");
             press(h, "Levels/Scroll");
         },
         [](test::Harness& h, int i) {
             eng::Vec2 at = h.engine.input().pointer();
             h.engine.input().move({at.x, at.y + (i % 30 < 15 ? -40.f : 40.f)});
         }},
        {"the exit panel opening over the menu",
         [](test::Harness& h) { h.run("wait 5.5"); },
         [](test::Harness& h, int i) {
             if (i == 30) h.run("tap Exit(true)");
         }},
        {"the crossword's keyboard taken away while still",
         [](test::Harness& h) { h.enter("Crossword", 0); h.run("wait 1"); },
         [](test::Harness& h, int i) {
             if (i == 40) h.node("gridLetras")->remove();
         }},
        {"a word search row swept",
         [press](test::Harness& h) {
             h.enter("WordSearch", 0);
             h.run("wait 1\ntap painelHistoria/Jogar\nwait 1");
             press(h, "grid/0");
         },
         [](test::Harness& h, int i) {
             eng::Node* grid = h.node("grid");
             std::size_t c = std::size_t(i % 16 < 8 ? i % 8 : 7 - i % 8);
             h.engine.input().move(grid->child(c)->screenRect().center());
         }},
    };
    const struct { int w, h; } sizes[] = {{180, 320}, {200, 330}};   // the second with bars round the screen
    for (auto [W, H] : sizes) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        app::Letterbox box = app::letterbox(W, H);
        auto pixels = [&] {
            std::vector<uint32_t> p(std::size_t(W) * std::size_t(H));
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), W * 4);
            return p;
        };
        for (const Case& c : cases) {
            test::Harness h;
            c.setup(h);
            app::SceneRenderer kept(renderer, fonts);
            uint64_t lastKey = 0;
            std::vector<uint32_t> last;
            bool layered = false;
            for (int i = 0; i < 70; ++i) {
                c.input(h, i);
                h.engine.frame();
                uint64_t key = kept.frameKey(h.engine, box, W, H);
                kept.draw(h.engine, box, W, H, 0);
                layered = layered || kept.still().usedLayer();
                std::vector<uint32_t> got = pixels();
                app::SceneRenderer fresh(renderer, fonts);
                fresh.draw(h.engine, box, W, H, 0);
                std::vector<uint32_t> want = pixels();
                std::size_t diff = 0;
                while (diff < got.size() && got[diff] == want[diff]) ++diff;
                ASSERT_EQ(diff, got.size()) << c.name << " at " << W << "x" << H << ", frame " << i << ": pixel "
                                            << diff % std::size_t(W) << "," << diff / std::size_t(W) << " is " << std::hex
                                            << got[diff] << ", a new renderer draws " << want[diff];
                if (key != 0 && key == lastKey) {
                    EXPECT_EQ(got, last) << c.name << " at " << W << "x" << H << ", frame " << i;
                }
                lastKey = key;
                last = std::move(got);
            }
            EXPECT_TRUE(layered) << c.name << " at " << W << "x" << H << ": no frame was drawn over a still layer";
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    fontsPtr.reset();   // before the library goes
    TTF_Quit();
}

TEST(Text, RichSpansAreReadAndBrokenTagsShow) {
    using R = std::vector<app::TextRun>;
    EXPECT_EQ(app::parseRich("o <color=#FD1E54>Verbo</color> era", 0xFFFFFF),
              (R{{"o ", 0xFFFFFF}, {"Verbo", 0xFD1E54}, {" era", 0xFFFFFF}}));
    EXPECT_EQ(app::parseRich("<color=#00FF00AA>a<color=#0000FF>b</color>c</color>", 1),
              (R{{"a", 0x00FF00}, {"b", 0x0000FF}, {"c", 0x00FF00}}));
    EXPECT_EQ(app::parseRich("<color=#12>x</color>", 1), (R{{"<color=#12>x</color>", 1}}));
}

// A one-line text in a box: as it is when it fits, smaller when it nearly fits, and at the
// smallest size cut after a whole character and ended with "…" when it does not; never wider.
TEST(Text, ALongLineShrinksToItsBoxThenEndsWithAnEllipsis) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        app::Fonts fonts;
        std::string err;
        ASSERT_TRUE(fonts.load(eng::fileAssets(), std::string(BG_SOURCE_DIR) + "/assets", err)) << err;
        auto widthOf = [&](const app::TextStyle& st) {
            int w = 0, h = 0;
            TTF_SizeUTF8(fonts.get(st.bold, st.px, 0), st.text.c_str(), &w, &h);
            return w;
        };
        struct Case {
            const char* text;
            int width;
            enum { Same, Smaller, Cut } want;
        } cases[] = {
            {"ANA", 320, Case::Same},
            {"MARIA APARECIDA", 320, Case::Smaller},
            {"MARIA APARECIDA SANT", 320, Case::Smaller},   // the longest name the menu takes
            {"MARIA APARECIDA SANT", 260, Case::Cut},
            {"JOÃO ÁGUEDA CONCEIÇÃO DA SILVA", 320, Case::Cut},
        };
        for (const Case& c : cases) {
            app::TextStyle st;
            st.text = c.text;
            st.px = 32;
            st.bold = true;
            st.wrapWidth = 300;
            app::TextStyle fit = app::fitLine(fonts, st, c.width, 22);
            EXPECT_EQ(fit.wrapWidth, 0) << c.text;
            EXPECT_LE(widthOf(fit), c.width) << c.text;
            switch (c.want) {
            case Case::Same: EXPECT_EQ(fit.px, 32) << c.text; EXPECT_EQ(fit.text, c.text); break;
            case Case::Smaller:
                EXPECT_LT(fit.px, 32) << c.text;
                EXPECT_GE(fit.px, 22) << c.text;
                EXPECT_EQ(fit.text, c.text);
                break;
            case Case::Cut: {
                EXPECT_EQ(fit.px, 22) << c.text;
                std::u32string u = eng::text::toU32(fit.text), whole = eng::text::toU32(c.text);
                ASSERT_GE(u.size(), 2u) << fit.text;
                EXPECT_EQ(u.back(), U'…') << fit.text;
                EXPECT_NE(u[u.size() - 2], U' ') << fit.text;
                EXPECT_EQ(whole.substr(0, u.size() - 1), u.substr(0, u.size() - 1)) << fit.text;
                // One letter more would not have fitted.
                std::size_t n = u.size();
                while (n < whole.size() && whole[n - 1] == U' ') ++n;
                app::TextStyle more = fit;
                more.text = eng::text::toUtf8(whole.substr(0, n)) + "…";
                EXPECT_GT(widthOf(more), c.width) << more.text;
                break;
            }
            }
        }
    }
    TTF_Quit();
}

TEST(Sound, TheFourteenCuesAreAllThereAndAllDifferent) {
    const auto& names = synth::cueNames();
    ASSERT_EQ(names.size(), 14u);
    std::vector<std::vector<int16_t>> cues;
    for (auto& n : names) {
        cues.push_back(synth::cue(n));
        EXPECT_GT(cues.back().size(), std::size_t(synth::kRate / 100)) << n;
    }
    // Compare pairs by their normalised correlation over the shorter length: no two are alike.
    for (std::size_t i = 0; i < cues.size(); ++i)
        for (std::size_t j = i + 1; j < cues.size(); ++j) {
            std::size_t n = std::min(cues[i].size(), cues[j].size());
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t k = 0; k < n; ++k) {
                ab += double(cues[i][k]) * cues[j][k];
                aa += double(cues[i][k]) * cues[i][k];
                bb += double(cues[j][k]) * cues[j][k];
            }
            EXPECT_LT(ab / std::sqrt(aa * bb + 1), 0.8) << names[i] << " and " << names[j];
        }
    EXPECT_TRUE(synth::cue("Nothing").empty());
    EXPECT_GT(synth::music().size(), std::size_t(synth::kRate * 8));
}

}  // namespace

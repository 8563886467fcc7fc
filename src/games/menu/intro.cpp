/*
 * Runs the start-up screen and hands over to the menu scene. The scene builder lays out a logo, a
 * title and a progress bar, then ties the bar to an Intro behaviour. From there a routine fills
 * the bar over five seconds; both its end and a tap on the background lead to the same skip, where
 * a flag lets the load happen once.
 */
#include "intro.hpp"

#include "engine/engine.hpp"
#include "games/common/ui.hpp"
#include "games/state/game_controller.hpp"

namespace games {

void Intro::start() { startRoutine(run()); }

void Intro::skip() {
    // The routine and the tap can both get here; the second to come finds the flag set and
    // returns, so the scene is not loaded twice.
    if (leaving_) return;
    leaving_ = true;
    engine().load("Menu");
}

eng::Routine Intro::run() {
    int step = 0;
    co_await eng::wait(0.5);
    for (;;) {
        // Steps are counted apart from the bar's value, so neither the rounding of 0.1f nor a
        // missing bar can hold up the menu.
        if (Load && Load->slider) Load->slider->value += 0.1f;
        ++step;
        if (step >= 10) {
            skip();
            co_return;
        }
        co_await eng::wait(0.5);
    }
}

void buildIntroScene(eng::Engine& engine, eng::Node& root) {
    using namespace ui;
    if (!engine.find<GameController>()) GameController::create(root);
    // A tap anywhere on the screen goes on to the menu at once (the content is read before this
    // scene is built, so the menu is ready).
    eng::Node& back = background(root);
    // The background takes the tap; the shapes over it switch raycast off so as not to catch it
    // first.
    back.image->raycast = true;
    eng::Node& logo = rect(root, "Logo", {0, 170}, {300, 300}, color::gold, 150);
    logo.image->raycast = false;
    logo.shadow = eng::Effect{color::shadow, {0, -14}, 0, true};
    logo.outline = eng::Effect{eng::Color::white(), {0, 0}, 8, true};
    // An open book drawn from shapes.
    eng::Node& pageL = rect(logo, "PaginaEsquerda", {-56, 0}, {104, 150}, eng::Color::white(), 14);
    pageL.image->raycast = false;
    eng::Node& pageR = rect(logo, "PaginaDireita", {56, 0}, {104, 150}, eng::Color::white(), 14);
    pageR.image->raycast = false;
    rect(logo, "Lombada", {0, 0}, {10, 160}, color::goldDark, 5).image->raycast = false;
    rect(pageL, "Cruz", {0, 8}, {12, 70}, color::highlight, 4).image->raycast = false;
    rect(pageL, "CruzBraco", {0, 20}, {44, 12}, color::highlight, 4).image->raycast = false;
    for (int i = 0; i < 4; ++i)
        rect(pageR, "Linha" + std::to_string(i), {0, 40 - i * 26.f}, {70, 8}, color::muted, 4).image->raycast = false;
    label(root, "Titulo", "Jogos Bíblicos", 76, eng::Color::white(), {0, -70}, {680, 110}).label->bold = true;
    label(root, "Subtitulo", "Quiz · Cruzadas · Caça-Palavras · Versículos · Letras", 26, color::gold,
          {0, -140}, {680, 50});

    eng::Node& bar = rect(root, "Load", {0, -330}, {520, 34}, eng::Color::hex(0x140D33, 0.8f), 17);
    bar.image->raycast = false;
    bar.slider = eng::Slider{0, 0, 1, color::gold};
    label(root, "Carregando", "Carregando...", 28, color::muted, {0, -390}, {520, 44});
    auto& intro = root.add("Intro").addBehaviour<Intro>();
    intro.Load = &bar;
    back.pointer = eng::PointerHandlers{.onUp = [&intro](eng::Node&) { intro.skip(); }};
}

}  // namespace games

#include "crossword.hpp"

#include <algorithm>
#include <limits>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/format.hpp"
#include "games/common/ui.hpp"
#include "games/state/game_controller.hpp"

namespace games::crossword {

namespace {
template <class V, class T>
bool contains(const V& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

std::string Crossword::solvedKey(int level, int word) {
    return "Level " + std::to_string(level) + " Palavra " + std::to_string(word);
}

// --- small helpers -------------------------------------------------------------------------

int Crossword::level() const { return gameController ? gameController->idNivel : 0; }

const wordLevel* Crossword::currentWord() const {
    int l = level();
    if (l < 0 || l >= int(niveis.size())) return nullptr;
    const auto& words = niveis[std::size_t(l)].Letter;
    if (indexWord < 0 || indexWord >= int(words.size())) return nullptr;
    return &words[std::size_t(indexWord)];
}

eng::Node* Crossword::cell(int index) const {
    if (!grid || index < 0 || index >= kCells) return nullptr;
    return grid->child(std::size_t(index));
}

eng::Node* Crossword::key(int index) const {
    if (!gridLetras || index < 0 || index >= kKeys) return nullptr;
    return gridLetras->child(std::size_t(index));
}

eng::Label* Crossword::labelOf(eng::Node* n) {
    if (!n) return nullptr;
    eng::Node* first = n->child(0);
    return first && first->label ? &*first->label : nullptr;
}

void Crossword::paint(eng::Node* c, const eng::Color& bg, const eng::Color& out) {
    if (!c) return;
    if (c->image) c->image->color = bg;
    if (c->shadow) c->shadow->color = out;
    if (c->outline) c->outline->color = out;
}

void Crossword::showKey(eng::Node& b, bool show) {
    if (b.image) b.image->enabled = show;
    if (b.shadow) b.shadow->enabled = show;
    if (eng::Label* l = labelOf(&b)) l->enabled = show;
}

void Crossword::setParam(eng::Node* panel, const char* name, bool v) {
    if (panel && panel->animator) panel->animator->setBool(name, v);
}

void Crossword::fire(eng::Node* effect) {
    if (effect && effect->animator) effect->animator->setTrigger("On");
}

void Crossword::toast(const std::string& message) {
    if (info) ui::showToast(*info, message);
}

void Crossword::coinColour(const eng::Color& c) {
    if (MoedasTxt && MoedasTxt->label) MoedasTxt->label->color = c;
}

void Crossword::play(void (GameController::*cue)()) {
    if (gameController) (gameController->*cue)();
}

// --- scene start and frame step ------------------------------------------------------------

void Crossword::start() {
    gameController = engine().find<GameController>();
    if (!gameController) {
        engine().log().write("crossword: no game-state controller; the board stays idle");
        return;
    }
    if (niveis.empty()) {
        engine().log().write("crossword: there are no levels to play");
        return;
    }
    int id = gameController->idNivel;
    if (id < 0 || id >= int(niveis.size())) {
        engine().log().write("crossword: level index " + std::to_string(id) + " is outside the " +
                             std::to_string(niveis.size()) + " levels; playing level index 0");
        gameController->idNivel = 0;
    }
    Inicio();
    toast("Bom jogo!");
}

void Crossword::update(float) {
    if (engine().input().backDown()) engine().load("Menu");
    if (!gameController) return;
    engine().prefs().set("Moedas", gameController->moedas);
    if (MoedasTxt) MoedasTxt->setText(eng::text::grouped(gameController->moedas));
    if (NivelTxt) NivelTxt->setText(levelCaption(gameController->idNivel));
}

// --- building a level and making a word current --------------------------------------------

void Crossword::levelLayout() {
    int l = level();
    if (l < 0 || l >= int(niveis.size())) return;
    const auto& words = niveis[std::size_t(l)].Letter;
    int count = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const wordLevel& w = words[i];
        const std::u32string letters = eng::text::toU32(w.word);
        const int step = w.vertical ? 9 : 1;
        const bool solved = engine().prefs().has(solvedKey(l, int(i)));
        for (std::size_t j = 0; j < letters.size(); ++j) {
            eng::Node* c = cell(w.startPos + int(j) * step);
            const int number = count++;
            if (!c) continue;
            if (c->image) c->image->color = Default;
            c->name = std::to_string(number);
            if (solved) {
                if (eng::Label* lab = labelOf(c)) lab->text = eng::text::toUtf8(letters[j]);
                auto it = std::find(palavrasFaltam.begin(), palavrasFaltam.end(), int32_t(i));
                if (it != palavrasFaltam.end()) palavrasFaltam.erase(it);
            }
        }
    }
}

void Crossword::fillKeyboard(const std::u32string& word) {
    const std::size_t n = std::min(word.size(), std::size_t(kKeys));
    eng::Random& rnd = engine().random();
    for (std::size_t j = 0; j < n && sequence.size() < std::size_t(kKeys); ++j) {
        int p = rnd.range(0, kKeys);
        while (contains(sequence, p)) p = rnd.range(0, kKeys);
        sequence.push_back(p);
    }
    for (int k = 0; k < kKeys; ++k) letras.push_back(eng::text::toUtf8(alpha[std::size_t(rnd.range(0, int(alpha.size())))]));
    for (std::size_t j = 0; j < n && j < sequence.size(); ++j)
        letras[std::size_t(sequence[j])] = eng::text::toUtf8(word[j]);
}

void Crossword::Inicio() {
    letraPos = 0;
    indexWord = 0;
    sequenceWord.clear();
    sequence.clear();
    sequenceButton.clear();
    letras.clear();
    palavrasFaltam.clear();
    int l = level();
    if (l < 0 || l >= int(niveis.size())) return;
    const auto& words = niveis[std::size_t(l)].Letter;
    for (std::size_t i = 0; i < words.size(); ++i) palavrasFaltam.push_back(int32_t(i));
    levelLayout();
    if (!words.empty()) {
        fillKeyboard(eng::text::toU32(words[0].word));
        for (int k = 0; k < kKeys; ++k)
            if (eng::Node* b = key(k)) {
                showKey(*b, true);
                if (eng::Label* lab = labelOf(b)) lab->text = letras[std::size_t(k)];
            }
    }
    if (palavrasFaltam.empty()) {
        setParam(Restart, "Open", true);
    } else {
        indexWord = palavrasFaltam.front();
        LoadLevel();
    }
}

void Crossword::LoadLevel() {
    if (palavrasFaltam.empty()) return;
    letraPos = 0;
    sequenceWord.clear();
    sequence.clear();
    sequenceButton.clear();
    letras.clear();
    const wordLevel* w = currentWord();
    if (!w) {
        engine().log().write("crossword: word " + std::to_string(indexWord) + " of level index " +
                             std::to_string(level()) + " does not exist");
        return;
    }
    const std::u32string word = eng::text::toU32(w->word);
    const int s = w->startPos;
    somaIndex = w->vertical ? 9 : 1;
    for (int c = 0; c < kCells; ++c) {
        eng::Node* x = cell(c);
        if (!x || x->name.empty()) continue;
        paint(x, Default, DefaultOut);
        if (eng::Label* lab = labelOf(x)) lab->color = TextOff;
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        const int c = s + int(k) * somaIndex;
        eng::Node* x = cell(c);
        if (!x) continue;
        paint(x, Selecionado, SelecionadoOut);
        if (eng::Label* lab = labelOf(x)) lab->color = lab->text.empty() ? eng::Color::white() : LetterWord;
        sequenceWord.push_back(c);
    }
    fillKeyboard(word);
    for (int k = 0; k < kKeys; ++k) {
        eng::Node* b = key(k);
        if (!b) continue;
        showKey(*b, true);
        if (eng::Label* lab = labelOf(b)) {
            lab->text = letras[std::size_t(k)];
            lab->color = eng::Color::white();
        }
        b->name = letras[std::size_t(k)];
        if (b->button) b->button->enabled = true;
    }
    if (palavrasFaltam.size() == 1) LastWord = true;
    paint(cell(s), AtualBox, AtualBoxOut);
    if (DicaTxt) DicaTxt->setText(w->dica);
    Jogando = true;
}

// --- typing and checking -------------------------------------------------------------------

void Crossword::Digitar(eng::Node& box) {
    if (!Jogando) return;
    play(&GameController::Tap);
    const wordLevel* w = currentWord();
    if (!w) return;
    const std::u32string word = eng::text::toU32(w->word);
    const int n = int(word.size());
    if (letraPos >= n || letraPos >= int(sequenceWord.size())) return;
    if (eng::Label* lab = labelOf(&box)) lab->color = TxtAlpha;
    digit += eng::text::toU32(box.name);
    const int c = sequenceWord[std::size_t(letraPos)];
    if (eng::Label* lab = labelOf(cell(c))) {
        lab->text = box.name;
        lab->color = eng::Color::white();
    }
    if (letraPos + 1 < n) {
        paint(cell(c + somaIndex), AtualBox, AtualBoxOut);
        paint(cell(c), Selecionado, SelecionadoOut);
    }
    sequenceButton.push_back(&box);
    if (box.button) box.button->enabled = false;
    ++letraPos;
    if (letraPos == n) startRoutine(digit == word ? acertou() : errou());
}

void Crossword::Apagar() {
    if (!Jogando) return;
    play(&GameController::Erase);
    if (letraPos <= 0) return;
    if (!digit.empty()) digit.pop_back();
    if (!sequenceButton.empty()) {
        eng::Node* b = sequenceButton.back();
        if (b->button) b->button->enabled = true;
        if (eng::Label* lab = labelOf(b)) lab->color = eng::Color::white();
        sequenceButton.pop_back();
    }
    --letraPos;
    if (letraPos >= int(sequenceWord.size())) return;
    if (eng::Label* lab = labelOf(cell(sequenceWord[std::size_t(letraPos)]))) lab->text.clear();
    for (int c : sequenceWord) paint(cell(c), Selecionado, SelecionadoOut);
    paint(cell(sequenceWord[std::size_t(letraPos)]), AtualBox, AtualBoxOut);
}

// The current word starts over: nothing typed, its cells empty, the first one marked.
void Crossword::restartEntry() {
    digit.clear();
    sequenceButton.clear();
    letraPos = 0;
    for (int c : sequenceWord) {
        if (eng::Label* lab = labelOf(cell(c))) lab->text.clear();
        paint(cell(c), Selecionado, SelecionadoOut);
    }
    if (!sequenceWord.empty()) paint(cell(sequenceWord.front()), AtualBox, AtualBoxOut);
}

eng::Routine Crossword::errou() {
    play(&GameController::Error);
    fire(Errou);
    Jogando = false;
    for (int c : sequenceWord) paint(cell(c), Error, ErrorOut);
    const int mine = ++feedbacks_;
    co_await eng::wait(2);
    // A later feedback (a word typed after a skip during this one) has taken over the board.
    if (mine != feedbacks_) co_return;
    Jogando = true;
    restartEntry();
    for (int k = 0; k < kKeys; ++k)
        if (eng::Node* b = key(k)) {
            if (b->button) b->button->enabled = true;
            if (eng::Label* lab = labelOf(b)) lab->color = eng::Color::white();
        }
}

eng::Routine Crossword::acertou() {
    removeu = false;
    fire(Acertou);
    play(&GameController::Correct);
    Jogando = false;
    for (int c : sequenceWord) paint(cell(c), Correct, CorrectOut);
    auto it = std::find(palavrasFaltam.begin(), palavrasFaltam.end(), indexWord);
    if (it != palavrasFaltam.end()) palavrasFaltam.erase(it);
    digit.clear();
    engine().prefs().set(solvedKey(level(), indexWord), indexWord);
    const int mine = ++feedbacks_;
    co_await eng::wait(2);
    // A later feedback has taken over; it moves on by itself (and ends the level only once).
    if (mine != feedbacks_) co_return;
    if (!palavrasFaltam.empty()) {
        pass = true;
        Prox();
    } else {
        NewLevel();
    }
}

void Crossword::Prox() {
    if (!LastWord && !palavrasFaltam.empty()) {
        Jogando = true;
        digit.clear();
        if (indexList + 1 < int(palavrasFaltam.size())) ++indexList;
        else indexList = 0;
        indexWord = palavrasFaltam[std::size_t(indexList)];
        removeu = false;
        LoadLevel();
    }
    if (!palavrasFaltam.empty() && !pass) play(&GameController::Tap);
    pass = false;
}

// --- the help, coins and progression -------------------------------------------------------

void Crossword::Remover() {
    if (!Jogando || !gameController) return;
    if (gameController->moedas < kRemoveCost) {
        play(&GameController::Help);
        toast("Moedas insuficientes");
        return;
    }
    if (removeu) {
        play(&GameController::Help);
        toast("Ajuda já solicitada");
        return;
    }
    play(&GameController::Remove);
    removeu = true;
    restartEntry();
    for (int k = 0; k < kKeys; ++k)
        if (eng::Node* b = key(k); b && !contains(sequence, k)) showKey(*b, false);
    for (int k = 0; k < kKeys; ++k)
        if (eng::Node* b = key(k)) {
            if (b->button) b->button->enabled = true;
            if (eng::Label* lab = labelOf(b)) lab->color = eng::Color::white();
        }
    startRoutine(DiminuirCoins());
}

eng::Routine Crossword::DiminuirCoins() {
    play(&GameController::Coins);
    toast("-" + std::to_string(kRemoveCost) + " Moedas");
    if (!gameController) co_return;
    co_await countCoins(-kRemoveCost, CoinDecrease);
}

eng::Routine Crossword::AddCoins() {
    if (!acabou) play(&GameController::Coins);
    Jogando = false;
    if (!gameController) co_return;
    toast("+" + std::to_string(kLevelBonus) + " Moedas");
    co_await countCoins(kLevelBonus, CoinAdd);
}

// Moves the balance by `amount`, one coin every 0.05 s, counting its own steps from the balance at
// its start (so it always makes |amount| steps, whatever else changes the balance meanwhile), with
// the coin label in `colour` while it counts and white at the end.
eng::Routine Crossword::countCoins(int amount, eng::Color colour) {
    const int step = amount < 0 ? -1 : 1;
    const int64_t target = int64_t(gameController->moedas) + amount;
    int64_t counter = gameController->moedas;
    for (;;) {
        if (step < 0 ? target >= counter : counter >= target) {
            coinColour(eng::Color::white());
            co_return;
        }
        coinColour(colour);
        co_await eng::wait(0.05);
        int32_t& m = gameController->moedas;
        if (step < 0 ? m > std::numeric_limits<int32_t>::min() : m < std::numeric_limits<int32_t>::max()) m += step;
        counter += step;
    }
}

void Crossword::NewLevel() {
    if (!gameController) return;
    int& id = gameController->idNivel;
    ++id;
    if (id < int(niveis.size())) {
        LastWord = false;
        engine().prefs().set("Crossword" + std::to_string(id), int32_t(id));
        setParam(painelPassou, "Win", true);
        play(&GameController::Pass);
        if (Confets) Confets->shown = true;
        letraPos = 0;
        indexWord = 0;
        sequenceWord.clear();
        sequence.clear();
        sequenceButton.clear();
        letras.clear();
        palavrasFaltam.clear();
        const auto& words = niveis[std::size_t(id)].Letter;
        for (std::size_t i = 0; i < words.size(); ++i) palavrasFaltam.push_back(int32_t(i));
        for (int c = 0; c < kCells; ++c)
            if (eng::Node* x = cell(c)) {
                x->name.clear();
                paint(x, colorNull, clearColor);
                if (eng::Label* lab = labelOf(x)) lab->text.clear();
            }
        levelLayout();
        for (int k = 0; k < kKeys; ++k)
            if (eng::Node* b = key(k)) {
                showKey(*b, true);
                if (b->button) b->button->enabled = true;
                if (eng::Label* lab = labelOf(b)) lab->color = eng::Color::white();
            }
        if (palavrasFaltam.empty()) setParam(Restart, "Open", true);
        else indexWord = palavrasFaltam.front();
    } else {
        if (Confets) Confets->shown = true;
        play(&GameController::Win);
        acabou = true;
        setParam(painelAcabou, "Open", true);
        startRoutine(AddCoins());
    }
}

void Crossword::Proximo() {
    removeu = false;
    startRoutine(AddCoins());
    setParam(painelPassou, "Win", false);
    LoadLevel();
    invoke([this] { ClearConfets(); }, 4);
}

void Crossword::ClearConfets() {
    if (Confets) Confets->shown = false;
}

void Crossword::Reiniciar() {
    play(&GameController::Tap);
    setParam(Restart, "Open", false);
    indexWord = 0;
    for (int c = 0; c < kCells; ++c)
        if (eng::Label* lab = labelOf(cell(c))) lab->text.clear();
    int l = level();
    if (l >= 0 && l < int(niveis.size()))
        for (std::size_t i = 0; i < niveis[std::size_t(l)].Letter.size(); ++i)
            engine().prefs().remove(solvedKey(l, int(i)));
    Inicio();
}

void Crossword::Voltar() {
    play(&GameController::Tap);
    engine().load("Menu");
}

}  // namespace games::crossword

#include "crossword.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/state/game_controller.hpp"
#include "games/common/progress_hooks.hpp"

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

Crossword::Crossword() {
    coinGame = true;
    backKeyLeaves = true;
}

int Crossword::level() const { return gc().idNivel; }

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

// --- scene start and frame step ------------------------------------------------------------

void Crossword::start() {
    GameScene::start();
    if (niveis.empty()) {
        engine().log().write("crossword: there are no levels to play");
        return;
    }
    int id = gc().idNivel;
    if (id < 0 || id >= int(niveis.size())) {
        engine().log().write("crossword: level index " + std::to_string(id) + " is outside the " +
                             std::to_string(niveis.size()) + " levels; playing level index 0");
        gc().idNivel = 0;
    }
    Inicio();
    toast("Bom jogo!");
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
                // In the colour of a solved word, so a completed level shows behind its panel.
                if (eng::Label* lab = labelOf(c)) {
                    lab->text = eng::text::toUtf8(letters[j]);
                    lab->color = TextOff;
                }
                if (c->outline) c->outline->color = DefaultOut;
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

// A fresh start on level idNivel: nothing typed, no current word, every word listed unsolved.
void Crossword::resetLevel() {
    letraPos = 0;
    indexWord = 0;
    sequenceWord.clear();
    sequence.clear();
    sequenceButton.clear();
    letras.clear();
    palavrasFaltam.clear();
    const int l = level();
    if (l < 0 || l >= int(niveis.size())) return;
    for (std::size_t i = 0; i < niveis[std::size_t(l)].Letter.size(); ++i) palavrasFaltam.push_back(int32_t(i));
}

void Crossword::Inicio() {
    resetLevel();
    int l = level();
    if (l < 0 || l >= int(niveis.size())) return;
    const auto& words = niveis[std::size_t(l)].Letter;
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
        openNextLevel();  // a level solved before its next level was opened (an older save)
        setPanel(Restart, "Open", true);
    } else {
        indexWord = palavrasFaltam.front();
        LoadLevel();
    }
}

// The open-level key of the level after this one, when there is one.
void Crossword::openNextLevel() {
    const int next = level() + 1;
    if (next < int(niveis.size())) engine().prefs().set("Crossword" + std::to_string(next), int32_t(next));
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
    gc().Tap();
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
    gc().Erase();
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
    gc().Error();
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
    gc().Correct();
    Jogando = false;
    for (int c : sequenceWord) paint(cell(c), Correct, CorrectOut);
    auto it = std::find(palavrasFaltam.begin(), palavrasFaltam.end(), indexWord);
    if (it != palavrasFaltam.end()) palavrasFaltam.erase(it);
    digit.clear();
    engine().prefs().set(solvedKey(level(), indexWord), indexWord);
    // With the level's last word the next level opens at once, not when the panel shows: a player
    // who leaves in between finds it open.
    if (palavrasFaltam.empty()) {
        openNextLevel();
        progress::levelFinished(*this, GameId::Crossword, level(), int(niveis.size()));
    }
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
    if (!palavrasFaltam.empty() && !pass) gc().Tap();
    pass = false;
}

// --- the help, coins and progression -------------------------------------------------------

void Crossword::Remover() {
    if (!Jogando) return;
    if (spendable() < kRemoveCost) {
        toast("Moedas insuficientes", &GameController::Help);
        return;
    }
    if (removeu) {
        toast("Ajuda já solicitada", &GameController::Help);
        return;
    }
    gc().Remove();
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
    gc().Coins();
    progress::helpUsed(engine());
    co_await countCoins(-kRemoveCost, CoinDecrease);
}

eng::Routine Crossword::AddCoins() {
    if (!acabou) gc().Coins();
    Jogando = false;
    co_await countCoins(kLevelBonus, CoinAdd);
}

void Crossword::NewLevel() {
    int& id = gc().idNivel;
    ++id;
    if (id < int(niveis.size())) {
        LastWord = false;
        engine().prefs().set("Crossword" + std::to_string(id), int32_t(id));
        setPanel(painelPassou, "Win", true);
        gc().Pass();
        showConfets();
        resetLevel();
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
        if (palavrasFaltam.empty()) setPanel(Restart, "Open", true);
        else indexWord = palavrasFaltam.front();
    } else {
        showConfets();
        gc().Win();
        acabou = true;
        setPanel(painelAcabou, "Open", true);
        startRoutine(AddCoins());
    }
}

void Crossword::Proximo() {
    removeu = false;
    startRoutine(AddCoins());
    setPanel(painelPassou, "Win", false);
    LoadLevel();
    clearConfetsIn(4);
}

void Crossword::Reiniciar() {
    gc().Tap();
    setPanel(Restart, "Open", false);
    indexWord = 0;
    for (int c = 0; c < kCells; ++c)
        if (eng::Label* lab = labelOf(cell(c))) lab->text.clear();
    int l = level();
    if (l >= 0 && l < int(niveis.size()))
        for (std::size_t i = 0; i < niveis[std::size_t(l)].Letter.size(); ++i)
            engine().prefs().remove(solvedKey(l, int(i)));
    Inicio();
}

}  // namespace games::crossword

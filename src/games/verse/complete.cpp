#include "complete.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/text.hpp"
#include "games/common/ui.hpp"
#include "games/state/game_controller.hpp"
#include "games/common/progress_hooks.hpp"
#include "games/common/how_to_play.hpp"

namespace games::verse {

namespace {

using eng::text::toU32;
using eng::text::toUtf8;

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Every occurrence of `word` in `text` that is a whole word, wrapped in the highlight colour.
std::u32string highlight(std::u32string_view text, std::u32string_view word) {
    static const std::u32string open = toU32(ui::colorTag(ui::color::highlight)), close = toU32(ui::kColorEnd);
    if (word.empty()) return std::u32string(text);
    std::u32string out;
    std::size_t from = 0;
    for (std::size_t p = text.find(word); p != std::u32string_view::npos; p = text.find(word, p + word.size())) {
        if (!standsAlone(text, p, word.size())) continue;
        out.append(text.substr(from, p - from));
        out += open;
        out.append(word);
        out += close;
        from = p + word.size();
    }
    out.append(text.substr(from));
    return out;
}

void setLabelColor(eng::Node* n, eng::Color c) {
    if (eng::Label* l = n ? n->findLabel() : nullptr) l->color = c;
}

}  // namespace

// --- helpers ---

eng::Node* Complete::letterButton(std::size_t b) const {
    eng::Node* n = Grid ? Grid->child(b) : nullptr;
    return n && n->button ? n : nullptr;
}

std::u32string Complete::shown() const {
    return VersiculoTxt && VersiculoTxt->label ? toU32(VersiculoTxt->label->text) : std::u32string();
}

void Complete::show(const std::u32string& text) {
    if (VersiculoTxt) VersiculoTxt->setText(toUtf8(text));
}

bool Complete::validLevel() const {
    int k = gc().idNivel;
    return k >= 0 && std::size_t(k) < Niveis.size() && std::size_t(k) < palavraDoNivel.size();
}

std::u32string Complete::blankedVerse() const {
    const std::size_t k = std::size_t(gc().idNivel);
    std::u32string answer = stripAnswer(toU32(palavraDoNivel[k]));
    std::u32string blank(answer.size(), U'_');
    std::u32string verse = toU32(Niveis[k].verso);
    if (!answer.empty()) verse = eng::text::replaceAll(verse, answer, blank);
    return eng::text::upper(verse);
}

// --- life cycle ---

void Complete::start() {
    GameScene::start();
    toast("Bom jogo!");
    LoadLevel();
}

void Complete::update(float dt) {
    GameScene::update(dt);
    typeKeys();
}

std::string Complete::describe() const {
    return std::string("Jogando=") + (Jogando ? "true" : "false") + " posUnderline=" + std::to_string(posUnderline);
}

// A physical keyboard: a letter presses the first pressable button that carries it, Backspace
// erases. Nothing is typed while a panel covers the buttons.
void Complete::typeKeys() {
    bool covered = (painelAcertou && painelAcertou->shownInHierarchy()) ||
                   (painelAcabou && painelAcabou->shownInHierarchy()) || guideOpen(engine());
    if (covered) return;
    eng::Input& in = engine().input();
    for (const std::string& typed : in.typed()) {
        std::string letter = eng::text::upper(typed);
        for (std::size_t b = 0; b < kLetterButtons; ++b) {
            eng::Node* n = letterButton(b);
            if (!n || n->name != letter || !n->button->enabled || !n->shownInHierarchy()) continue;
            if (n->image && !n->image->enabled) continue;
            DigitButton(*n);
            break;
        }
    }
    if (in.keyDown("backspace")) Clear();
}

// --- the round ---

void Complete::LoadLevel() {
    Ajuda = false;
    Jogando = true;
    wiping_ = false;
    fase_ = Fase::Typing;
    digit.clear();
    sequenceButton.clear();
    sequenceGrid.clear();
    letras.clear();
    letrasCorretas.clear();
    OutrasLetras.clear();

    for (std::size_t b = 0; b < kLetterButtons; ++b) {
        eng::Node* n = letterButton(b);
        if (!n) continue;
        n->button->enabled = true;
        if (n->image) n->image->enabled = true;
        if (n->shadow) n->shadow->enabled = true;
        if (eng::Label* l = n->findLabel()) {
            l->enabled = true;
            l->color = eng::Color::white();
        }
    }

    if (!Niveis.empty() && !validLevel()) {
        engine().log().write("Complete: idNivel " + std::to_string(gc().idNivel) + " is outside the " +
                             std::to_string(Niveis.size()) + " levels; level 0 is played");
        gc().idNivel = 0;
    }
    if (!validLevel()) {
        Jogando = false;
        return;
    }
    const std::size_t k = std::size_t(gc().idNivel);
    std::u32string a = stripAnswer(toU32(palavraDoNivel[k]));
    show(blankedVerse());
    palavra = eng::text::upper(a);
    std::size_t first = shown().find(U'_');
    posUnderline = first == std::u32string::npos ? -1 : int32_t(first);

    for (char32_t c : palavra) letrasCorretas.push_back(toUtf8(c));

    eng::Random& random = engine().random();
    const int n = int(kLetterButtons) - int(palavra.size());
    while (int(OutrasLetras.size()) < n) {
        std::string letter = toUtf8(alpha[std::size_t(random.range(0, int(alpha.size())))]);
        if (contains(letrasCorretas, letter) || contains(OutrasLetras, letter)) continue;
        OutrasLetras.push_back(letter);
    }

    std::size_t nextFiller = 0;
    for (std::size_t i = 0; i < kLetterButtons; ++i) {
        int r;
        do r = random.range(0, int(kLetterButtons));
        while (std::find(sequenceGrid.begin(), sequenceGrid.end(), r) != sequenceGrid.end());
        sequenceGrid.push_back(r);
        if (std::size_t(r) < palavra.size()) letras.push_back(toUtf8(palavra[std::size_t(r)]));
        else if (nextFiller < OutrasLetras.size()) letras.push_back(OutrasLetras[nextFiller++]);
        else letras.emplace_back();
    }

    for (std::size_t b = 0; b < kLetterButtons; ++b)
        if (eng::Node* btn = letterButton(b)) {
            btn->name = letras[b];
            btn->setText(letras[b]);
        }
}

void Complete::DigitButton(eng::Node& button) {
    gc().Tap();
    if (!Jogando) return;
    // Only a pressable letter button of this board, and only while the blank has room: in the
    // frame in which a wrong word waits to be wiped, a letter would land past the blank.
    if (button.parent() != Grid || !button.button || !button.button->enabled) return;
    if (wiping_ || sequenceButton.size() >= palavra.size()) return;

    setLabelColor(&button, TxtAlpha);
    button.button->enabled = false;
    std::u32string name = toU32(button.name);
    digit += name;
    std::u32string text = shown();
    if (posUnderline >= 0 && std::size_t(posUnderline) < text.size() && !name.empty()) {
        text[std::size_t(posUnderline)] = name[0];
        show(text);
    }
    ++posUnderline;
    sequenceButton.push_back(&button);

    if (sequenceButton.size() == palavra.size()) {
        if (digit == palavra) startRoutine(Acertou());
        else startRoutine(errou());
    }
}

void Complete::Clear() {
    gc().Erase();
    if (!Jogando || sequenceButton.empty() || wiping_) return;
    if (!digit.empty()) digit.pop_back();
    eng::Node* last = sequenceButton.back();
    sequenceButton.pop_back();
    last->button->enabled = true;
    setLabelColor(last, eng::Color::white());
    --posUnderline;
    std::u32string text = shown();
    if (posUnderline >= 0 && std::size_t(posUnderline) < text.size()) {
        text[std::size_t(posUnderline)] = U'_';
        show(text);
    }
}

eng::Routine Complete::errou() {
    wiping_ = true;
    gc().Error();
    fire(Errou);
    co_await eng::next_frame();
    wiping_ = false;
    posUnderline -= int32_t(digit.size());
    std::u32string text = shown();
    for (std::size_t i = 0; i < palavra.size(); ++i) {
        std::size_t at = std::size_t(posUnderline) + i;
        if (posUnderline >= 0 && at < text.size()) text[at] = U'_';
    }
    show(text);
    digit.clear();
    sequenceButton.clear();
    for (std::size_t b = 0; b < kLetterButtons; ++b) {
        eng::Node* n = letterButton(b);
        if (!n || (Ajuda && !contains(letrasCorretas, n->name))) continue;
        setLabelColor(n, eng::Color::white());
        n->button->enabled = true;
    }
}

eng::Routine Complete::Acertou() {
    Jogando = false;
    fase_ = Fase::Solved;
    ++reffTyping_;  // a reference still being typed by the reveal help stops here
    if (ReffTxt) ReffTxt->setText("");
    gc().Correct();
    fire(acertou);
    const std::size_t k = std::size_t(gc().idNivel);
    progress::levelFinished(*this, GameId::Verse, gc().idNivel, int(Niveis.size()));
    show(highlight(eng::text::upper(toU32(Niveis[k].verso)), palavra));
    std::u32string typed;
    for (char32_t c : toU32(Niveis[k].reff)) {
        typed += c;
        if (ReffTxt) ReffTxt->setText(toUtf8(typed));
        gc().Tap();
        co_await eng::wait(0.05);
    }
    co_await eng::wait(1.5);
    showConfets();
    gc().Pass();
    setPanel(painelAcertou, "Win", true);
    fase_ = Fase::Panel;
}

void Complete::Proximo() {
    gc().Tap();
    // Only from the open level-passed panel: a second press while it closes must not skip a level.
    if (fase_ != Fase::Panel) return;
    if (ReffTxt) ReffTxt->setText("?");
    if (std::size_t(gc().idNivel) + 1 < Niveis.size()) {
        startRoutine(AcrescentarCoins());
        setPanel(painelAcertou, "Win", false);
        gc().idNivel += 1;
        engine().prefs().set("NivelComplete" + std::to_string(gc().idNivel), int32_t(gc().idNivel));
        clearConfetsIn(4.0);
        ViewReff = false;
        LoadLevel();
    } else {
        gc().Win();
        showConfets();
        setPanel(painelAcertou, "Win", false);
        setPanel(painelAcabou, "Open", true);
        fase_ = Fase::Finished;
    }
}

eng::Routine Complete::AcrescentarCoins() {
    gc().Coins();
    co_await countCoins(15, GanhaMoeda, CoinToast::AtEnd);
}

// --- the helps ---

void Complete::Help() {
    if (!Jogando) return;
    if (Ajuda) {
        toast("Ajuda já solicitada", &GameController::Help);
        return;
    }
    if (spendable() < 10) {
        toast("Moedas insuficientes", &GameController::Help);
        return;
    }
    gc().Remove();
    Ajuda = true;
    sequenceButton.clear();
    posUnderline -= int32_t(digit.size());
    digit.clear();
    show(blankedVerse());
    for (std::size_t b = 0; b < kLetterButtons; ++b) {
        eng::Node* n = letterButton(b);
        if (!n) continue;
        if (contains(OutrasLetras, n->name)) {
            if (n->image) n->image->enabled = false;
            if (n->shadow) n->shadow->enabled = false;
            if (eng::Label* l = n->findLabel()) l->enabled = false;
            n->button->enabled = false;
        } else {
            setLabelColor(n, eng::Color::white());
            n->button->enabled = true;
        }
    }
    startRoutine(DiminuirCoins(10));
}

void Complete::VerReff() {
    if (!Jogando) return;
    if (ViewReff) {
        toast("Encontre a resposta nesta referência", &GameController::Help);
        return;
    }
    if (spendable() < 20) {
        toast("Moedas insuficientes", &GameController::Help);
        return;
    }
    startRoutine(verReferencia());
    startRoutine(DiminuirCoins(20));
    ViewReff = true;
}

eng::Routine Complete::verReferencia() {
    const int mine = ++reffTyping_;
    if (ReffTxt) ReffTxt->setText("");
    const std::size_t k = std::size_t(gc().idNivel);
    std::u32string reff = toU32(Niveis[k].reff);
    std::u32string typed;
    for (char32_t c : reff) {
        if (mine != reffTyping_) co_return;
        typed += c;
        if (ReffTxt) ReffTxt->setText(toUtf8(typed));
        gc().Tap();
        co_await eng::wait(0.05);
    }
}

eng::Routine Complete::DiminuirCoins(int coins) {
    progress::helpUsed(engine());
    gc().Coins();
    co_await countCoins(-coins, PerdeMoeda, CoinToast::AtEnd);
}

}  // namespace games::verse

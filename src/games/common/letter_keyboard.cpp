/*
 * Joins on-screen letter keys and physical typing into the same callbacks. bind() gives each key
 * node a tap handler, paint() copies the board's key states onto the nodes, and update() turns the
 * frame's typed text into key indexes through the board's keyFor(). Physical input passes
 * takesPress() first, so it follows the same hit testing as a tap. Child order under the keys node
 * must match the order of the board's keys.
 */
#include "letter_keyboard.hpp"

#include "engine/engine.hpp"
#include "engine/text.hpp"

namespace games {

bool LetterKeyboard::takesPress(eng::Engine& engine, eng::Node& node) {
    if (!node.shownInHierarchy()) return false;
    // The hit may land on a child, such as the key's label, so the walk climbs the parents until
    // it meets the node or runs out.
    for (eng::Node* n = engine.hitTest(node.screenRect().center()); n; n = n->parent())
        if (n == &node) return true;
    return false;
}

void LetterKeyboard::bind() {
    if (!keys) return;
    for (std::size_t k = 0; k < keys->childCount(); ++k)
        if (eng::Node* key = keys->child(k); key && key->button)
            key->button->onClick = [this, k](eng::Node&) {
                if (onPress) onPress(int(k));
            };
}

void LetterKeyboard::paint(const LetterBoard& board) const {
    if (!keys) return;
    const auto& model = board.keys();
    // Stops at the shorter of the two lists; surplus nodes keep the look they had.
    for (std::size_t k = 0; k < keys->childCount() && k < model.size(); ++k) {
        eng::Node* key = keys->child(k);
        if (!key) continue;
        const LetterBoard::Key& m = model[k];
        const bool shown = m.state != LetterBoard::KeyState::Hidden, free = m.state == LetterBoard::KeyState::Free;
        const std::string letter = m.letter ? eng::text::toUtf8(m.letter) : std::string();
        key->name = letter;  // keys are named after their letters (the script contract)
        if (key->button) key->button->enabled = free;
        if (key->image) {
            key->image->enabled = shown;
            key->image->color = free ? look.free : look.used;
        }
        if (key->shadow) {
            key->shadow->enabled = shown;
            // The shadow changes colour only when both edge colours are given.
            if (look.freeEdge && look.usedEdge) key->shadow->color = free ? *look.freeEdge : *look.usedEdge;
        }
        if (eng::Node* face = key->child(0); face && face->label) {
            face->label->text = letter;
            face->label->enabled = shown;
            face->label->color = free ? look.label : look.usedLabel;
        }
    }
}

void LetterKeyboard::update(float) {
    eng::Input& in = engine().input();
    const LetterBoard* b = board ? board() : nullptr;
    if (b && keys && onPress)
        for (const std::string& typed : in.typed()) {
            const std::u32string letter = eng::text::toU32(eng::text::upper(typed));
            // Text that is not exactly one code point after upper-casing matches no single key and
            // is passed over.
            if (letter.size() != 1) continue;
            const int k = b->keyFor(letter[0]);
            eng::Node* key = k >= 0 ? keys->child(std::size_t(k)) : nullptr;
            if (key && takesPress(engine(), *key)) onPress(k);
            b = board();  // the press may have drawn a new keyboard
            if (!b) break;
        }
    if (in.keyDown("backspace") && onErase && eraseControl && takesPress(engine(), *eraseControl)) onErase();
    // Enter goes to the next word; Tab moves the keyboard's focus, as in every scene.
    if (in.keyDown("enter") && onNext && nextControl && takesPress(engine(), *nextControl))
        onNext();
}

}  // namespace games

/*
 * Keeps named parameters and passes their changes on to an optional look, which turns them into
 * what shows. A setter stores the value before it notifies, so the look can read the new value
 * back from the animator it is handed. Without a look, values are only stored and step does
 * nothing.
 */
#include "animator.hpp"

#include <stdexcept>

#include "node.hpp"

namespace eng {

void Animator::define(const std::string& name, Kind kind, int value) { params_[name] = {kind, value}; }

// Creates the parameter when it is missing, and tells the look even when the value stays the same.
void Animator::setBool(const std::string& name, bool v) {
    auto& p = params_[name];
    p.kind = Kind::Bool;
    p.value = v ? 1 : 0;
    notify(name);
}

void Animator::setInt(const std::string& name, int v) {
    auto& p = params_[name];
    p.kind = Kind::Int;
    p.value = v;
    notify(name);
}

void Animator::setTrigger(const std::string& name) {
    auto& p = params_[name];
    p.kind = Kind::Trigger;
    // A count, not a flag: two firings before anyone reads it show as 2.
    p.value += 1;
    notify(name);
}

bool Animator::getBool(const std::string& name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return unknown(name), false;
    return it->second.value != 0;
}

int Animator::getInt(const std::string& name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return unknown(name), 0;
    return it->second.value;
}

void Animator::unknown(const std::string& name) const {
#ifndef NDEBUG
    // A misspelt parameter would read as "closed" for ever: in a debug build (and so in every
    // test) it stops the run where it was asked.
    throw std::logic_error("animator of \"" + (node_ ? node_->name : std::string()) + "\" has no parameter \"" + name + "\"");
#else
    (void)name;
#endif
}

int Animator::triggerCount(const std::string& name) const {
    // A trigger exists once fired: one never fired has been fired no times.
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second.value;
}

std::string Animator::describe() const {
    std::string s = "{";
    bool first = true;
    for (auto& [k, p] : params_) {
        if (!first) s += ",";
        first = false;
        s += k + "=";
        s += p.kind == Kind::Bool ? (p.value ? "true" : "false") : std::to_string(p.value);
    }
    return s + "}";
}

// Replays the existing parameters in name order, so a look set late also learns values that
// define() stored silently.
void Animator::setLook(std::unique_ptr<Look> look) {
    look_ = std::move(look);
    if (look_)
        for (auto& [k, p] : params_) look_->changed(*this, *node_, k);
}

void Animator::notify(const std::string& name) {
    if (look_) look_->changed(*this, *node_, name);
}

void Animator::step(float dt) {
    if (look_) look_->step(*this, *node_, dt);
}

// The copied look gets no such replay: its own clone() must carry over the state it needs.
std::unique_ptr<Animator> Animator::clone(Node* owner) const {
    auto a = std::make_unique<Animator>(owner);
    a->params_ = params_;
    if (look_) a->look_ = look_->clone();
    return a;
}

}  // namespace eng

/*
 * Typed reads and writes work on a map in memory, while a second map of dirty keys records what a
 * later commit must carry to the file. mergedWith plans that commit without changing the store: it
 * starts from the file's present content, applies each dirty key or its rule's group, and lists
 * the rows that differ. settle then makes the resulting content both memory and base, and tells
 * listeners what changed. It also clears the dirty keys, so a store calls it only once its writes
 * are through.
 */
#include "prefs.hpp"

#include <algorithm>
#include <utility>

#include "log.hpp"
#include "text.hpp"

namespace eng {

void Prefs::wrongType(const std::string& key, const char* wanted) const {
    // The insert both tests and marks the key; without a log nothing is marked, so a log set later
    // still gets the warning.
    if (!log_ || !warned_.insert(key).second) return;
    log_->write("preference \"" + key + "\" does not hold " + wanted + "; it reads as missing");
}

int32_t Prefs::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    wrongType(key, "a whole number");
    return 0;
}

float Prefs::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.f;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    wrongType(key, "a decimal number");
    return 0.f;
}

std::string Prefs::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    wrongType(key, "a text");
    return {};
}

void Prefs::put(const std::string& key, PrefValue v) {
    auto it = values_.find(key);
    // Variant equality compares the type too: int 1 over float 1.0 counts as a change.
    if (it != values_.end() && it->second == v) return;  // unchanged
    values_[key] = std::move(v);
    dirty_[key] = true;
}

void Prefs::remove(const std::string& key) {
    if (values_.erase(key)) dirty_[key] = false;
}

void Prefs::mergeKeys(const std::string& name, KeyFilter covers, MergeFn fn) {
    // Replacing in place keeps the rule's rank, which matters because ruleFor takes the first
    // match.
    for (Rule& r : rules_)
        if (r.name == name) {
            r.covers = std::move(covers);
            r.fn = std::move(fn);
            return;
        }
    rules_.push_back({name, std::move(covers), std::move(fn)});
}

void Prefs::settingKey(const std::string& key) { settings_.insert(key); }

void Prefs::onChange(PrefsListener& handle, ChangeFn fn) {
    // The handle owns the function and the list holds only a weak pointer, so dropping the handle
    // unregisters it.
    handle.fn_ = std::make_shared<ChangeFn>(std::move(fn));
    std::erase_if(listeners_, [](const std::weak_ptr<ChangeFn>& w) { return w.expired(); });
    listeners_.push_back(handle.fn_);
}

const Prefs::Rule* Prefs::ruleFor(const std::string& key) const {
    for (const Rule& r : rules_)
        if (r.covers(key)) return &r;
    return nullptr;
}

Prefs::Merged Prefs::mergedWith(const PrefValues& stored, const PrefValues& base, const PrefValues& mine,
                                const std::map<std::string, bool>& dirty, bool baseKnown) const {
    Merged m{stored, {}};
    auto write = [&](const std::string& key, const PrefChange& to) {
        auto it = m.file.find(key);
        if (to) {
            // A key set from 5 to 7 and back to 5 is still dirty, but ends here without a row to
            // write.
            if (it != m.file.end() && it->second == *to) return;
            m.file[key] = *to;
        } else {
            if (it == m.file.end()) return;
            m.file.erase(it);
        }
        m.writes[key] = to;
    };
    std::vector<const Rule*> groups;
    for (const auto& [key, present] : dirty) {
        if (const Rule* r = ruleFor(key)) {
            // One dirty key brings in its whole group, and the rule runs once however many of its
            // keys are dirty.
            if (std::find(groups.begin(), groups.end(), r) == groups.end()) groups.push_back(r);
            continue;
        }
        // A copy that never read the file does not overwrite what it holds, unless the key is a
        // setting the player chose.
        if (!baseKnown && !settings_.count(key) && stored.count(key)) continue;
        auto it = mine.find(key);
        write(key, present && it != mine.end() ? PrefChange(it->second) : PrefChange());
    }
    for (const Rule* r : groups) {
        PrefValues s, b, m;
        auto pick = [&](const PrefValues& from, PrefValues& into) {
            for (const auto& [k, v] : from)
                if (ruleFor(k) == r) into.emplace(k, v);
        };
        pick(stored, s);
        pick(base, b);
        pick(mine, m);
        PrefValues out = r->fn(MergeCase{s, b, m, baseKnown});
        for (const auto& [k, v] : out)
            if (ruleFor(k) == r) write(k, v);
        // With a and b stored and a rule returning a and c, c is added and b is removed here.
        for (const auto& [k, v] : s)
            if (!out.count(k)) write(k, std::nullopt);
    }
    return m;
}

void Prefs::settle(PrefValues file) {
    std::map<std::string, PrefChange> before;
    for (const auto& [k, v] : values_) {
        auto it = file.find(k);
        if (it == file.end() || !(it->second == v)) before[k] = v;
    }
    for (const auto& [k, v] : file)
        if (!values_.count(k)) before[k] = std::nullopt;
    values_ = file;
    base_ = std::move(file);
    dirty_.clear();
    loaded_ = true;
    if (before.empty()) return;
    for (const auto& [k, v] : before) warned_.erase(k);
    // Listeners may register others or drop themselves while they run: go through a copy.
    auto listeners = listeners_;
    // The lock keeps a function alive during its call; one whose handle an earlier listener
    // dropped is skipped.
    for (auto& w : listeners)
        if (auto fn = w.lock()) (*fn)(*this, before);
}

bool cleanText(std::string& text) {
    if (text::validUtf8(text)) return false;
    text = text::toUtf8(text::toU32(text));
    return true;
}

}  // namespace eng

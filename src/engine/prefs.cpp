#include "prefs.hpp"

#include "log.hpp"

#include <utility>

namespace eng {

void Prefs::wrongType(const std::string& key, const char* wanted) const {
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
    if (it != values_.end() && it->second.index() == v.index() && it->second == v) return;  // unchanged
    values_[key] = std::move(v);
    dirty_[key] = true;
}

void Prefs::remove(const std::string& key) {
    if (values_.erase(key)) dirty_[key] = false;
}

void Prefs::onReload(PrefsListener& handle, ReloadFn fn) {
    handle.fn_ = std::make_shared<ReloadFn>(std::move(fn));
    std::erase_if(listeners_, [](const std::weak_ptr<ReloadFn>& w) { return w.expired(); });
    listeners_.push_back(handle.fn_);
}

void Prefs::adopt(std::map<std::string, PrefValue> stored) {
    // What the game changed while the file was out of reach, then the file's values in its place.
    for (auto& [key, present] : dirty_) {
        auto it = values_.find(key);
        unsettled_[key] = present && it != values_.end() ? PrefChange(it->second) : PrefChange();
    }
    dirty_.clear();
    values_ = stored;
    warned_.clear();
    loaded_ = true;
    // Listeners may register others or drop themselves while they run: go through a copy.
    auto listeners = listeners_;
    for (auto& w : listeners)
        if (auto fn = w.lock()) (*fn)(*this, stored);
    for (auto it = unsettled_.begin(); it != unsettled_.end();) {
        if (stored.count(it->first)) {
            ++it;   // the file's value stands
            continue;
        }
        apply(it->first, it->second);   // nothing in the file to lose: the game's change is kept
        it = unsettled_.erase(it);
    }
}

}  // namespace eng

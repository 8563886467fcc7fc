#include "prefs.hpp"

#include "log.hpp"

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

}  // namespace eng

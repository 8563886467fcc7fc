#include "log.hpp"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::write(const std::string& line) {
    all_.push_back(line);
    pending_.push_back(line);
    if (all_.size() > 5000) all_.erase(all_.begin(), all_.begin() + 1000);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::once(const std::string& key, const std::string& line) {
    if (std::find(onceKeys_.begin(), onceKeys_.end(), key) != onceKeys_.end()) return;
    onceKeys_.push_back(key);
    write(line);
}

std::vector<std::string> Log::take() {
    auto v = std::move(pending_);
    pending_.clear();
    return v;
}

}  // namespace eng

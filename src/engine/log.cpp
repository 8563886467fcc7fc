/*
 * Keeps each line twice, in a history and in a queue that take() empties, and echoes it unless
 * silenced.
 */
#include "log.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace eng {

void Log::write(const std::string& line) {
    all_.push_back(line);
    pending_.push_back(line);
    if (pending_.size() > kKeptLines) pending_.pop_front();
    // Trims in blocks: 5001 lines become 4001, so the costly shift at the front comes once per
    // 1000 lines.
    if (all_.size() > 5000) all_.erase(all_.begin(), all_.begin() + 1000);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::once(const std::string& key, const std::string& line) {
    if (std::find(onceKeys_.begin(), onceKeys_.end(), key) != onceKeys_.end()) return;
    onceKeys_.push_back(key);
    write(line);
}

std::vector<std::string> Log::take() {
    std::vector<std::string> v(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
    return v;
}

}  // namespace eng

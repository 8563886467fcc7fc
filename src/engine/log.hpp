#pragma once
// The diagnostic log: lines for maintainers, never shown to players. Each line goes to standard
// error (unless silenced) and is kept so a script run can read the lines with `log` (the latest
// kKeptLines not yet read, so that a long session that nobody asks keeps no more).
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    static constexpr std::size_t kKeptLines = 5000;
    void write(const std::string& line);
    // Writes the line only the first time this key is seen (for "say it once" conditions).
    void once(const std::string& key, const std::string& line);
    // The lines written since the last call.
    std::vector<std::string> take();
    const std::vector<std::string>& all() const { return all_; }
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> all_, onceKeys_;
    std::deque<std::string> pending_;
    bool echo_ = true;
};

}  // namespace eng

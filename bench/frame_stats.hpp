#pragma once
// Per-frame times of a benchmark loop, reported as Google Benchmark counters: the median, the
// 99th percentile and the worst frame, in microseconds (a counter named PREFIX_med_us,
// PREFIX_p99_us, PREFIX_max_us). scripts/bench reads them from the JSON output.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// The process's resident memory now, in MiB (0 where /proc does not tell).
inline double residentMiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(in >> pages >> resident)) return 0;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline long long nsSince(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
}

class FrameTimes {
public:
    explicit FrameTimes(std::string prefix, std::size_t expected = 4096) : prefix_(std::move(prefix)) {
        ns_.reserve(expected);
    }
    void add(long long ns) { ns_.push_back(ns); }
    std::size_t size() const { return ns_.size(); }
    void report(benchmark::State& st) {
        if (ns_.empty()) return;
        std::vector<long long> v = ns_;
        std::sort(v.begin(), v.end());
        auto at = [&](double q) { return double(v[std::min(v.size() - 1, std::size_t(q * double(v.size())))]) / 1000.0; };
        st.counters[prefix_ + "_med_us"] = at(0.5);
        st.counters[prefix_ + "_p99_us"] = at(0.99);
        st.counters[prefix_ + "_max_us"] = double(v.back()) / 1000.0;
    }

private:
    std::string prefix_;
    std::vector<long long> ns_;
};

}  // namespace bench

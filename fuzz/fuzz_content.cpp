// Fuzzes the content loaders with their checks: the first byte picks the file, the rest is its
// text. Any bytes must load as a sound game or as a list of problems, never crash.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "games/registry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* files[] = {"quiz.json", "crossword.json", "wordsearch.json", "wordsearch_grids.json",
                                  "verses.json", "columns.json"};
    static const std::string dir = "/tmp/bg-fuzz-content-" + std::to_string(::getpid());
    if (size < 1) return 0;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const char* file = files[data[0] % 6];
    std::ofstream(dir + "/" + file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    // The word search needs both files: give it the shipped partner of the one being fuzzed.
    std::string shipped = games::defaultContentDir();
    if (std::string(file) == "wordsearch.json")
        std::filesystem::copy_file(shipped + "/wordsearch_grids.json", dir + "/wordsearch_grids.json");
    if (std::string(file) == "wordsearch_grids.json")
        std::filesystem::copy_file(shipped + "/wordsearch.json", dir + "/wordsearch.json");
    games::Content c = games::loadContent(dir);
    (void)c.errors();
    return 0;
}

#pragma once
// The game's data files (content, fonts, icon): where they are and how they are read.
//
// Every front end reads its data through an AssetReader, whole files into memory by name: the
// file reader here serves headless runs and tests, the window reads through SDL (which also opens
// files packaged inside an app), a browser build serves its packaged files. A reader hands over
// only a regular file of at most kMaxAssetBytes: a folder, a device or a pipe is refused without
// being opened, so nothing waits on a pipe or reads a device without end.
#include <cstddef>
#include <string>

namespace eng {

// The most a data file may hold: 4 MiB, far above any shipped file (the largest, a font, is
// under 1 MiB).
inline constexpr std::size_t kMaxAssetBytes = std::size_t(4) << 20;

class AssetReader {
public:
    virtual ~AssetReader() = default;
    // Reads the whole asset `name` (a path) into `out`. False, with the rule it breaks in `error`
    // ("the file is missing or cannot be read", "the file is not a regular file", "the file is
    // larger than 4 MiB"), when it cannot be handed over.
    virtual bool read(const std::string& name, std::string& out, std::string& error) const = 0;
};

// Files through the standard library.
class FileAssetReader : public AssetReader {
public:
    bool read(const std::string& name, std::string& out, std::string& error) const override;
};
const AssetReader& fileAssets();

namespace assets {
// What a reader answers for a missing file, and for one over the bound.
std::string missing();
std::string tooLarge();
// Looks at `path` in the file system without opening it: "" for a regular file within the bound,
// otherwise the rule it breaks. `found` is set to whether anything is there at all.
std::string checkFile(const std::string& path, bool& found);
// Reads through `chunk(buffer, size)` (which returns the bytes it read, 0 at the end, -1 on an
// error) until the end, never keeping more than the bound: false with the error when it is over.
template <class Chunk>
bool readBounded(Chunk chunk, std::string& out, std::string& error) {
    out.clear();
    char buf[65536];
    for (;;) {
        long n = chunk(buf, sizeof buf);
        if (n < 0) {
            error = missing();
            return false;
        }
        if (n == 0) return true;
        if (out.size() + std::size_t(n) > kMaxAssetBytes) {
            out.clear();
            error = tooLarge();
            return false;
        }
        out.append(buf, std::size_t(n));
    }
}
}  // namespace assets

// The folder of the game's data (content/, fonts/, icons/) for a program in `programDir`:
// programDir/../share/biblegames when it holds the content (an installed game), else
// programDir/assets (a build tree, where the build links the checkout's assets). When neither
// does, the installed place, so that what is missing is reported where it was looked for.
std::string findDataDir(const std::string& programDir, bool* found = nullptr);
// The folder of the running program; "" when the system does not tell.
std::string programDir();
// findDataDir(programDir()), looked up once.
const std::string& dataDir();
bool dataDirFound();

}  // namespace eng

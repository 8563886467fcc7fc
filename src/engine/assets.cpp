/*
 * Screens data files by type and size before opening them, reads the accepted ones in bounded
 * chunks, and locates the data folder from the running program's own path. That folder is looked
 * up on first use and kept until the process ends, so files put in place later do not change the
 * answer.
 */
#include "assets.hpp"

#include <filesystem>
#include <fstream>

namespace eng {

namespace fs = std::filesystem;

namespace assets {

std::string missing() { return "the file is missing or cannot be read"; }
std::string tooLarge() { return "the file is larger than " + std::to_string(kMaxAssetBytes >> 20) + " MiB"; }

std::string checkFile(const std::string& path, bool& found) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);   // follows links: a link to /dev/zero is a device
    // A folder or a device still counts as found, though it is refused below.
    found = !ec && fs::exists(st);
    if (!found) return missing();
    if (!fs::is_regular_file(st)) return "the file is not a regular file";
    auto size = fs::file_size(path, ec);
    // The file can vanish after the status call; it is then reported missing while `found` stays
    // true.
    if (ec) return missing();
    if (size > kMaxAssetBytes) return tooLarge();
    return {};
}

}  // namespace assets

bool FileAssetReader::read(const std::string& name, std::string& out, std::string& error) const {
    out.clear();
    bool found = false;
    error = assets::checkFile(name, found);
    if (!error.empty()) return false;
    std::ifstream f(name, std::ios::binary);
    if (!f) {
        error = assets::missing();
        return false;
    }
    // Bounded even so: the file may grow, or be swapped, between the look and the read.
    return assets::readBounded(
        [&f](char* buf, std::size_t size) -> long {
            // A short last chunk sets the stream's eof and fail bits but not bad, so its bytes are
            // still handed over. The next call reads nothing and returns 0, which ends the loop.
            f.read(buf, std::streamsize(size));
            if (f.bad()) return -1;
            return long(f.gcount());
        },
        out, error);
}

const AssetReader& fileAssets() {
    static const FileAssetReader reader;
    return reader;
}

std::string findDataDir(const std::string& programDir, bool* found) {
    fs::path bin(programDir);
    fs::path installed = bin / ".." / "share" / "biblegames";
    for (const fs::path& dir : {installed, bin / "assets"}) {
        std::error_code ec;
        if (fs::is_regular_file(dir / "content" / "quiz.json", ec)) {
            if (found) *found = true;
            return dir.lexically_normal().string();
        }
    }
    if (found) *found = false;
    return installed.lexically_normal().string();
}

std::string programDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // With an empty result, findDataDir's candidates become relative to the current directory:
    // ../share/biblegames, then assets.
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

namespace {
struct DataDir {
    // Must stay declared before `dir`: members initialise in declaration order, and the other way
    // round this false would overwrite what findDataDir stored.
    bool found = false;
    std::string dir = findDataDir(programDir(), &found);
};
const DataDir& data() {
    static const DataDir d;
    return d;
}
}  // namespace

const std::string& dataDir() { return data().dir; }
bool dataDirFound() { return data().found; }

}  // namespace eng

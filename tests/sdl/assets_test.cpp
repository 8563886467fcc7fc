// The asset readers (plain files and SDL's) and where the game's data is looked for.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdl/sdl_assets.hpp"
#include "engine/assets.hpp"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("bg-assets-" + std::to_string(::getpid()));
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string put(const std::string& name, const std::string& bytes) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

// Both readers give the same answer for every kind of file: the bytes of a regular file within
// the bound, and otherwise the rule, without opening a pipe or reading a device.
TEST(Assets, BothReadersHandOverOnlyRegularFilesWithinTheBound) {
    TempDir t;
    const std::string binary("{\"a\":\"Ç\"}\0\xff", 12);
    std::string small = t.put("small.json", binary);
    std::string empty = t.put("empty.json", "");
    std::string atLimit = t.put("limit.bin", ""), overLimit = t.put("over.bin", "");
    fs::resize_file(atLimit, eng::kMaxAssetBytes);   // sparse files: no disk used
    fs::resize_file(overLimit, eng::kMaxAssetBytes + 1);
    std::string fifo = (t.path / "quiz.json").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);   // nobody writes into it: opening it would wait for ever
    std::string zeroLink = (t.path / "zero.json").string();
    fs::create_symlink("/dev/zero", zeroLink);
    std::string folder = (t.path / "folder.json").string();
    fs::create_directory(folder);

    const std::string notRegular = "the file is not a regular file", missing = "the file is missing or cannot be read";
    struct Case {
        std::string name, error;
        std::size_t size;
    };
    const std::vector<Case> cases = {
        {small, "", binary.size()},
        {empty, "", 0},
        {atLimit, "", eng::kMaxAssetBytes},
        {overLimit, "the file is larger than 4 MiB", 0},
        {fifo, notRegular, 0},
        {"/dev/zero", notRegular, 0},
        {zeroLink, notRegular, 0},
        {folder, notRegular, 0},
        {(t.path / "nowhere.json").string(), missing, 0},
    };
    for (const eng::AssetReader* reader : {&eng::fileAssets(), &app::sdlAssets()}) {
        for (const Case& c : cases) {
            std::string out = "left over", error;
            bool ok = reader->read(c.name, out, error);
            EXPECT_EQ(ok, c.error.empty()) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
            EXPECT_EQ(out.size(), c.size) << c.name;
        }
        std::string out, error;
        ASSERT_TRUE(reader->read(small, out, error));
        EXPECT_EQ(out, binary);   // byte for byte, a NUL included
    }
}

// The data folder: <program's folder>/../share/biblegames once installed, assets/ beside the
// program in a build tree; the installed place wins, and is named when neither holds the data.
TEST(Assets, TheDataFolderIsFoundFromTheProgramsFolder) {
    TempDir t;
    fs::path bin = t.path / "prefix" / "bin";
    fs::create_directories(bin);
    std::string installed = (t.path / "prefix" / "share" / "biblegames").string();
    std::string build = (bin / "assets").string();
    bool found = true;
    EXPECT_EQ(eng::findDataDir(bin.string(), &found), installed);
    EXPECT_FALSE(found);
    t.put("prefix/share/biblegames/fonts/DejaVuSans.ttf", "x");   // fonts alone are not the data
    t.put("prefix/bin/assets/content/quiz.json", "{}");
    EXPECT_EQ(eng::findDataDir(bin.string(), &found), build);
    EXPECT_TRUE(found);
    t.put("prefix/share/biblegames/content/quiz.json", "{}");
    EXPECT_EQ(eng::findDataDir(bin.string(), &found), installed);
    EXPECT_TRUE(found);
}

}  // namespace

#pragma once
// The window's asset reader: data files through SDL's RWops, which read plain files on a desktop
// and the files packaged inside an app where the platform keeps them there.
#include <SDL.h>

#include <string>

#include "engine/assets.hpp"

namespace app {

class SdlAssetReader : public eng::AssetReader {
public:
    // The same rules as the file reader: a path in the file system must be a regular file within
    // the bound; a name that is not there is asked of SDL, which may find it in the app's package.
    bool read(const std::string& name, std::string& out, std::string& error) const override;
};
const eng::AssetReader& sdlAssets();
// Ends the reading on a thread of the game's own (the content thread): SDL keeps what it says of a
// failure (a file it could not open) in storage of the thread, which it frees only for threads it
// made itself.
void endAssetThread();

// Sets the window's icon from icons/biblegames-64.png of the data folder `dataDir`. False, with
// the reason in `error`, when it cannot be read.
bool setWindowIcon(SDL_Window* window, const eng::AssetReader& assets, const std::string& dataDir, std::string& error);

}  // namespace app

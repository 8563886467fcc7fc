# Puts the page's files beside the program in SITE and writes the service worker, whose list is
# every file of the site and whose version is the hash of them all (a new build, a new cache).
# Files are copied only when they changed, so an unchanged site keeps its version.
#   cmake -DSRC=<checkout> -DSITE=<build>/site -P make_site.cmake
foreach(f app.js access.js manifest.webmanifest)
  configure_file("${SRC}/src/web/shell/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
# The page knows how large the program is, for its progress bar.
file(SIZE "${SITE}/biblegames.wasm" BG_WASM_BYTES)
configure_file("${SRC}/src/web/shell/index.html" "${SITE}/index.html" @ONLY)
# The fonts themselves are cut to the game's characters beforehand (tools/web/subset_fonts.py).
configure_file("${SRC}/assets/fonts/LICENSE-DejaVu.txt" "${SITE}/fonts/LICENSE-DejaVu.txt" COPYONLY)
foreach(f biblegames.svg biblegames-128.png biblegames-192.png biblegames-256.png biblegames-512.png
          biblegames-maskable-512.png)
  configure_file("${SRC}/assets/icons/${f}" "${SITE}/icons/${f}" COPYONLY)
endforeach()
# The install dialog's picture of the game; shown online only, so the offline cache leaves it out.
configure_file("${SRC}/assets/screenshots/menu-720x1280.png" "${SITE}/screenshots/menu-720x1280.png" COPYONLY)
configure_file("${SRC}/assets/content/CREDITS.md" "${SITE}/CREDITS.md" COPYONLY)

file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "^screenshots/")
list(SORT files)
# Each file with the hash of its bytes, so the service worker keeps only what this build made.
set(all "")
file(SHA256 "${SITE}/index.html" h)
set(list "[\"./\", \"${h}\"]")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND all "${f} ${h}\n")
  string(APPEND list ",\n  [\"${f}\", \"${h}\"]")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 BG_SITE_VERSION)
set(BG_SITE_FILES "${list}")
configure_file("${SRC}/src/web/shell/sw.js.in" "${SITE}/sw.js" @ONLY)

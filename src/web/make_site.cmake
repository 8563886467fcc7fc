# Puts the page's files beside the program in SITE and writes the service worker, whose list is
# every file of the site and whose version is the hash of them all (a new build, a new cache).
# Files are copied only when they changed, so an unchanged site keeps its version.
#   cmake -DSRC=<checkout> -DSITE=<build>/site -P make_site.cmake
foreach(f index.html app.js access.js manifest.webmanifest)
  configure_file("${SRC}/src/web/shell/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf LICENSE-DejaVu.txt)
  configure_file("${SRC}/assets/fonts/${f}" "${SITE}/fonts/${f}" COPYONLY)
endforeach()
foreach(f biblegames.svg biblegames-128.png biblegames-256.png)
  configure_file("${SRC}/assets/icons/${f}" "${SITE}/icons/${f}" COPYONLY)
endforeach()
configure_file("${SRC}/assets/content/CREDITS.md" "${SITE}/CREDITS.md" COPYONLY)

file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(all "")
set(list "\"./\"")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND all "${f} ${h}\n")
  string(APPEND list ", \"${f}\"")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 BG_SITE_VERSION)
set(BG_SITE_FILES "${list}")
configure_file("${SRC}/src/web/shell/sw.js.in" "${SITE}/sw.js" @ONLY)

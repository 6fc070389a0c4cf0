# The browser build (emscripten): every library the game links comes from ZEN_WEB_PREFIX, which
# scripts/web.sh builds from Debian's source packages; nothing is fetched. Included by the top
# CMakeLists.txt when EMSCRIPTEN is set, in place of the machine's own packages.
set(ZEN_WEB_PREFIX "" CACHE PATH "The browser's libraries (SDL2, SDL2_mixer, Bullet, the header-only ones), as scripts/web.sh builds them")
if(NOT EXISTS "${ZEN_WEB_PREFIX}/complete")
  message(FATAL_ERROR "ZEN_WEB_PREFIX is '${ZEN_WEB_PREFIX}', which holds no complete set of the browser's "
    "libraries: build them with scripts/web.sh libraries and pass the folder it names")
endif()
# Release (-O3) by default, from the top CMakeLists.txt: it plays the bot about twice as fast as
# MinSizeRel for a wasm 4 % larger, in the same compile time. clang 14 crashes splitting one of the
# game's coroutines at -O2 and -O3, so that file alone is always compiled for size (options after
# the build type's win).
set_source_files_properties("${PROJECT_SOURCE_DIR}/meta/tweens.cpp" PROPERTIES COMPILE_OPTIONS -Os
  SKIP_UNITY_BUILD_INCLUSION ON)

list(APPEND CMAKE_PREFIX_PATH "${ZEN_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${ZEN_WEB_PREFIX}")
# Named outright: emscripten's own SDL2 package file would link its SDL port, from the internet.
set(SDL2_DIR "${ZEN_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(SDL2_mixer_DIR "${ZEN_WEB_PREFIX}/lib/cmake/SDL2_mixer" CACHE PATH "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${ZEN_WEB_PREFIX}/lib/pkgconfig")

# The header-only libraries are folders of the prefix's include/, without package files.
foreach(target nlohmann_json::nlohmann_json glm::glm)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ZEN_WEB_PREFIX}/include")
endforeach()

# The prefix's SDL2_mixer is a static library only, under that target's name.
find_package(SDL2_mixer REQUIRED CONFIG)
add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_mixer::SDL2_mixer-static)

# Threads are pthreads in web workers, and every library of the prefix is built with them and
# with exceptions, as everything here must be. libc++ 13 knows the coroutines only under
# std::experimental (platform/engine/Coroutine.h), which clang 14 calls deprecated.
add_compile_options(-pthread -fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions -sDISABLE_EXCEPTION_CATCHING=0)

# The game's font, at the place the game looks for it in the page's file system.
set(ZEN_WEB_FONT "${ZEN_FONT_DIR}/DejaVuSans.ttf")
if(NOT EXISTS "${ZEN_WEB_FONT}")
  message(FATAL_ERROR "${ZEN_WEB_FONT} is missing: install fonts-dejavu-core")
endif()
set(ZEN_FONT_DIR "/fonts")

# The workers started with the page: a thread beyond them would start only once the main thread
# returns to the browser, which the game's blocking loop does only between frames, so a thread
# that is waited for at once (the font atlas's helpers) would never start. Enough for every thread
# the game has alive at a time.
set(ZEN_WEB_THREADS 12)

# JavaScript functions SDL calls that emscripten does not bring in by itself: through the first,
# SDL's audio resumes the page's audio context at the player's first touch, key or click. In a
# file, as a '$' survives no quoting on the way from CMake through Ninja and the shell.
file(WRITE "${PROJECT_BINARY_DIR}/library_functions.txt" "$autoResumeAudioContext\n$dynCall\n")

# zen_web_executable(<target> <folder> PAGE|NODE)
# Links <target> as <folder>/zentrova.js (.wasm, .worker.js beside it). PAGE: for the page, with the
# content and the font preloaded into the page's file system (zentrova.data), the file system
# exported for the page's data folder, and the page itself (web/) beside them. NODE: for Node.js on
# this machine's own files (the content and data folders are given as paths of the machine), to
# compare runs with the native program.
function(zen_web_executable target folder kind)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME zentrova SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/${folder}")
  # The game's loop blocks: it hands the browser its thread once a frame (engine::Host) through
  # asyncify. Fetch's cache in IndexedDB is not used, and Node.js has no IndexedDB to open it in.
  target_link_options(${target} PRIVATE -sASYNCIFY -sALLOW_MEMORY_GROWTH -sPTHREAD_POOL_SIZE=${ZEN_WEB_THREADS}
    -sEXIT_RUNTIME -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH_SUPPORT_INDEXEDDB=0)
  if(kind STREQUAL "PAGE")
    target_link_options(${target} PRIVATE -sENVIRONMENT=web,worker -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
      "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_BINARY_DIR}/library_functions.txt"
      "SHELL:--preload-file ${ZEN_CONTENT_DIR}@/content"
      "SHELL:--preload-file ${ZEN_WEB_FONT}@${ZEN_FONT_DIR}/DejaVuSans.ttf")
    # The content is packed at the link: a changed file links the page again.
    file(GLOB_RECURSE content CONFIGURE_DEPENDS "${ZEN_CONTENT_DIR}/*")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content} "${ZEN_WEB_FONT}")
    # The page downloads a packed copy of the two big files where there is one.
    add_custom_command(TARGET ${target} POST_BUILD COMMAND gzip -9 -n -k -f zentrova.wasm zentrova.data
      WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/${folder}" VERBATIM)
    # The page around the program (web/) and its icons, beside it.
    file(GLOB page CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*")
    add_custom_target(${target}_page ALL
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${page} "${ZEN_CONTENT_DIR}/assets/icons/zentrova-256.png"
        "${ZEN_CONTENT_DIR}/assets/icons/zentrova-512.png" "${PROJECT_BINARY_DIR}/${folder}"
      VERBATIM)
    add_dependencies(${target} ${target}_page)
  else()
    target_link_options(${target} PRIVATE -sENVIRONMENT=node,worker -sNODERAWFS)
  endif()
endfunction()

# The game's libraries and flags for the browser build (emcmake / `cmake --preset web`).
#
# The libraries are built from the source tarballs in FOODTRUCK_WEB_DEPS/deps by
# FOODTRUCK_WEB_DEPS/build-deps.sh, once, into ${CMAKE_BINARY_DIR}/deps; they are built again only
# when the tarballs' SHA256SUMS or the script change. Nothing is downloaded: emcc's own ports are
# never asked for (every library is linked by its path).
#
# Defines the INTERFACE target foodtruck_deps (what src/platform links) and
# foodtruck_web_executable(target), which makes a target the page's program.

set(_web_dirs $ENV{FOODTRUCK_WEB_DEPS} ${CMAKE_SOURCE_DIR}/../shared/web
              ${CMAKE_SOURCE_DIR}/../../shared/web /work/shared/web)
set(_web_found "")
foreach(d ${_web_dirs})
  if(NOT _web_found AND EXISTS ${d}/build-deps.sh AND EXISTS ${d}/deps/SHA256SUMS)
    get_filename_component(_web_found ${d} ABSOLUTE)
  endif()
endforeach()
set(FOODTRUCK_WEB_DEPS ${_web_found} CACHE PATH
    "Folder with build-deps.sh and deps/ (the web build's library sources)")
if(NOT EXISTS ${FOODTRUCK_WEB_DEPS}/build-deps.sh OR NOT EXISTS ${FOODTRUCK_WEB_DEPS}/deps/SHA256SUMS)
  message(FATAL_ERROR "web build: no library sources; set FOODTRUCK_WEB_DEPS (environment or "
                      "-DFOODTRUCK_WEB_DEPS=DIR) to the folder holding build-deps.sh and deps/ "
                      "(looked in: ${_web_dirs})")
endif()

# emcc's JavaScript tools need Debian's node modules.
set(ENV{NODE_PATH} /usr/share/nodejs)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endforeach()

set(FOODTRUCK_WEB_WORK ${CMAKE_BINARY_DIR}/deps)
set(_web_prefix ${FOODTRUCK_WEB_WORK}/prefix)
# A change to either configures again (and so rebuilds the libraries) at the next build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${FOODTRUCK_WEB_DEPS}/deps/SHA256SUMS ${FOODTRUCK_WEB_DEPS}/build-deps.sh)
file(SHA256 ${FOODTRUCK_WEB_DEPS}/deps/SHA256SUMS _sums)
file(SHA256 ${FOODTRUCK_WEB_DEPS}/build-deps.sh _script)
set(_stamp "${_sums} ${_script}")
set(_stamp_file ${FOODTRUCK_WEB_WORK}/built-from)
set(_old_stamp "")
if(EXISTS ${_stamp_file})
  file(READ ${_stamp_file} _old_stamp)
endif()
if(NOT _old_stamp STREQUAL _stamp OR NOT EXISTS ${_web_prefix}/lib/libSDL2.a)
  message(STATUS "web build: building the libraries into ${FOODTRUCK_WEB_WORK} (a few minutes)")
  file(REMOVE_RECURSE ${FOODTRUCK_WEB_WORK})
  file(MAKE_DIRECTORY ${FOODTRUCK_WEB_WORK})
  string(TIMESTAMP _t0 "%s")
  execute_process(
    COMMAND sh ${FOODTRUCK_WEB_DEPS}/build-deps.sh ${FOODTRUCK_WEB_DEPS}/deps ${FOODTRUCK_WEB_WORK}
    OUTPUT_FILE ${FOODTRUCK_WEB_WORK}/build-deps.log ERROR_FILE ${FOODTRUCK_WEB_WORK}/build-deps.log
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    file(READ ${FOODTRUCK_WEB_WORK}/build-deps.log _log)
    message(FATAL_ERROR "web build: building the libraries failed:\n${_log}")
  endif()
  string(TIMESTAMP _t1 "%s")
  math(EXPR _secs "${_t1} - ${_t0}")
  message(STATUS "web build: libraries built in ${_secs} s")
  file(WRITE ${_stamp_file} "${_stamp}")
else()
  message(STATUS "web build: libraries in ${FOODTRUCK_WEB_WORK} are up to date")
endif()

# FreeType's list of modules, for the page's own fonts only: its ftinit.c (the module list,
# FT_Init_FreeType and the rest of that file) compiled again with cmake/web_freetype_modules.h, as
# an object on the link line ahead of the libraries. The library's own ftinit.c.o is then never
# pulled in, and with it the font drivers, hinters and renderers the page never uses (~260 KB of
# the .wasm's code).
file(GLOB _ft_init ${FOODTRUCK_WEB_WORK}/src/SDL2_ttf-*/external/freetype/src/base/ftinit.c)
if(NOT _ft_init)
  message(FATAL_ERROR "web build: FreeType's ftinit.c is not in ${FOODTRUCK_WEB_WORK}/src")
endif()
get_filename_component(_ft_dir ${_ft_init} DIRECTORY)
get_filename_component(_ft_dir ${_ft_dir}/../.. ABSOLUTE)
file(GLOB _ft_config_dir ${FOODTRUCK_WEB_WORK}/build/sdl2_ttf/external/freetype/include)
add_library(foodtruck_freetype_modules OBJECT ${_ft_init})
# The library's own include folders and definitions (its build's configured headers first).
target_include_directories(foodtruck_freetype_modules PRIVATE ${_ft_config_dir} ${_ft_dir}/include)
set(_ft_modules ${CMAKE_SOURCE_DIR}/cmake/web_freetype_modules.h)
target_compile_definitions(foodtruck_freetype_modules PRIVATE FT2_BUILD_LIBRARY
  "FT_PUBLIC_FUNCTION_ATTRIBUTE=" "FT_CONFIG_MODULES_H=\"${_ft_modules}\"")
set_property(SOURCE ${_ft_init} APPEND PROPERTY OBJECT_DEPENDS ${_ft_modules})

# Only the prefix's .pc files; every -lNAME it gives becomes the path of the prefix's libNAME.a,
# so that emcc never maps a name onto one of its downloading ports.
set(ENV{PKG_CONFIG_LIBDIR} ${_web_prefix}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_program(PKG_CONFIG_EXECUTABLE pkg-config REQUIRED)
set(_mods sdl2 SDL2_image SDL2_ttf SDL2_mixer liblz4)
execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --cflags-only-I ${_mods}
                OUTPUT_VARIABLE _cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --libs ${_mods}
                OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(_cflags UNIX_COMMAND "${_cflags}")
separate_arguments(_libs UNIX_COMMAND "${_libs}")
set(_includes "")
foreach(f ${_cflags})
  string(REGEX REPLACE "^-I" "" f ${f})
  list(APPEND _includes ${f})
endforeach()
set(_link "")
foreach(f ${_libs})
  set(_lib "")
  if(f MATCHES "^-l(.+)$")
    set(_lib ${_web_prefix}/lib/lib${CMAKE_MATCH_1}.a)
  endif()
  if(_lib AND EXISTS ${_lib})
    list(APPEND _link ${_lib})
  elseif(NOT f MATCHES "^-L")
    list(APPEND _link ${f})
  endif()
endforeach()

# nlohmann/json is header-only: Debian's header, seen through a folder that holds nothing else,
# so that no other host header can reach the compiler.
find_path(FOODTRUCK_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${FOODTRUCK_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann
     SYMBOLIC)

add_library(foodtruck_deps INTERFACE)
# -I, not -isystem, for the libraries: emcc's own (older) SDL headers are on its system path.
target_include_directories(foodtruck_deps INTERFACE ${_includes})
target_include_directories(foodtruck_deps SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include
                                                           ${FOODTRUCK_WEB_WORK}/compat)
target_link_libraries(foodtruck_deps INTERFACE $<TARGET_OBJECTS:foodtruck_freetype_modules>
                                               ${_link})
# Exceptions on: the game reports broken files with them. The browser's own (native wasm
# exceptions), not emcc's JavaScript emulation, where every call that may throw inside a try or
# past a destructor goes out to JavaScript and back. emcc's cache holds libc++ built for them (its
# "-except" libraries); the libraries above are C and need no rebuild. A return to the browser
# from inside a call (the main loop's) then runs the destructors on the way: see RunApp.
target_compile_options(foodtruck_deps INTERFACE -fwasm-exceptions)
target_link_options(foodtruck_deps INTERFACE -fwasm-exceptions)

# The page's program: the assets and the (cut) fonts packed into its .data, the glue that the page's
# tests and the shell use, IndexedDB for the saved keys. Single-threaded: no special headers.
# The libraries' JavaScript helpers that emcc 3.1.6 cannot tell they need (the SDL build declares
# them in a way it predates); in a file, as the names start with '$'.
file(WRITE ${CMAKE_BINARY_DIR}/js-library-funcs.json
     "[\"$autoResumeAudioContext\", \"$dynCall\", \"$stringToNewUTF8\"]\n")

function(foodtruck_web_executable target)
  set(web ${CMAKE_SOURCE_DIR}/src/web)
  set(font_dir /usr/share/fonts/truetype/dejavu)
  # The page carries the two fonts cut down to the letters the game can show: every character in
  # its asset files and sources, and Latin, punctuation, currency signs and arrows besides. DejaVu
  # covers many scripts (1.47 MB of the page's 2.37 MB .data); the cut fonts are ~0.15 MB. The
  # glyphs kept are unchanged, with their hinting and the kerning table the text renderer reads,
  # so every text is drawn pixel for pixel as with the whole fonts; the paths stay the desktop's.
  find_program(FOODTRUCK_PYFTSUBSET pyftsubset)
  if(NOT FOODTRUCK_PYFTSUBSET)
    message(FATAL_ERROR "web build: pyftsubset is missing (Debian: fonttools; scripts/web setup)")
  endif()
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.hpp)
  set(text_files "")
  foreach(f ${texts})
    list(APPEND text_files --text-file=${f})
  endforeach()
  set(cut_dir ${CMAKE_BINARY_DIR}/fonts)
  set(page_fonts "")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${font_dir}/${font})
      message(FATAL_ERROR "web build: ${font_dir}/${font} is missing (Debian: fonts-dejavu-core)")
    endif()
    set(cut ${cut_dir}/${font})
    add_custom_command(
      OUTPUT ${cut}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${cut_dir}
      COMMAND ${FOODTRUCK_PYFTSUBSET} ${font_dir}/${font} --output-file=${cut}
              --unicodes=U+0020-007E,U+00A0-017F,U+2010-205E,U+20A0-20C0,U+2122,U+2190-2195,U+FFFD
              ${text_files} --legacy-kern --drop-tables= --name-IDs=* --name-languages=*
              --notdef-outline
      DEPENDS ${font_dir}/${font} ${texts}
      COMMENT "Cutting ${font} to the game's letters"
      VERBATIM)
    list(APPEND page_fonts ${cut})
  endforeach()
  add_custom_target(${target}_fonts DEPENDS ${page_fonts})
  add_dependencies(${target} ${target}_fonts)
  # WebGL extensions stay off unless asked for: emscripten would otherwise enable every one the
  # browser offers when the context is made, each a round trip to the GPU process (about 25 of
  # them, 40-60 ms of the page's start), and SDL's renderer draws with plain WebGL 1.
  # The link's optimiser would inline every function that has a single caller, whatever its size,
  # into one very large function (the app's whole set-up, the window's creation inside it). The
  # browser compiles a function whole at its first call and optimises a hot one whole, unused paths
  # included, so large single-caller functions stay calls.
  target_link_options(${target} PRIVATE
    -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=80
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -sENVIRONMENT=web
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/js-library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
    -lidbfs.js
    "SHELL:--pre-js ${web}/pre.js" "SHELL:--post-js ${web}/api.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file *.md"
    "SHELL:--preload-file ${cut_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
    "SHELL:--preload-file ${cut_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/api.js ${assets}
                                                    ${page_fonts})
  # The page: build-web/page/index.html, .js, .wasm, .data.
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
                                             RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
endfunction()

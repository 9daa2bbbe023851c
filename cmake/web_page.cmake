# The web page around the game (emcmake builds only): the shell with the loading screen, the
# manifest and icons for installing it, and the offline cache. The page's files all go into
# ${CMAKE_BINARY_DIR}/page, which is what a static host serves:
#   index.html index.js index.wasm index.data sw.js manifest.webmanifest icons/
# After each link, web_stamp.cmake gives the build an id (a hash of its files) that the page
# and the service worker carry, so a new build replaces the cached one.
set(FOODTRUCK_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../web)
get_filename_component(FOODTRUCK_WEB_DIR ${FOODTRUCK_WEB_DIR} ABSOLUTE)

# The browser tests (tests/web, npm ci for puppeteer-core, Debian's chromium) are this build's
# own CTest entries, so the desktop build never needs emscripten or a browser. Testing is turned
# on here, in the including folder's scope: it does not carry out of a function.
find_program(FOODTRUCK_NODE node)
if(FOODTRUCK_NODE)
  enable_testing()
endif()

function(foodtruck_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  set(shell ${FOODTRUCK_WEB_DIR}/shell.html)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
                                             RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(${target} PRIVATE "SHELL:--shell-file ${shell}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell})

  set(icons_dir ${CMAKE_SOURCE_DIR}/packaging/icons)
  set(icons ${icons_dir}/foodtruck-32.png ${icons_dir}/foodtruck-128.png
            ${icons_dir}/foodtruck-256.png ${icons_dir}/foodtruck-512.png ${icons_dir}/foodtruck.svg)
  add_custom_command(
    OUTPUT ${page}/sw.js
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DWEB=${FOODTRUCK_WEB_DIR} "-DICONS=${icons}"
            -P ${FOODTRUCK_WEB_DIR}/../cmake/web_stamp.cmake
    DEPENDS ${target} ${FOODTRUCK_WEB_DIR}/sw.js ${FOODTRUCK_WEB_DIR}/manifest.webmanifest
            ${FOODTRUCK_WEB_DIR}/../cmake/web_stamp.cmake ${icons}
    COMMENT "Stamping the web page's build id"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${page}/sw.js)

  if(FOODTRUCK_NODE)
    foreach(suite page phone desktop)
      add_test(NAME web.${suite}
               COMMAND ${FOODTRUCK_NODE} --test --test-reporter=spec
                       ${FOODTRUCK_WEB_DIR}/../tests/web/${suite}_test.mjs)
      set_tests_properties(web.${suite} PROPERTIES TIMEOUT 1200
        ENVIRONMENT "FOODTRUCK_WEB_PAGE=${page};FOODTRUCK_WEB_OUT=${CMAKE_BINARY_DIR}/web-test")
    endforeach()
  endif()
endfunction()

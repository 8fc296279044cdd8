# The web build's two programs, both from the game's own main:
#   supplylines.html (.js .wasm .data): the game in a page, its content, typeface and made
#     pictures and sounds (the sl_assets folder, made by running sl_make_assets under node) bundled,
#     saves in the browser's IndexedDB (web/pre.js), the page shell for phones (web/shell.html);
#   supplylines_node.js: the same program for node with the real file system, to run the
#     headless runner (the golden drive's hash is compared with the desktop's).
set(SL_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "the typeface bundled with the page")
if(NOT EXISTS "${SL_WEB_FONT}")
  message(FATAL_ERROR "${SL_WEB_FONT}: missing (install fonts-dejavu-core)")
endif()
set(web "${CMAKE_SOURCE_DIR}/web")
# The typeface cut to the characters the game can show (web/font_subset.py, with Debian's
# python3-fonttools): a tenth of the whole font, the same glyphs drawn the same. Made again when
# a text of the content or the sources changes, so a new character is never missing.
find_program(SL_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND "${SL_FONT_PYTHON}" -c "import fontTools.subset" RESULT_VARIABLE sl_no_fonttools
  OUTPUT_QUIET ERROR_QUIET)
if(NOT SL_FONT_PYTHON OR sl_no_fonttools)
  message(FATAL_ERROR "/usr/bin/python3 with fontTools is missing (install python3-fonttools)")
endif()
file(GLOB_RECURSE sl_font_texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*.json"
  "${CMAKE_SOURCE_DIR}/content/*.txt" "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/font")
set(sl_web_font "${CMAKE_CURRENT_BINARY_DIR}/font/DejaVuSans.ttf")
add_custom_command(OUTPUT "${sl_web_font}"
  COMMAND "${SL_FONT_PYTHON}" "${web}/font_subset.py" "${SL_WEB_FONT}" "${sl_web_font}" "${CMAKE_SOURCE_DIR}/content"
    "${CMAKE_SOURCE_DIR}/src"
  DEPENDS "${web}/font_subset.py" "${SL_WEB_FONT}" ${sl_font_texts}
  COMMENT "Cutting the page's typeface to the game's characters")
add_custom_target(sl_web_font ALL DEPENDS "${sl_web_font}")
set_target_properties(supplylines PROPERTIES SUFFIX ".html")
target_link_options(supplylines PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,callMain -lidbfs.js
  "--shell-file=${web}/shell.html" "--pre-js=${web}/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content" "--exclude-file=*.py"
  "--preload-file=${sl_web_font}@/content/fonts/DejaVuSans.ttf"
  "--preload-file=${SL_ASSET_BUILD_DIR}/art@${SL_ASSET_DIR}/art"
  "--preload-file=${SL_ASSET_BUILD_DIR}/sounds@${SL_ASSET_DIR}/sounds" "--exclude-file=*.png")
add_dependencies(supplylines sl_assets sl_web_font)
set_property(TARGET supplylines APPEND PROPERTY LINK_DEPENDS "${web}/shell.html" "${web}/pre.js"
  "${SL_ASSET_BUILD_DIR}/made.txt" "${sl_web_font}")

# Installable and offline: the home-screen icons (the game's own, at the sizes browsers ask), the
# web app manifest, and after every link the list of the page's files with their sizes (the
# loading bar counts against it), the service worker that keeps them for offline play (its
# version the files' hash, so a new build is a new worker), and the served files compressed
# (gzip, and brotli where Debian's brotli is installed: scripts/web.sh serves them).
set(sl_web_out "$<TARGET_FILE_DIR:supplylines>")
set(sl_icons)
foreach(side 32 180 192 512)
  set(png "${CMAKE_CURRENT_BINARY_DIR}/icon-${side}.png")
  add_custom_command(OUTPUT "${png}" COMMAND sl_make_icon "${png}" ${side} DEPENDS sl_make_icon
    COMMENT "Drawing the page's ${side} pixel icon")
  list(APPEND sl_icons "${png}")
endforeach()
add_custom_target(sl_web_icons ALL DEPENDS ${sl_icons})
add_dependencies(supplylines sl_web_icons)
find_program(SL_GZIP gzip)
find_program(SL_BROTLI brotli)
if(NOT SL_GZIP)
  message(FATAL_ERROR "gzip is missing: the page's files are served compressed")
endif()
add_custom_command(TARGET supplylines POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOUT=${sl_web_out} -DWEB=${web} -DGZIP=${SL_GZIP} -DBROTLI=${SL_BROTLI}
    -P "${web}/WebFiles.cmake"
  COMMENT "The page's offline files, its file list and its compressed files")
set_property(TARGET supplylines APPEND PROPERTY LINK_DEPENDS "${web}/sw.js" "${web}/supplylines.webmanifest"
  "${web}/WebFiles.cmake")

add_executable(supplylines_node src/app/main.cpp)
target_link_libraries(supplylines_node PRIVATE sl_app sl_all_headers)
target_compile_definitions(supplylines_node PRIVATE SL_VERSION="${PROJECT_VERSION}"
  SL_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
sl_warnings(supplylines_node)
set_target_properties(supplylines_node PROPERTIES SUFFIX ".js")
target_link_options(supplylines_node PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
  -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)

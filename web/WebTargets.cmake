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
set_target_properties(supplylines PROPERTIES SUFFIX ".html")
target_link_options(supplylines PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sMINIFY_HTML=0
  -sEXPORTED_RUNTIME_METHODS=FS,ccall -lidbfs.js
  "--shell-file=${web}/shell.html" "--pre-js=${web}/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content" "--exclude-file=*.py"
  "--preload-file=${SL_WEB_FONT}@/content/fonts/DejaVuSans.ttf"
  "--preload-file=${SL_ASSET_BUILD_DIR}/art@${SL_ASSET_DIR}/art"
  "--preload-file=${SL_ASSET_BUILD_DIR}/sounds@${SL_ASSET_DIR}/sounds" "--exclude-file=*.png")
add_dependencies(supplylines sl_assets)
set_property(TARGET supplylines APPEND PROPERTY LINK_DEPENDS "${web}/shell.html" "${web}/pre.js"
  "${SL_ASSET_BUILD_DIR}/made.txt")

add_executable(supplylines_node src/app/main.cpp)
target_link_libraries(supplylines_node PRIVATE sl_app sl_all_headers)
target_compile_definitions(supplylines_node PRIVATE SL_VERSION="${PROJECT_VERSION}"
  SL_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
sl_warnings(supplylines_node)
set_target_properties(supplylines_node PROPERTIES SUFFIX ".js")
target_link_options(supplylines_node PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
  -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)

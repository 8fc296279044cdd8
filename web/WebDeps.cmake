# The libraries of the web build, compiled with emscripten from Debian's own source packages
# (apt-get source libsdl2 box2d freetype libsdl2-ttf; scripts/web.sh fetches them into the build
# folder and names it in SL_WEB_SOURCES). Each gets the target name the desktop build's
# find_package gives, so the rest of the build is the same for both.
enable_language(C)
if(NOT SL_WEB_SOURCES OR NOT IS_DIRECTORY "${SL_WEB_SOURCES}")
  message(FATAL_ERROR "SL_WEB_SOURCES must name the folder of the unpacked Debian sources (scripts/web.sh sets it)")
endif()
function(sl_web_source var pattern)
  file(GLOB dirs LIST_DIRECTORIES true "${SL_WEB_SOURCES}/${pattern}")
  list(FILTER dirs EXCLUDE REGEX "\\.(tar|dsc|xz|gz|asc)")
  if(NOT dirs)
    message(FATAL_ERROR "${SL_WEB_SOURCES}/${pattern}: not there (apt-get source missing?)")
  endif()
  list(GET dirs 0 dir)
  set(${var} "${dir}" PARENT_SCOPE)
endfunction()
sl_web_source(SDL_SRC "libsdl2-2*")
sl_web_source(TTF_SRC "libsdl2-ttf-2*")
sl_web_source(FT_SRC "freetype-2*")
sl_web_source(B2_SRC "box2d-2*")

# SDL2: its emscripten video (WebGL through OpenGL ES 2), audio, events and touch, built from
# its .c files with its own SDL_config_emscripten.h; threads off.
set(sdl_dirs . atomic audio audio/dummy audio/disk audio/emscripten cpuinfo dynapi events file
  filesystem/emscripten haptic haptic/dummy hidapi joystick joystick/emscripten joystick/virtual
  libm loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten
  render render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic
  timer timer/unix video video/emscripten video/yuv2rgb)
set(sdl_sources)
foreach(d IN LISTS sdl_dirs)
  file(GLOB s "${SDL_SRC}/src/${d}/*.c")
  list(APPEND sdl_sources ${s})
endforeach()
add_library(sl_web_sdl2 STATIC ${sdl_sources})
target_include_directories(sl_web_sdl2 SYSTEM PUBLIC "${SDL_SRC}/include")
target_compile_options(sl_web_sdl2 PRIVATE -w)
add_library(SDL2::SDL2 ALIAS sl_web_sdl2)

# FreeType with the modules a TrueType font takes (web/freetype/sl_ftmodule.h; zlib from its own
# sources, for the SFNT module's compressed web fonts).
set(ft_sources)
foreach(f autofit/autofit base/ftbase base/ftbbox base/ftbdf base/ftbitmap base/ftcid base/ftfstype
    base/ftgasp base/ftglyph base/ftgxval base/ftinit base/ftmm base/ftotval base/ftpatent base/ftpfr
    base/ftstroke base/ftsynth base/fttype1 base/ftwinfnt base/ftsystem base/ftdebug gzip/ftgzip
    psnames/psnames raster/raster sfnt/sfnt smooth/smooth truetype/truetype)
  list(APPEND ft_sources "${FT_SRC}/src/${f}.c")
endforeach()
add_library(sl_web_freetype STATIC ${ft_sources})
target_include_directories(sl_web_freetype SYSTEM PUBLIC "${FT_SRC}/include")
target_include_directories(sl_web_freetype PRIVATE "${CMAKE_SOURCE_DIR}/web/freetype")
target_compile_definitions(sl_web_freetype PRIVATE FT2_BUILD_LIBRARY "FT_CONFIG_MODULES_H=<sl_ftmodule.h>")
target_compile_options(sl_web_freetype PRIVATE -w)

add_library(sl_web_sdl2_ttf STATIC "${TTF_SRC}/SDL_ttf.c")
target_include_directories(sl_web_sdl2_ttf SYSTEM PUBLIC "${TTF_SRC}")
target_link_libraries(sl_web_sdl2_ttf PUBLIC sl_web_sdl2 sl_web_freetype)
target_compile_options(sl_web_sdl2_ttf PRIVATE -w)
add_library(SDL2_ttf::SDL2_ttf ALIAS sl_web_sdl2_ttf)

# Box2D, compiled with the same flags as the game (no contraction: the same results as the desktop).
file(GLOB_RECURSE b2_sources "${B2_SRC}/src/*.cpp")
add_library(sl_web_box2d STATIC ${b2_sources})
target_include_directories(sl_web_box2d SYSTEM PUBLIC "${B2_SRC}/include")
target_include_directories(sl_web_box2d PRIVATE "${B2_SRC}/src")
target_compile_options(sl_web_box2d PRIVATE -w)
add_library(box2d::box2d ALIAS sl_web_box2d)

# OpenAL is emscripten's own, on WebAudio.
add_library(sl_web_openal INTERFACE)
target_link_options(sl_web_openal INTERFACE -lopenal)
add_library(OpenAL::OpenAL ALIAS sl_web_openal)

# The header-only libraries from their Debian packages, through a folder of links: the system's
# /usr/include must stay out of an emscripten build.
set(hdr "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${hdr}/stb" "${hdr}/qoi")
foreach(link nlohmann:/usr/include/nlohmann stb/stb_image.h:/usr/include/stb/stb_image.h
    stb/stb_image_write.h:/usr/include/stb/stb_image_write.h qoi/qoi.h:/usr/include/qoi.h)
  string(REPLACE ":" ";" pair "${link}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT EXISTS "${target}")
    message(FATAL_ERROR "${target}: missing (install nlohmann-json3-dev, libstb-dev and libqoi-dev)")
  endif()
  file(CREATE_LINK "${target}" "${hdr}/${name}" SYMBOLIC)
endforeach()
add_library(sl_web_json INTERFACE)
target_include_directories(sl_web_json SYSTEM INTERFACE "${hdr}")
add_library(nlohmann_json::nlohmann_json ALIAS sl_web_json)
# stb's implementation, which the desktop takes from Debian's libstb. Written only when it
# changes (file(CONFIGURE)): a file written again at every configure is compiled again, and
# everything linked with it relinked, at every run of scripts/web.sh.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/web-stb.c" CONTENT "#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
")
add_library(sl_web_stb STATIC "${CMAKE_BINARY_DIR}/web-stb.c")
target_include_directories(sl_web_stb SYSTEM PUBLIC "${hdr}/stb")
target_compile_options(sl_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS sl_web_stb)
# QOI's single header (its implementation compiled where the game includes it).
add_library(sl_qoi INTERFACE)
target_include_directories(sl_qoi SYSTEM INTERFACE "${hdr}/qoi")

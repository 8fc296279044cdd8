# Modules: the engine's rooms (src/platform/NAME) and the game's folders (src/NAME).
#
# Every module's headers are reached through a folder of their own in the build tree
# (module-headers/NAME/, holding one link to the source folder), offered by the INTERFACE target
# of its headers. A module's sources are compiled with its own headers, the headers of the
# modules its headers include (HEADERS, passed on to whoever uses it) and of the modules only its
# sources include (USES). Nothing else is on the include path, so including a header across an
# edge not declared in CMakeLists.txt fails to compile: "No such file or directory".

set(SL_MODULE_HEADERS "${CMAKE_BINARY_DIR}/module-headers")

# sl_module_headers(TARGET LINK SOURCE_DIR): the INTERFACE target TARGET whose include folder
# holds LINK (a path such as platform/core) pointing at SOURCE_DIR.
function(sl_module_headers target link source_dir)
  set(root "${SL_MODULE_HEADERS}/${target}")
  get_filename_component(parent "${root}/${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${link}")
    file(CREATE_LINK "${source_dir}" "${root}/${link}" SYMBOLIC)
  endif()
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE "${root}")
  set_property(GLOBAL APPEND PROPERTY SL_ALL_HEADERS ${target})
endfunction()

# sl_engine_room(NAME [HEADERS room...] [USES room...] [LIBS library...]): src/platform/NAME as
# the object library sl_room_NAME; its headers are sl_room_NAME_headers.
function(sl_engine_room name)
  cmake_parse_arguments(R "" "" "HEADERS;USES;LIBS" ${ARGN})
  set(dir "${CMAKE_SOURCE_DIR}/src/platform/${name}")
  sl_module_headers(sl_room_${name}_headers "platform/${name}" "${dir}")
  foreach(d IN LISTS R_HEADERS)
    target_link_libraries(sl_room_${name}_headers INTERFACE sl_room_${d}_headers)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_library(sl_room_${name} OBJECT ${srcs})
  target_link_libraries(sl_room_${name} PUBLIC sl_room_${name}_headers)
  foreach(d IN LISTS R_USES)
    target_link_libraries(sl_room_${name} PRIVATE sl_room_${d}_headers)
  endforeach()
  target_link_libraries(sl_room_${name} PRIVATE ${R_LIBS})
  target_compile_definitions(sl_room_${name} PRIVATE SL_VERSION="${PROJECT_VERSION}")
  sl_warnings(sl_room_${name})
  set_property(GLOBAL APPEND PROPERTY SL_ENGINE_ROOMS sl_room_${name})
  set_property(GLOBAL APPEND PROPERTY SL_ENGINE_LIBS ${R_LIBS})
endfunction()

# sl_engine_archive(): every room's objects as the one static library sl_platform. It offers no
# headers: whoever links it names the rooms it may include.
function(sl_engine_archive)
  get_property(rooms GLOBAL PROPERTY SL_ENGINE_ROOMS)
  get_property(libs GLOBAL PROPERTY SL_ENGINE_LIBS)
  list(REMOVE_DUPLICATES libs)
  set(objects "")
  foreach(r IN LISTS rooms)
    list(APPEND objects $<TARGET_OBJECTS:${r}>)
  endforeach()
  add_library(sl_platform STATIC ${objects})
  target_link_libraries(sl_platform PRIVATE ${libs})
endfunction()

# sl_game_folder(NAME [HEADERS folder...] [USES room...] [LINKS folder...]): src/NAME as the
# static library sl_NAME (none for a folder of headers only). Every folder sees the world (and
# the rooms the world's headers include); HEADERS names game folders, USES engine rooms its
# sources include, LINKS folders it calls into without seeing their headers (GameCtl's start-up
# describes the menus' operations, which are GameCtl's own and defined in src/menus).
function(sl_game_folder name)
  cmake_parse_arguments(G "" "" "HEADERS;USES;LINKS" ${ARGN})
  set(dir "${CMAKE_SOURCE_DIR}/src/${name}")
  sl_module_headers(sl_${name}_headers "${name}" "${dir}")
  target_link_libraries(sl_${name}_headers INTERFACE sl_room_world_headers)
  foreach(d IN LISTS G_HEADERS)
    target_link_libraries(sl_${name}_headers INTERFACE sl_${d}_headers)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  list(REMOVE_ITEM srcs "${dir}/main.cpp")
  if(NOT srcs)
    return()
  endif()
  add_library(sl_${name} STATIC ${srcs})
  target_link_libraries(sl_${name} PUBLIC sl_${name}_headers)
  foreach(d IN LISTS G_HEADERS)
    if(TARGET sl_${d})
      target_link_libraries(sl_${name} PUBLIC sl_${d})
    endif()
  endforeach()
  foreach(d IN LISTS G_USES)
    target_link_libraries(sl_${name} PRIVATE sl_room_${d}_headers)
  endforeach()
  foreach(d IN LISTS G_LINKS)
    # Linked after it by whoever links it, without its headers.
    set_property(TARGET sl_${name} APPEND PROPERTY INTERFACE_LINK_LIBRARIES $<LINK_ONLY:sl_${d}>)
  endforeach()
  target_link_libraries(sl_${name} PUBLIC sl_platform)
  sl_warnings(sl_${name})
endfunction()

# sl_all_headers: every module's headers, for the programs (main, tools), tests, benchmarks and
# fuzz targets, which may include anything.
function(sl_all_headers_target)
  get_property(all GLOBAL PROPERTY SL_ALL_HEADERS)
  add_library(sl_all_headers INTERFACE)
  target_link_libraries(sl_all_headers INTERFACE ${all})
endfunction()

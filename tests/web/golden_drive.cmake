# The golden drive (tests/replay/GoldenDriveTest.cpp) run by the WebAssembly build's headless
# runner under node and by the desktop build: the end-state hash and its parts are the same
# bytes, and they are the committed ones.
set(args --headless --scene ${FIXTURES}/cargo/cargo_route.json --script ${FIXTURES}/replay/golden_drive.txt
  --hash --hash-parts)
foreach(side web desktop)
  file(REMOVE ${OUT}/golden_${side}_prefs.txt)
  if(side STREQUAL web)
    set(cmd ${NODE} ${WEB_RUNNER})
  else()
    set(cmd ${DESKTOP})
  endif()
  execute_process(COMMAND ${cmd} ${args} --prefs ${OUT}/golden_${side}_prefs.txt
    OUTPUT_VARIABLE out_${side} ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${side} run failed (${rc}):\n${err}")
  endif()
  message("${side}:\n${out_${side}}")
endforeach()
file(READ ${FIXTURES}/replay/golden_hash.txt golden)
if(NOT out_web STREQUAL out_desktop)
  message(FATAL_ERROR "the web build's physics differs from the desktop's (the differing line names the part)")
endif()
if(NOT out_web STREQUAL golden)
  message(FATAL_ERROR "both builds agree, but not with tests/fixtures/replay/golden_hash.txt")
endif()
message("the web build ends the golden drive in the desktop's state, bit for bit")

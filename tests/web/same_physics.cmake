# The WebAssembly build's headless runner under node and the desktop build drive the same scripts
# and must end in the same state, bit for bit: the golden drive (tests/replay/GoldenDriveTest.cpp,
# whose hash must also be the committed one) and a whole trip of route 1 in the shipped game
# (crane, crate, towed gun, signs, payment: a few minutes of game time).
# -DNODE= -DWEB_RUNNER=<web build>/cmake/supplylines_node.js -DDESKTOP=<supplylines>
# -DFIXTURES=tests/fixtures -DCONTENT=content -DOUT=<scratch folder>
set(drive_golden --scene ${FIXTURES}/cargo/cargo_route.json --script ${FIXTURES}/replay/golden_drive.txt)
set(drive_route1 --scene ${CONTENT}/game.json --script ${FIXTURES}/game/route1_trip.txt)
foreach(drive golden route1)
  foreach(side web desktop)
    file(REMOVE ${OUT}/${drive}_${side}_prefs.txt)
    if(side STREQUAL web)
      set(cmd ${NODE} ${WEB_RUNNER})
    else()
      set(cmd ${DESKTOP})
    endif()
    execute_process(COMMAND ${cmd} --headless ${drive_${drive}} --hash --hash-parts
      --prefs ${OUT}/${drive}_${side}_prefs.txt
      OUTPUT_VARIABLE out_${side} ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the ${side} run of the ${drive} drive failed (${rc}):\n${err}")
    endif()
    message("${drive}, ${side}:\n${out_${side}}")
  endforeach()
  if(NOT out_web STREQUAL out_desktop)
    message(FATAL_ERROR "the ${drive} drive: the web build's physics differs from the desktop's (the differing line names the part)")
  endif()
  set(out_${drive} "${out_desktop}")
endforeach()
file(READ ${FIXTURES}/replay/golden_hash.txt golden)
if(NOT out_golden STREQUAL golden)
  message(FATAL_ERROR "both builds agree, but not with tests/fixtures/replay/golden_hash.txt")
endif()
message("the web build ends both drives in the desktop's state, bit for bit")

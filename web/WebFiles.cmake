# After the page is linked (web/WebTargets.cmake): what makes it installable and playable
# offline, and its files compressed for serving.
#   cmake -DOUT=<the page's folder> -DWEB=<web/> -DGZIP=<gzip> -DBROTLI=<brotli or ...-NOTFOUND>
#         -P WebFiles.cmake
# Writes into OUT:
#   supplylines.files.json  {"version": V, "files": {"supplylines.js": BYTES, ...}}: the loading
#                           bar counts the download against these sizes;
#   sw.js                   the service worker (web/sw.js) for version V: it keeps every file of
#                           the page for offline play, and a build with other files is another
#                           worker, which the browser installs in its place;
#   supplylines.webmanifest the web app manifest (web/supplylines.webmanifest);
#   NAME.gz (and NAME.br)   of every text and binary file the page downloads, made again only when
#                           the file changed.
foreach(v OUT WEB GZIP)
  if(NOT ${v})
    message(FATAL_ERROR "WebFiles.cmake: -D${v}=... is missing")
  endif()
endforeach()

# What the loading bar counts, and what the worker keeps (the page itself under its own name and
# as the folder's address, which an installed app starts from).
set(downloads supplylines.js supplylines.wasm supplylines.data)
set(icons icon-32.png icon-180.png icon-192.png icon-512.png)
set(kept supplylines.html ${downloads} supplylines.files.json supplylines.webmanifest ${icons})

set(all "")
set(sizes "")
foreach(f supplylines.html ${downloads} ${icons})
  if(NOT EXISTS "${OUT}/${f}")
    message(FATAL_ERROR "WebFiles.cmake: ${OUT}/${f} is missing")
  endif()
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND all "${f}:${h}\n")
endforeach()
file(READ "${WEB}/sw.js" worker)
file(READ "${WEB}/supplylines.webmanifest" manifest)
string(APPEND all "${worker}${manifest}")
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 version)
foreach(f ${downloads})
  file(SIZE "${OUT}/${f}" n)
  if(sizes)
    string(APPEND sizes ", ")
  endif()
  string(APPEND sizes "\"${f}\": ${n}")
endforeach()
file(WRITE "${OUT}/supplylines.files.json" "{\"version\": \"${version}\", \"files\": {${sizes}}}\n")
file(WRITE "${OUT}/supplylines.webmanifest" "${manifest}")
set(list "")
foreach(f ${kept})
  string(APPEND list "  '${f}',\n")
endforeach()
string(REPLACE "@SL_WEB_VERSION@" "${version}" worker "${worker}")
string(REPLACE "  '@SL_WEB_FILES@',\n" "${list}" worker "${worker}")
file(WRITE "${OUT}/sw.js" "${worker}")

# Compressed copies, each made again only when its file changed (the stamp holds the hash it was
# made from): brotli at its best (11: 6 s for the data, once), gzip at 9.
file(MAKE_DIRECTORY "${OUT}/.compressed")
foreach(f supplylines.html ${downloads} supplylines.files.json supplylines.webmanifest sw.js)
  file(SHA256 "${OUT}/${f}" h)
  set(stamp "${OUT}/.compressed/${f}.sha256")
  set(made "")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" made)
  endif()
  set(want "${h}")
  if(BROTLI)
    string(APPEND want " br")
  endif()
  if(made STREQUAL want AND EXISTS "${OUT}/${f}.gz" AND (NOT BROTLI OR EXISTS "${OUT}/${f}.br"))
    continue()
  endif()
  execute_process(COMMAND "${GZIP}" -9 -n -c "${OUT}/${f}" OUTPUT_FILE "${OUT}/${f}.gz" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "WebFiles.cmake: gzip ${f} failed (${rc})")
  endif()
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -f -o "${OUT}/${f}.br" "${OUT}/${f}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "WebFiles.cmake: brotli ${f} failed (${rc})")
    endif()
  else()
    file(REMOVE "${OUT}/${f}.br")
  endif()
  file(WRITE "${stamp}" "${want}")
endforeach()

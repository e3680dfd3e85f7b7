# cmake -DSOURCE=web -DCONTENT=<native build>/content -DWORK=<folder> -DOUT=<folder>
#       -DOGGENC=<oggenc> -DADVPNG=<advpng> -DNODE=<node> -DTERSER=<terser command>
#       -DPLAN=tools/plan_packs.mjs -P assemble_page.cmake
# Puts what the page serves into OUT (tools/publish_web.mjs then names it by its hashes): the page
# files (scripts minified), the icon and the content. Sounds go as Ogg Vorbis (the page decodes
# them), pictures deflated harder; WORK keeps each encoded file, made again only when its source
# is newer. Most files go in packs, content/packN.pack, which the page fetches instead of each of
# them; content.json is the layout the page reads:
#   {"files": [every content path, in order],
#    "packs": [{"file": "content/pack0.pack", "parts": [[PATH, SIZE], ... in the pack's order]},
#              ... in streaming order: the game starts once the first is in]}
# A content path in no pack is served on its own as content/PATH.

# Every page file of web/ (the game page, the sample portal); the module's own library is
# compiled into escape.js instead.
file(GLOB pages ${SOURCE}/*.html ${SOURCE}/*.js ${SOURCE}/*.css)
list(REMOVE_ITEM pages ${SOURCE}/escape_library.js)
file(COPY ${pages} DESTINATION ${OUT})
foreach(page ${pages})
  if(page MATCHES "\\.js$")
    get_filename_component(name ${page} NAME)
    execute_process(COMMAND ${TERSER} ${page} --compress --mangle -o ${OUT}/${name} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
# The browser's icon for the page and the portal; the game itself has no use for it.
file(COPY_FILE ${CONTENT}/icon.png ${OUT}/icon.png ONLY_IF_DIFFERENT)

# The native content folder is also CMake's build folder of content/: its own files stay behind.
# The walkthrough scripts are test data, not game content.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CONTENT} ${CONTENT}/*)
list(FILTER files EXCLUDE REGEX "^CMakeFiles/|\\.cmake$|^Makefile$|^files\\.txt$|^walkthrough/|^icon\\.png$")
list(SORT files)

# Each content file as the page gets it, in WORK: the same pixels in about 6 % fewer bytes,
# sounds in Ogg Vorbis.
set(repack)
set(listed)
foreach(f ${files})
  set(source ${CONTENT}/${f})
  if(f MATCHES "\\.wav$")
    string(REGEX REPLACE "\\.wav$" ".ogg" f ${f})
  endif()
  list(APPEND listed ${f})
  set(target ${WORK}/${f})
  if(EXISTS ${target} AND NOT ${source} IS_NEWER_THAN ${target})
    continue()
  endif()
  get_filename_component(dir ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(source MATCHES "\\.wav$")
    # Quality 3 keeps the synthesised sounds clean at about a tenth of the WAV's size.
    execute_process(COMMAND ${OGGENC} --quiet --quality 3 -o ${target}.new ${source} COMMAND_ERROR_IS_FATAL ANY)
    file(RENAME ${target}.new ${target})
  else()
    file(COPY_FILE ${source} ${target})
    if(f MATCHES "\\.png$")
      list(APPEND repack ${target})
    endif()
  endif()
endforeach()
if(repack)
  execute_process(COMMAND ${ADVPNG} --recompress --shrink-normal --quiet ${repack} COMMAND_ERROR_IS_FATAL ANY)
  # advpng leaves a file it cannot shrink as it was; it is done all the same.
  file(TOUCH_NOCREATE ${repack})
endif()

# The scene's entry file and the settings stay out of the packs: a copy of the build may change
# its scene or settings by editing them alone. The rest goes in packs in the order a player needs
# them (tools/plan_packs.mjs): the page starts the game once the first is in and streams the
# others one after the other.
file(REMOVE_RECURSE ${OUT}/content)
file(MAKE_DIRECTORY ${OUT}/content)
string(REPLACE ";" "\n" listing "${listed}")
file(WRITE ${WORK}/served.txt "${listing}\n")
execute_process(COMMAND ${NODE} ${PLAN} ${CONTENT} ${WORK}/served.txt OUTPUT_VARIABLE plan COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" plan "${plan}")
string(REPLACE "\n" ";" plan "${plan}")
set(pack_numbers)
foreach(line ${plan})
  string(REGEX MATCH "^([0-9]+) (.*)$" matched "${line}")
  set(n ${CMAKE_MATCH_1})
  set(f ${CMAKE_MATCH_2})
  if(f MATCHES "^(scene|settings)\\.json$")
    file(COPY_FILE ${WORK}/${f} ${OUT}/content/${f})
    continue()
  endif()
  file(SIZE ${WORK}/${f} size)
  string(APPEND parts_${n} "\n   [\"${f}\", ${size}],")
  list(APPEND packed_${n} ${WORK}/${f})
  list(APPEND pack_numbers ${n})
endforeach()
list(REMOVE_DUPLICATES pack_numbers)
list(SORT pack_numbers COMPARE NATURAL)
set(packs)
foreach(n ${pack_numbers})
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${packed_${n}} OUTPUT_FILE ${OUT}/content/pack${n}.pack
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE ",$" "" parts "${parts_${n}}")
  string(APPEND packs "\n  {\"file\": \"content/pack${n}.pack\", \"parts\": [${parts}\n  ]},")
endforeach()
set(paths)
foreach(f ${listed})
  string(APPEND paths "\n  \"${f}\",")
endforeach()
string(REGEX REPLACE ",$" "" paths "${paths}")
string(REGEX REPLACE ",$" "" packs "${packs}")
file(WRITE ${OUT}/content.json "{\n \"files\": [${paths}\n ],\n \"packs\": [${packs}\n ]\n}\n")

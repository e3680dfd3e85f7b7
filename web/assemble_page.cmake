# cmake -DSOURCE=web -DCONTENT=<native build>/content -DOUT=<web build>/web -DOGGENC=<oggenc>
#       -DADVPNG=<advpng> -P assemble_page.cmake
# Puts the page files and the content into OUT, and lists the content files in
# content/files.txt, which the page loads before the game starts. Sounds go as Ogg Vorbis (the
# page decodes them), pictures deflated harder; the files also go in one pack, files.pack, which
# the page fetches instead of each of them (files.pack.txt: "SIZE PATH" lines in the pack's order).
# Files already made by an earlier assembly are made again only when their source is newer.

# Every page file of web/ (the game page, the sample portal); the module's own library is
# compiled into escape.js instead.
file(GLOB pages ${SOURCE}/*.html ${SOURCE}/*.js ${SOURCE}/*.css)
list(REMOVE_ITEM pages ${SOURCE}/escape_library.js)
file(COPY ${pages} DESTINATION ${OUT})
# The native content folder is also CMake's build folder of content/: its own files stay behind.
# Sounds and pictures are made below.
file(COPY ${CONTENT}/ DESTINATION ${OUT}/content
     PATTERN CMakeFiles EXCLUDE PATTERN *.cmake EXCLUDE PATTERN Makefile EXCLUDE
     PATTERN *.wav EXCLUDE PATTERN *.png EXCLUDE)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CONTENT} ${CONTENT}/*)
list(FILTER files EXCLUDE REGEX "^CMakeFiles/|\\.cmake$|^Makefile$|^files\\.txt$")
list(SORT files)

# WAVs of an earlier assembly would only take room.
file(GLOB_RECURSE stale ${OUT}/content/*.wav)
if(stale)
  file(REMOVE ${stale})
endif()
# The same pixels in about 6 % fewer bytes.
set(repack)
foreach(f ${files})
  if(f MATCHES "\\.png$" AND (NOT EXISTS ${OUT}/content/${f} OR ${CONTENT}/${f} IS_NEWER_THAN ${OUT}/content/${f}))
    get_filename_component(dir ${OUT}/content/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${CONTENT}/${f} ${OUT}/content/${f})
    list(APPEND repack ${OUT}/content/${f})
  endif()
endforeach()
if(repack)
  execute_process(COMMAND ${ADVPNG} --recompress --shrink-normal --quiet ${repack} COMMAND_ERROR_IS_FATAL ANY)
  # advpng leaves a file it cannot shrink as it was; it is done all the same.
  file(TOUCH_NOCREATE ${repack})
endif()

set(listed)
foreach(f ${files})
  if(f MATCHES "\\.wav$")
    string(REGEX REPLACE "\\.wav$" ".ogg" ogg ${f})
    # Quality 3 keeps the synthesised sounds clean at about a tenth of the WAV's size.
    if(NOT EXISTS ${OUT}/content/${ogg} OR ${CONTENT}/${f} IS_NEWER_THAN ${OUT}/content/${ogg})
      execute_process(COMMAND ${OGGENC} --quiet --quality 3 -o ${OUT}/content/${ogg}.new ${CONTENT}/${f}
                      COMMAND_ERROR_IS_FATAL ANY)
      file(RENAME ${OUT}/content/${ogg}.new ${OUT}/content/${ogg})
    endif()
    set(f ${ogg})
  endif()
  list(APPEND listed ${f})
endforeach()

# The scene's entry file and the settings stay out of the pack: a copy of the build may change
# its scene or settings by editing them alone.
set(packed ${listed})
list(FILTER packed EXCLUDE REGEX "^(scene|settings)\\.json$")
set(index "")
set(parts)
foreach(f ${packed})
  file(SIZE ${OUT}/content/${f} size)
  string(APPEND index "${size} ${f}\n")
  list(APPEND parts ${OUT}/content/${f})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${OUT}/content/files.pack.new
                COMMAND_ERROR_IS_FATAL ANY)

string(REPLACE ";" "\n" listing "${listed}")
file(WRITE ${OUT}/content/files.txt.new "${listing}\n")
file(WRITE ${OUT}/content/files.pack.txt.new "${index}")
foreach(name files.pack files.pack.txt files.txt)
  file(RENAME ${OUT}/content/${name}.new ${OUT}/content/${name})
endforeach()

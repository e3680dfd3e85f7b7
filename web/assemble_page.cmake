# cmake -DSOURCE=web -DCONTENT=<native build>/content -DOUT=<web build>/web -P assemble_page.cmake
# Puts the page files and the content into OUT, and lists the content files in
# content/files.txt, which the page loads before the game starts.
# Every page file of web/ (the game page, the sample portal); the module's own library is
# compiled into escape.js instead.
file(GLOB pages ${SOURCE}/*.html ${SOURCE}/*.js ${SOURCE}/*.css)
list(REMOVE_ITEM pages ${SOURCE}/escape_library.js)
file(COPY ${pages} DESTINATION ${OUT})
# The native content folder is also CMake's build folder of content/: its own files stay behind.
file(COPY ${CONTENT}/ DESTINATION ${OUT}/content
     PATTERN CMakeFiles EXCLUDE PATTERN *.cmake EXCLUDE PATTERN Makefile EXCLUDE)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CONTENT} ${CONTENT}/*)
list(FILTER files EXCLUDE REGEX "^CMakeFiles/|\\.cmake$|^Makefile$|^files\\.txt$")
list(SORT files)
string(REPLACE ";" "\n" listing "${files}")
file(WRITE ${OUT}/content/files.txt.new "${listing}\n")
file(RENAME ${OUT}/content/files.txt.new ${OUT}/content/files.txt)

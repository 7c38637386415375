# Copies a generated page without the "[TOC]" marker, which plain Markdown
# viewers would show as it is: cmake -DIN=FILE -DOUT=FILE -P drop-toc.cmake
file(READ "${IN}" page)
string(REPLACE "[TOC]\n\n" "" page "${page}")
file(WRITE "${OUT}" "${page}")

# cmake -DINPUT=<file> -DOUTPUT=<file.inc> -DSYMBOL=<name> [-DOFFSET=<bytes>] -P EmbedAsArray.cmake
#
# Writes the file's bytes from OFFSET on as a C++ array named SYMBOL for the browser build,
# whose assembler has no .incbin. A string literal of escapes rather than a list of numbers:
# the compiler reads it many times faster. Its size is sizeof(SYMBOL) - 1 (the literal's
# closing zero).
if(NOT DEFINED OFFSET)
  set(OFFSET 0)
endif()
file(READ "${INPUT}" hex HEX OFFSET ${OFFSET})
# A line per 64 bytes (128 digits), then every byte as \xHH, so that no escape can run into
# the character after it.
string(REGEX REPLACE "(................................................................................................................................)" "\\1\"\n\"" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}.\nalignas(4) const char ${SYMBOL}[] =\n\"${escaped}\";\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

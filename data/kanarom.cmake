# SPDX-License-Identifier: MIT
# The romaji table "kanarom.cnv": data/kanarom.txt in EUC-JP, each "~" of its ISO-2022-JP lines made an ESC. It
# is made in the build tree; the data set carries it into GLOSSETS_DATA_DIR (data/CMakeLists.txt).
set(KANAROM_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/kanarom.txt)
set(KANAROM_BUILT ${PROJECT_BINARY_DIR}/romaji-table/kanarom.cnv)
add_custom_command(
  OUTPUT ${KANAROM_BUILT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/romaji-table
  COMMAND iconv -f UTF-8 -t EUC-JP ${KANAROM_SOURCE} -o ${KANAROM_BUILT}.euc
  COMMAND sh -c "tr '~' '\\033' < \"$0\" > \"$1\"" ${KANAROM_BUILT}.euc ${KANAROM_BUILT}
  COMMAND ${CMAKE_COMMAND} -E remove ${KANAROM_BUILT}.euc
  DEPENDS ${KANAROM_SOURCE}
  COMMENT "Writing the romaji table kanarom.cnv"
  VERBATIM)

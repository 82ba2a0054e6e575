# SPDX-License-Identifier: MIT
# The romaji table "kanarom.cnv": data/kanarom.txt in EUC-JP, each "~" of its ISO-2022-JP lines made an ESC.
set(KANAROM_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/kanarom.txt)
set(KANAROM_OUTPUT ${GLOSSETS_DATA_DIR}/kanarom.cnv)
add_custom_command(
  OUTPUT ${KANAROM_OUTPUT}
  COMMAND iconv -f UTF-8 -t EUC-JP ${KANAROM_SOURCE} -o ${KANAROM_OUTPUT}.euc
  COMMAND sh -c "tr '~' '\\033' < \"$0\" > \"$1\"" ${KANAROM_OUTPUT}.euc ${KANAROM_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E remove ${KANAROM_OUTPUT}.euc
  DEPENDS ${KANAROM_SOURCE}
  COMMENT "Writing the romaji table kanarom.cnv"
  VERBATIM)
add_custom_target(kanarom ALL DEPENDS ${KANAROM_OUTPUT})

# SPDX-License-Identifier: MIT
# The Windows application icon: glossets.ico drawn at build time from the desktop program's SVG.
# 16 and 32 pixels for title bars and lists, 48 for the desktop, 256 for large views (kept as PNG there, as
# Windows reads it).
set(GLOSSETS_ICON_SIZES 16 32 48 256)
set(GLOSSETS_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/../../tools/desktop/glossets.svg)

# glossets_windows_icon(OUT): a rule that makes the icon file OUT; the caller makes something depend on it.
function(glossets_windows_icon out)
  find_program(GLOSSETS_RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(GLOSSETS_ICOTOOL icotool REQUIRED)
  get_filename_component(folder ${out} DIRECTORY)
  set(commands)
  set(images)
  foreach(size ${GLOSSETS_ICON_SIZES})
    set(png ${folder}/glossets-${size}.png)
    list(APPEND commands COMMAND ${GLOSSETS_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${GLOSSETS_ICON_SVG})
    if(size EQUAL 256)
      list(APPEND images -r ${png})
    else()
      list(APPEND images ${png})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${out} ${commands} COMMAND ${GLOSSETS_ICOTOOL} -c -o ${out} ${images}
                     DEPENDS ${GLOSSETS_ICON_SVG} COMMENT "Drawing the application icon" VERBATIM)
endfunction()

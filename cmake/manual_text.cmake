# The manual page as plain text, for the Windows zip (cmake -P with PAGE,
# OUT and MAN, the path of man, or GROFF, the path of groff): rendered for a
# terminal 80 columns wide, its overstrikes removed and tabs expanded by col -bx.
if(MAN)
  set(render ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} -l ${PAGE})
else()
  set(render ${GROFF} -man -Tutf8 -P-c ${PAGE})
endif()
execute_process(COMMAND ${render}
                COMMAND col -bx
                OUTPUT_FILE ${OUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "the manual page was not rendered: ${result}")
endif()

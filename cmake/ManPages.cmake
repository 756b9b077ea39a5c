# Manual pages, installed gzipped as Debian wants them. Each program's page is
# made at build time by help2man from its --help and --version, so it can
# never drift from them; help2man adds the sections of man/<program>.h2m and
# dates the page by the release (ZORVEL_RELEASE_EPOCH), not by the build.
# zorvel-keycalc answers --help and --version without opening its window.
find_program(ZORVEL_HELP2MAN help2man REQUIRED)
set(_zorvel_man_dir ${CMAKE_BINARY_DIR}/man)
set(_zorvel_man_pages)

# zorvel_help2man(TARGET NAME): TARGET's page; NAME is its one-line summary.
function(zorvel_help2man target name)
  set(include ${PROJECT_SOURCE_DIR}/man/${target}.h2m)
  set(page ${_zorvel_man_dir}/${target}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_zorvel_man_dir}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZORVEL_RELEASE_EPOCH}
            ${ZORVEL_HELP2MAN} --no-info --section=1 --name=${name} --include=${include}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${ZORVEL_GZIP} -9nf ${page}
    DEPENDS ${target} ${include}
    COMMENT "Manual page ${target}(1) from its --help"
    VERBATIM)
  set(_zorvel_man_pages ${_zorvel_man_pages} ${page}.gz PARENT_SCOPE)
endfunction()

zorvel_help2man(zorvel-keycode "key codes of telephone numbers for the ZORVEL access-control unit")
if(ZORVEL_GUI)
  zorvel_help2man(zorvel-keycalc "the ZORVEL key code calculator window")
endif()

add_custom_target(man_pages ALL DEPENDS ${_zorvel_man_pages})
install(FILES ${_zorvel_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

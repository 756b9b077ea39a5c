# Warnings for every target of ours; ZORVEL_WERROR turns them into errors (CI).
function(zorvel_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${ZORVEL_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion
                                             $<$<BOOL:${ZORVEL_WERROR}>:-Werror>)
  endif()
endfunction()

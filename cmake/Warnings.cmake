# Warnings and sanitizers for the project's own targets.
function(pairlings_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                           -Wno-sign-conversion)
    if(PAIRLINGS_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(PAIRLINGS_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                               -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

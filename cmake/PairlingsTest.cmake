# One Qt Test executable per tst_*.cpp, registered with CTest.
#   pairlings_add_test(NAME tst_x SOURCES a.cpp LIBS game [GUI] [LABELS e2e])
# GUI tests run on the offscreen platform; everything runs in a throw-away HOME so no test ever
# touches the real user's settings.
function(pairlings_add_test)
    cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    pairlings_target_defaults(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    # The test's whole environment, in one place.
    set(home ${CMAKE_BINARY_DIR}/testhome/${T_NAME})
    set(env HOME=${home} XDG_CONFIG_HOME=${home}/.config)
    if(T_GUI)
        list(APPEND env QT_QPA_PLATFORM=offscreen)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
    if(T_LABELS)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

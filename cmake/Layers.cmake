# Which headers a target sees. Sources name a project header by its path from the source root
# ("game/board.h"), but no target has the source root on its include path: each is given a view
# in the build tree that holds the headers of the folders it may use and nothing else, one
# forwarding header for each. A header of any other folder is not found, so a change that reaches
# into a layer it must not use fails to compile.
#
#   pairlings_headers(<target> <PUBLIC|PRIVATE|INTERFACE> [<folder>...] [FILES <header>...])
#
# The folders' own headers (not their subfolders'), and single headers named from the source
# root. One call per target and scope: each call's view is rewritten whole.
function(pairlings_headers target scope)
    cmake_parse_arguments(H "" "" "FILES" ${ARGN})
    set(headers ${H_FILES})
    foreach(folder IN LISTS H_UNPARSED_ARGUMENTS)
        file(GLOB found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
             ${PROJECT_SOURCE_DIR}/${folder}/*.h)
        list(APPEND headers ${found})
    endforeach()
    string(TOLOWER ${scope} view_name)
    set(view ${PROJECT_BINARY_DIR}/headers/${target}-${view_name})
    foreach(header IN LISTS headers)
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
            message(FATAL_ERROR "pairlings_headers(${target}): no header ${header}")
        endif()
        # Written only when it changes, so a new configure rebuilds nothing.
        file(CONFIGURE OUTPUT ${view}/${header}
             CONTENT "#include \"${PROJECT_SOURCE_DIR}/${header}\"\n")
    endforeach()
    # A header removed or no longer allowed leaves no forwarder behind.
    file(GLOB_RECURSE present RELATIVE ${view} ${view}/*)
    if(present)
        list(REMOVE_ITEM present ${headers})
    endif()
    foreach(stale IN LISTS present)
        file(REMOVE ${view}/${stale})
    endforeach()
    target_include_directories(${target} ${scope} ${view})
endfunction()

# The rules and the store are built on Qt Core alone. Qt's include root holds every module, so
# `#include <QtWidgets/QWidget>` would be found beside <QtCore/...>: for these targets each other
# module's global header, which all of that module's headers include first, is shadowed by one
# that stops the compile.
set(PAIRLINGS_CORE_ONLY_DIR ${PROJECT_BINARY_DIR}/headers/qt-core-only)
foreach(module IN ITEMS "QtGui;qtguiglobal.h" "QtWidgets;qtwidgetsglobal.h" "QtSvg;qtsvgglobal.h"
                        "QtMultimedia;qtmultimediaglobal.h" "QtNetwork;qtnetworkglobal.h"
                        "QtDBus;qtdbusglobal.h" "QtTest;qttestglobal.h" "QtSql;qtsqlglobal.h"
                        "QtXml;qtxmlglobal.h" "QtConcurrent;qtconcurrent_global.h"
                        "QtOpenGL;qtopenglglobal.h" "QtPrintSupport;qtprintsupportglobal.h")
    list(GET module 0 name)
    list(GET module 1 header)
    file(CONFIGURE OUTPUT ${PAIRLINGS_CORE_ONLY_DIR}/${name}/${header}
         CONTENT "#error \"built on Qt Core alone: ${name} belongs to the program (ui/)\"\n")
endforeach()

function(pairlings_qt_core_only target)
    target_include_directories(${target} BEFORE PRIVATE ${PAIRLINGS_CORE_ONLY_DIR})
endfunction()

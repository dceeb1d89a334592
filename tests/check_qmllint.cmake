# Runs qmllint over the app's QML module and fails on any warning it gives,
# listing them. Called with -DBUILD_DIR=... -DLINT_TARGET=...
set(report ${BUILD_DIR}/${LINT_TARGET}.json)
file(REMOVE ${report})
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${LINT_TARGET}_json
    OUTPUT_QUIET ERROR_VARIABLE build_errors)
if(NOT EXISTS ${report})
    message(FATAL_ERROR "qmllint wrote no report:\n${build_errors}")
endif()
file(READ ${report} json)

# Debian's Qt 6.4 ships a QtWebChannel type description whose revision and
# export version disagree; qmllint reports it for every file that imports
# QtWebEngine, and nothing in our QML can change it.
set(qt_fault "QtWebChannel/plugins.qmltypes:[0-9]+:[0-9]+: Meta object revision and export version differ")

set(found "")
string(JSON file_count LENGTH "${json}" files)
if(file_count EQUAL 0)
    message(FATAL_ERROR "qmllint checked no files")
endif()
math(EXPR last_file "${file_count} - 1")
foreach(f RANGE ${last_file})
    string(JSON name GET "${json}" files ${f} filename)
    string(JSON warning_count LENGTH "${json}" files ${f} warnings)
    if(warning_count EQUAL 0)
        continue()
    endif()
    math(EXPR last_warning "${warning_count} - 1")
    foreach(w RANGE ${last_warning})
        string(JSON type GET "${json}" files ${f} warnings ${w} type)
        string(JSON message GET "${json}" files ${f} warnings ${w} message)
        if(type STREQUAL "info" OR message MATCHES "${qt_fault}")
            continue()
        endif()
        string(JSON line ERROR_VARIABLE no_line GET "${json}" files ${f} warnings ${w} line)
        if(no_line)
            set(line "?")
        endif()
        string(APPEND found "${name}:${line}: ${type}: ${message}\n")
    endforeach()
endforeach()

if(found)
    message(FATAL_ERROR "qmllint found faults in the QML:\n${found}")
endif()
message(STATUS "qmllint: ${file_count} files, no warnings")

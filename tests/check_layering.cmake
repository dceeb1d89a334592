# Fails when a file under src/ includes a part that sits above it:
#   platform/    only platform/
#   feed/        not Components/, views/, Skins/ nor the shell
#   Components/  not views/, Skins/ nor the shell
#   views/       not Skins/ nor the shell
# The shell is the application object and what builds it; the other files at
# the top level (constants, transition, screen context, settings,
# preferences) serve every layer but platform/.
# Quoted includes are resolved as the compiler finds them: beside the file,
# then under src/ and the folders that the core library puts on the include
# path, so a bare name cannot slip past.
#
# cmake -DSOURCE_DIR=<src> -P check_layering.cmake

cmake_minimum_required(VERSION 3.24)

set(shell_files DovrelNewsMobileApp.h ScreenCatalog.h AppRuntime.h)
set(search_folders . feed Components views Skins platform)
set(forbidden_platform feed Components views Skins top shell)
set(forbidden_feed Components views Skins shell)
set(forbidden_Components views Skins shell)
set(forbidden_views Skins shell)

# The layer of a path relative to src/: its first folder, or top or shell.
function(layer_of path out)
    if(path MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path IN_LIST shell_files)
        set(${out} shell PARENT_SCOPE)
    else()
        set(${out} top PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
    layer_of("${source}" layer)
    if(NOT DEFINED forbidden_${layer})
        continue()
    endif()
    get_filename_component(folder "${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
        set(included "")
        foreach(base IN ITEMS "${folder}" ${search_folders})
            cmake_path(SET candidate NORMALIZE "${SOURCE_DIR}/${base}/${name}")
            if(EXISTS "${candidate}")
                file(RELATIVE_PATH included "${SOURCE_DIR}" "${candidate}")
                break()
            endif()
        endforeach()
        if(included STREQUAL "")
            continue() # generated, or from outside src/
        endif()
        math(EXPR checked "${checked} + 1")
        layer_of("${included}" included_layer)
        if(included_layer IN_LIST forbidden_${layer})
            list(APPEND faults "${source} includes ${included}")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no includes found under ${SOURCE_DIR}")
endif()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "includes against the layering:\n  ${text}")
endif()
message(STATUS "${checked} includes follow the layering")

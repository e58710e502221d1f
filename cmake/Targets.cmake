# Helpers that give every folder the same shape: one library per folder,
# one test program per test folder.

# The Debug build's libraries are shared objects: each is linked once, not
# into every test program (70 programs of a fifth of a gigabyte each when
# linked statically). The Release program stays one static file.
if(CMAKE_BUILD_TYPE STREQUAL Debug)
    set(JS_LIBRARY_TYPE SHARED)
    # Programs too, so that one precompiled header fits every source.
    add_compile_options(-fPIC)
    # A library calls its own copy of an inline function, so a function's
    # static object is destroyed with the first library that made it, after
    # the libraries that use it, as in one static program.
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
else()
    set(JS_LIBRARY_TYPE STATIC)
endif()

set(JS_PCH_HEADERS
    <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <map>
    <memory> <mutex> <optional> <string> <string_view> <unordered_map>
    <utility> <vector>)

# One precompiled header shared by every library and program.
add_library(js_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_precompile_headers(js_pch PRIVATE ${JS_PCH_HEADERS})
set_target_properties(js_pch PROPERTIES UNITY_BUILD OFF)

if(JS_TESTS)
    find_package(GTest REQUIRED)
    # Test programs share their own header, built with gtest's definitions.
    add_library(js_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_precompile_headers(js_test_pch PRIVATE ${JS_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    target_link_libraries(js_test_pch PUBLIC GTest::gtest GTest::gmock)
    set_target_properties(js_test_pch PROPERTIES UNITY_BUILD OFF)
    # Test sources build at -O0 under the sanitizers: they compile in half
    # the time, and the code they test keeps -Og. They leave out the
    # undefined-behaviour checks, a third of their compile time; the code
    # they test keeps them, and both keep the address checks.
    if(JS_SANITIZE)
        set(JS_TEST_OPTIONS -O0 -fno-sanitize=undefined)
    endif()
    target_compile_options(js_test_pch PRIVATE ${JS_TEST_OPTIONS})
endif()

# Libraries whose objects register themselves must be linked whole.
set_property(GLOBAL PROPERTY JS_WHOLE_ARCHIVE_LIBS "")

function(js_link_items out)
    get_property(whole GLOBAL PROPERTY JS_WHOLE_ARCHIVE_LIBS)
    set(items)
    foreach(lib IN LISTS ARGN)
        if(lib IN_LIST whole)
            list(APPEND items "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
        else()
            list(APPEND items ${lib})
        endif()
    endforeach()
    set(${out} ${items} PARENT_SCOPE)
endfunction()

# Groups the target's sources once its folder has added all of them.
macro(js_defer_unity_grouping target bytes)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL js_group_unity_sources ${target} ${bytes})")
endmacro()

# Exports the target's own code and none of the standard library's
# templates it instantiated (cmake/exported-symbols.map).
function(js_export_without_std target)
    set(map ${CMAKE_SOURCE_DIR}/cmake/exported-symbols.map)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# js_add_library(<name> [SELF_REGISTERING] [STATIC] [SUBDIRS dirs...] [DEPS libs...] [SYSTEM libs...])
# Sources are the .cpp files of the calling folder, of its detail/ and of
# the named subfolders (one library whose files are sorted by topic).
# STATIC: a static library in every build, for one that only programs
# link: their own objects then register before it, as in the Release
# program, where a shared library would register before them.
function(js_add_library name)
    cmake_parse_arguments(ARG "SELF_REGISTERING;STATIC" "" "SUBDIRS;DEPS;SYSTEM" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
    foreach(dir ${ARG_SUBDIRS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    js_link_items(deps ${ARG_DEPS})
    if(NOT sources)
        # Headers only, so far.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${deps} Threads::Threads ${ARG_SYSTEM})
        return()
    endif()
    set(type ${JS_LIBRARY_TYPE})
    if(ARG_STATIC)
        set(type STATIC)
    endif()
    add_library(${name} ${type} ${sources})
    if(type STREQUAL SHARED)
        js_export_without_std(${name})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_precompile_headers(${name} REUSE_FROM js_pch)
    js_defer_unity_grouping(${name} ${JS_UNITY_BYTES})
    target_link_libraries(${name} PUBLIC ${deps} Threads::Threads PRIVATE ${ARG_SYSTEM})
    # A shared object keeps all its objects anyway.
    if(ARG_SELF_REGISTERING AND type STREQUAL STATIC)
        set_property(GLOBAL APPEND PROPERTY JS_WHOLE_ARCHIVE_LIBS ${name})
    endif()
endfunction()

# js_add_program(<name> DEPS libs... [SOURCES files...])
function(js_add_program name)
    cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_precompile_headers(${name} REUSE_FROM js_pch)
    js_link_items(deps ${ARG_DEPS})
    target_link_libraries(${name} PRIVATE ${deps})
endfunction()

# A library's or test program's sources compile in unity groups of about
# JS_UNITY_BYTES of source each, filled in order to even sizes: a unit's
# cost grows with its source, and every unit pays again for the headers and
# the inline code it shares with the others (a library compiled as one unit
# instead of two or three costs a sixth less). Test sources cost about
# twice as much a byte, so their units are smaller, keeping the longest
# unit near the product's. Plain variables, not cached: every build
# directory groups as a clean clone does, so a name clash between two
# files of one unit shows in every build; name a file's own constants and
# helpers after what they are in that file.
set(JS_UNITY_BYTES 700000)
set(JS_TEST_UNITY_BYTES 500000)

function(js_group_unity_sources target unit_bytes)
    get_target_property(listed ${target} SOURCES)
    set(sources)
    set(total 0)
    foreach(src IN LISTS listed)
        get_filename_component(src ${src} ABSOLUTE)
        get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(generated ${src} GENERATED)
        if(NOT src MATCHES "\\.cpp$" OR skip)
            continue()
        elseif(generated)
            # Not written yet, so of unknown size: they share a unit.
            set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${target}_generated)
        else()
            file(SIZE ${src} size)
            list(APPEND sources ${src})
            math(EXPR total "${total} + ${size}")
        endif()
    endforeach()
    math(EXPR groups "(${total} + ${unit_bytes} - 1) / ${unit_bytes}")
    if(groups LESS 1)
        set(groups 1)
    endif()
    math(EXPR share "${total} / ${groups}")
    set(group 0)
    set(bytes 0)
    foreach(src IN LISTS sources)
        file(SIZE ${src} size)
        if(bytes GREATER 0 AND bytes GREATER_EQUAL share)
            math(EXPR group "${group} + 1")
            set(bytes 0)
        endif()
        set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${target}_${group})
        math(EXPR bytes "${bytes} + ${size}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# js_add_test(<name> DEPS libs... [LABELS labels...] [WRAPPER cmd...])
# Sources are the .cpp files of the calling folder; the shared test main
# comes from tests/support.
function(js_add_test name)
    cmake_parse_arguments(ARG "" "" "DEPS;WRAPPER" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${JS_TEST_OPTIONS})
    target_precompile_headers(${name} REUSE_FROM js_test_pch)
    js_link_items(deps ${ARG_DEPS} js_test_support)
    target_link_libraries(${name} PRIVATE ${deps})
    js_defer_unity_grouping(${name} ${JS_TEST_UNITY_BYTES})
    add_test(NAME ${name} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${name}>
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    if(DEFINED JS_TEST_SECONDS_${name})
        set_tests_properties(${name} PROPERTIES COST ${JS_TEST_SECONDS_${name}})
    endif()
endfunction()

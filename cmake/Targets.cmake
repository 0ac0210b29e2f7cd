# The few kinds of target that the project has. Sources are found by pattern, so a new file needs no build edit.

set(FW_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
include_directories(${PROJECT_SOURCE_DIR}/src ${FW_GENERATED_DIR})

# Adds every folder under the given roots that has a CMakeLists.txt.
function(fw_add_folders)
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE buildFiles CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${root}/CMakeLists.txt)
    foreach(buildFile IN LISTS buildFiles)
      cmake_path(GET buildFile PARENT_PATH folder)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()

# Links the libraries; a native build passes over those that exist only for Windows.
function(fw_link target scope)
  if(NOT WIN32)
    list(TRANSFORM ARGN REPLACE ".+" "$<TARGET_NAME_IF_EXISTS:\\0>")
  endif()
  target_link_libraries(${target} ${scope} ${ARGN})
endfunction()

# fw_add_library(<name> [DEPENDS <library>...] [NATIVE <pattern>...] [EXCLUDE <regex>])
# A static library of every source in and below this folder. A native build has only the sources that match NATIVE.
function(fw_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "EXCLUDE" "DEPENDS;NATIVE")
  if(WIN32)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  elseif(ARG_NATIVE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_NATIVE})
  else()
    return()
  endif()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX ${ARG_EXCLUDE})
  endif()
  add_library(${name} STATIC ${sources})
  fw_link(${name} PUBLIC ${ARG_DEPENDS})
  if(FW_FUZZERS)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# fw_add_idl(<name>)
# Compiles <name>.idl. The library <name>_idl offers "idl/<name>.h" and its GUIDs; <name>.tlb lies beside the header.
function(fw_add_idl name)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${name}.idl)
  set(stem ${FW_GENERATED_DIR}/idl/${name})
  set(widl ${FW_WIDL} --win64 -I${CMAKE_CURRENT_SOURCE_DIR} -I${FW_SYSTEM_IDL_DIR} -L${FW_SYSTEM_TLB_DIR})
  file(GLOB idlFiles CONFIGURE_DEPENDS *.idl *.h)
  file(MAKE_DIRECTORY ${FW_GENERATED_DIR}/idl)
  add_custom_command(
    OUTPUT ${stem}.h ${stem}_guids.cpp ${stem}.tlb
    COMMAND ${widl} -h -o ${stem}.h ${source}
    COMMAND ${widl} -u -o ${stem}_guids.cpp ${source}
    COMMAND ${widl} -t -o ${stem}.tlb ${source}
    DEPENDS ${idlFiles}
    COMMENT "Compiling ${name}.idl")
  add_library(${name}_idl STATIC ${stem}_guids.cpp)
endfunction()

# fw_add_test(<name> [SOURCES <pattern>...] [DEPENDS <library>...] [NEEDS <target>...] [TIMEOUT <seconds>]
#             [SMALL_DISK <KiB>] [NATIVE] [INSTALLED] [DESKTOP])
# A GoogleTest program <name>_test, labelled with its top folder under tests/. SOURCES defaults to *_test.cpp.
#   NEEDS      programs and DLLs that the test loads or starts
#   NATIVE     also built and run in the native preset
#   INSTALLED  its Wine prefix has the product registered and the stand-in host installed
#   DESKTOP    its Wine prefix can open windows; without this a message box fails at once
#   SMALL_DISK its Wine prefix has C:\ProgramData\Varnik on a disk of its own of that size (Testing::FilledDisk)
function(fw_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "NATIVE;INSTALLED;DESKTOP" "TIMEOUT;SMALL_DISK" "SOURCES;DEPENDS;NEEDS")
  if(NOT WIN32 AND NOT ARG_NATIVE)
    return()
  endif()
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES *_test.cpp)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()

  set(program ${name}_test)
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES})
  add_executable(${program} ${sources})
  target_compile_options(${program} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
  target_compile_definitions(${program} PRIVATE FW_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  fw_link(${program} PRIVATE ${ARG_DEPENDS} test_support)

  if(WIN32)
    set(runner ${PROJECT_SOURCE_DIR}/scripts/lib/in-prefix --build ${PROJECT_BINARY_DIR} --timeout ${ARG_TIMEOUT} --gtest)
    if(ARG_INSTALLED)
      list(APPEND runner --installed)
      list(APPEND ARG_NEEDS installation)
    endif()
    if(ARG_DESKTOP)
      list(APPEND runner --desktop)
    endif()
    if(ARG_SMALL_DISK)
      list(APPEND runner --small-disk ${ARG_SMALL_DISK})
    endif()
  endif()
  if(ARG_NEEDS)
    add_dependencies(${program} ${ARG_NEEDS})
  endif()
  fw_add_test_command(${name} NEEDS ${program} TIMEOUT ${ARG_TIMEOUT} COMMAND ${runner} $<TARGET_FILE:${program}>)
endfunction()

# fw_add_test_command(<name> [NEEDS <target>...] TIMEOUT <seconds> COMMAND <word>...)
# Any command as a test. The target tests-<label> builds what the tests of one label need.
function(fw_add_test_command name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TIMEOUT" "NEEDS;COMMAND")
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/tests OUTPUT_VARIABLE folder)
  string(REGEX MATCH "^[^/]+" label ${folder})
  if(NOT TARGET tests-${label})
    add_custom_target(tests-${label})
  endif()
  if(ARG_NEEDS)
    add_dependencies(tests-${label} ${ARG_NEEDS})
  endif()

  # The prefix runner's own limit must strike first, because only it can clean up; ctest kills outright. The margin holds
  # the 5 s that a program gets after its limit, and the prefix's set-up and clean-up, which take some seconds.
  math(EXPR limit "${ARG_TIMEOUT} + 120")
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${limit})
endfunction()

# fw_add_fuzzer(<name> [DEPENDS <library>...])
# The libFuzzer program <name>_fuzzer, from <name>_fuzzer.cpp.
function(fw_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS")
  if(FW_FUZZERS)
    add_executable(${name}_fuzzer ${name}_fuzzer.cpp)
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    fw_link(${name}_fuzzer PRIVATE ${ARG_DEPENDS})
  endif()
endfunction()

# fw_add_benchmark(<name> [DEPENDS <library>...])
# The program <name>_bench, from <name>_bench.cpp, for scripts/bench.
function(fw_add_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "DEPENDS")
  add_executable(${name}_bench ${name}_bench.cpp)
  target_include_directories(${name}_bench PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  fw_link(${name}_bench PRIVATE ${ARG_DEPENDS})
endfunction()

# Everything that `in-prefix --installed` puts into a Wine prefix.
add_custom_target(installation)

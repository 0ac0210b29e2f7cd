# Boost, headers only. A link exposes that one folder, so the cross-compiler never sees the rest of /usr/include.
find_path(FW_BOOST_PARENT boost/version.hpp PATHS /usr/include /usr/local/include REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/external)
file(CREATE_LINK ${FW_BOOST_PARENT}/boost ${PROJECT_BINARY_DIR}/external/boost SYMBOLIC)
include_directories(SYSTEM ${PROJECT_BINARY_DIR}/external)

# GoogleTest and GoogleMock, compiled from the installed sources with this build's compiler.
find_path(FW_GOOGLETEST_SOURCES googletest/src/gtest-all.cc PATHS /usr/src/googletest REQUIRED)
add_library(googletest STATIC EXCLUDE_FROM_ALL)
foreach(part googletest/src/gtest-all.cc googlemock/src/gmock-all.cc)
  string(REGEX REPLACE "/src/.*" "" root ${part})
  target_sources(googletest PRIVATE ${FW_GOOGLETEST_SOURCES}/${part})
  target_include_directories(googletest SYSTEM
    PUBLIC ${FW_GOOGLETEST_SOURCES}/${root}/include
    PRIVATE ${FW_GOOGLETEST_SOURCES}/${root})
endforeach()
target_compile_options(googletest PRIVATE -O0 -w)

if(WIN32)
  find_program(FW_WIDL x86_64-w64-mingw32-widl REQUIRED)
  find_path(FW_SYSTEM_IDL_DIR oaidl.idl PATHS /usr/include/wine/wine/windows /usr/include/wine/windows REQUIRED)
  find_path(FW_SYSTEM_TLB_DIR stdole2.tlb PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows REQUIRED)
endif()

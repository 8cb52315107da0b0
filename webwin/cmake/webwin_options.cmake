# Compiler settings shared by the bridge's own targets (not by civetweb). Inside a project that
# holds the bridge (Kavlo) its switches KAVLO_WERROR, KAVLO_SANITIZE, KAVLO_FUZZ and KAVLO_BENCH
# rule; built alone, the bridge has switches of its own, all off by default.
foreach(switch WERROR SANITIZE FUZZ BENCH)
  if(DEFINED KAVLO_${switch})
    set(WEBWIN_${switch} ${KAVLO_${switch}})
  endif()
endforeach()
option(WEBWIN_WERROR "Treat warnings as errors" OFF)
option(WEBWIN_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(WEBWIN_FUZZ "Build the libFuzzer targets of tests/fuzz (needs clang)" OFF)
option(WEBWIN_BENCH "Build the benchmark of bench/" OFF)

add_library(webwin_options INTERFACE)
target_compile_features(webwin_options INTERFACE cxx_std_20)
target_compile_options(webwin_options INTERFACE -Wall -Wextra)
# GCC 12 reports impossible overlaps in std::string concatenation at -O2/-O3 (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(webwin_options INTERFACE -Wno-restrict)
endif()
if(WEBWIN_WERROR)
  target_compile_options(webwin_options INTERFACE -Werror)
endif()
if(WEBWIN_SANITIZE AND NOT WIN32)
  set(_webwin_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(webwin_options INTERFACE ${_webwin_san})
  target_link_options(webwin_options INTERFACE ${_webwin_san})
endif()

# libFuzzer build (clang only): the bridge's libraries are instrumented for coverage and built
# with AddressSanitizer + UBSan; the targets of tests/fuzz add the fuzzer's own main.
if(WEBWIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "the fuzz build needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(_webwin_fuzz_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(webwin_options INTERFACE -fsanitize=fuzzer-no-link ${_webwin_fuzz_san})
  target_link_options(webwin_options INTERFACE ${_webwin_fuzz_san})
endif()

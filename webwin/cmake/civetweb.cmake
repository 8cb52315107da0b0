# civetweb: compiled from Debian's source package (WebSocket on, TLS and CGI off), natively as on
# Windows, so that the tests run the very server the program does. Its sources are unpacked into
# third_party/civetweb of the top source folder (Kavlo's scripts/setup does it; a bridge built
# alone also looks in the folder holding it) or wherever CIVETWEB_SRC_DIR names.
set(_civetweb_default "${CMAKE_SOURCE_DIR}/third_party/civetweb")
if(NOT EXISTS "${_civetweb_default}/src/civetweb.c")
  set(_civetweb_default "${CMAKE_CURRENT_LIST_DIR}/../../third_party/civetweb")
endif()
set(CIVETWEB_SRC_DIR "${_civetweb_default}" CACHE PATH "civetweb source tree")
if(NOT EXISTS "${CIVETWEB_SRC_DIR}/src/civetweb.c")
  message(FATAL_ERROR "civetweb sources missing in ${CIVETWEB_SRC_DIR}: unpack Debian's source package "
                      "there (apt-get source civetweb; Kavlo's scripts/setup does it) or set CIVETWEB_SRC_DIR")
endif()
# Compiled from a patched copy in the build folder (the source tree stays as unpacked), each
# patch beside this file:
# civetweb-poll.patch makes its select-based poll (Windows) wait on each socket in one set only;
# civetweb-workers.patch starts worker threads as connections wait for one, up to num_threads
# (a thread costs wine's server much more than Linux: a hundred windows with all their workers
# started at once ran the process out of file handles);
# civetweb-idle.patch drops a client that has sent no request head after a moment while others
# wait for a worker and none is left to start (idle sockets held every worker for the whole
# request timeout, and the page's own requests queued behind them).
# A patch that no longer applies exactly fails the build.
find_program(PATCH_EXECUTABLE patch REQUIRED)
set(_civetweb_patches ${CMAKE_CURRENT_LIST_DIR}/civetweb-poll.patch ${CMAKE_CURRENT_LIST_DIR}/civetweb-workers.patch
                      ${CMAKE_CURRENT_LIST_DIR}/civetweb-idle.patch)
set(_civetweb_c ${CMAKE_BINARY_DIR}/civetweb/civetweb.c)
set(_patch_options --quiet --fuzz=0 --no-backup-if-mismatch --reject-file=-)
set(_patch_commands)
foreach(_patch IN LISTS _civetweb_patches)
  list(APPEND _patch_commands COMMAND ${PATCH_EXECUTABLE} ${_patch_options} ${_civetweb_c} -i ${_patch})
endforeach()
add_custom_command(OUTPUT ${_civetweb_c}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/civetweb
  COMMAND ${CMAKE_COMMAND} -E copy ${CIVETWEB_SRC_DIR}/src/civetweb.c ${_civetweb_c}
  ${_patch_commands}
  DEPENDS ${CIVETWEB_SRC_DIR}/src/civetweb.c ${_civetweb_patches}
  COMMENT "Patching civetweb.c"
  VERBATIM)
add_library(civetweb STATIC ${_civetweb_c})
target_include_directories(civetweb SYSTEM PUBLIC ${CIVETWEB_SRC_DIR}/include PRIVATE ${CIVETWEB_SRC_DIR}/src)
# Its polls look at the stop flag every SOCKET_TIMEOUT_QUANTUM ms (2000 by default): a window's
# server then stops in a tenth of a second.
target_compile_definitions(civetweb PRIVATE NO_SSL USE_WEBSOCKET NO_CGI NDEBUG SOCKET_TIMEOUT_QUANTUM=100)
target_compile_options(civetweb PRIVATE -w)
set_target_properties(civetweb PROPERTIES POSITION_INDEPENDENT_CODE ON)
if(WIN32)
  target_link_libraries(civetweb PUBLIC ws2_32)
else()
  find_package(Threads REQUIRED GLOBAL)  # global: whatever links the bridge links civetweb too
  target_link_libraries(civetweb PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endif()
add_library(civetweb::civetweb ALIAS civetweb)

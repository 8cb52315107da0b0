# civetweb: Debian's library natively; on Windows compiled from Debian's source package
# (WebSocket on, TLS and CGI off), unpacked into third_party/civetweb of the top source folder
# (Kavlo's scripts/setup does it) or wherever CIVETWEB_SRC_DIR names.
if(WIN32)
  set(CIVETWEB_SRC_DIR "${CMAKE_SOURCE_DIR}/third_party/civetweb" CACHE PATH "civetweb source tree")
  if(NOT EXISTS "${CIVETWEB_SRC_DIR}/src/civetweb.c")
    message(FATAL_ERROR "civetweb sources missing in ${CIVETWEB_SRC_DIR}: unpack Debian's source package "
                        "there (apt-get source civetweb; Kavlo's scripts/setup does it) or set CIVETWEB_SRC_DIR")
  endif()
  # Compiled from a patched copy in the build folder (the source tree stays as unpacked):
  # civetweb-poll.patch (beside this file) makes its select-based poll wait on each socket in one set only;
  # civetweb-workers.patch starts worker threads as connections wait for one, up to
  # num_threads (a thread costs wine's server much more than Linux: a hundred windows with all
  # their workers started at once ran the process out of file handles).
  # A patch that no longer applies exactly fails the build.
  find_program(PATCH_EXECUTABLE patch REQUIRED)
  set(_civetweb_patch ${CMAKE_CURRENT_LIST_DIR}/civetweb-poll.patch)
  set(_civetweb_workers_patch ${CMAKE_CURRENT_LIST_DIR}/civetweb-workers.patch)
  set(_civetweb_c ${CMAKE_BINARY_DIR}/civetweb/civetweb.c)
  set(_patch_options --quiet --fuzz=0 --no-backup-if-mismatch --reject-file=-)
  add_custom_command(OUTPUT ${_civetweb_c}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/civetweb
    COMMAND ${PATCH_EXECUTABLE} ${_patch_options}
            -o ${_civetweb_c} ${CIVETWEB_SRC_DIR}/src/civetweb.c -i ${_civetweb_patch}
    COMMAND ${PATCH_EXECUTABLE} ${_patch_options} ${_civetweb_c} -i ${_civetweb_workers_patch}
    DEPENDS ${CIVETWEB_SRC_DIR}/src/civetweb.c ${_civetweb_patch} ${_civetweb_workers_patch}
    COMMENT "Patching civetweb.c"
    VERBATIM)
  add_library(civetweb STATIC ${_civetweb_c})
  target_include_directories(civetweb SYSTEM PUBLIC ${CIVETWEB_SRC_DIR}/include PRIVATE ${CIVETWEB_SRC_DIR}/src)
  # Its polls look at the stop flag every SOCKET_TIMEOUT_QUANTUM ms (2000 by default): a window's
  # server then stops in a tenth of a second.
  target_compile_definitions(civetweb PRIVATE NO_SSL USE_WEBSOCKET NO_CGI NDEBUG SOCKET_TIMEOUT_QUANTUM=100)
  target_compile_options(civetweb PRIVATE -w)
  target_link_libraries(civetweb PUBLIC ws2_32)
  add_library(civetweb::civetweb ALIAS civetweb)
else()
  # Debian's civetweb-config.cmake needs the separate server package; find the parts by hand.
  find_path(CIVETWEB_INCLUDE_DIR civetweb.h REQUIRED)
  find_library(CIVETWEB_LIBRARY civetweb REQUIRED)
  find_package(Threads REQUIRED GLOBAL)  # global: whatever links the bridge links civetweb too
  add_library(civetweb::civetweb UNKNOWN IMPORTED GLOBAL)
  set_target_properties(civetweb::civetweb PROPERTIES
    IMPORTED_LOCATION "${CIVETWEB_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CIVETWEB_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS}")
endif()

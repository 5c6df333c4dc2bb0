# Build helpers shared by every deliverable.

# Modules are loaded many times from file copies: every symbol but the
# plug-in entry points stays hidden, so that each copy keeps its own statics.
function(vorel_module_properties target outdir)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    NO_SONAME ON)
  target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
endfunction()

# Static libraries compiled into modules get the same visibility.
function(vorel_static_library target)
  add_library(${target} STATIC ${ARGN})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
endfunction()

# vorel_block_plugin(name SOURCES ... [LIBS ...])
function(vorel_block_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE vorel_pluginapi ${P_LIBS})
  vorel_module_properties(${name} ${VOREL_APP_DIR}/plugins)
endfunction()

# vorel_tool_plugin(name SOURCES ... [LIBS ...]): tool plug-ins lie beside the program.
function(vorel_tool_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE vorel_pluginapi ${P_LIBS})
  vorel_module_properties(${name} ${VOREL_APP_DIR})
endfunction()

# vorel_ryext(name SOURCES ... [LIBS ...]): Ry extension libraries.
function(vorel_ryext name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  vorel_module_properties(${name} ${VOREL_APP_DIR}/ryext)
endfunction()

# vorel_test(name SOURCES ... [LIBS ...]): a QtTest executable run headless by CTest.
# Test executables and test-only fixtures stay out of the application directory.
function(vorel_test name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${P_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VOREL_TEST_BIN_DIR})
  target_compile_definitions(${name} PRIVATE
    VOREL_APP_DIR="${VOREL_APP_DIR}"
    VOREL_TEST_BIN_DIR="${VOREL_TEST_BIN_DIR}"
    VOREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VOREL15_HEADLESS_MESSAGES=1"
    TIMEOUT 300)
endfunction()

# vorel_fixture_plugin(name SOURCES ... [LIBS ...]): a plug-in built for tests only.
function(vorel_fixture_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE vorel_pluginapi ${P_LIBS})
  vorel_module_properties(${name} ${VOREL_TEST_BIN_DIR}/fixtures)
endfunction()

# The project's own code builds with warnings as errors; headers of installed libraries come
# in as system headers, so their warnings never stop it.
# The fuzz build alone uses clang, whose warnings differ from g++'s: there they are shown but
# do not stop the build, so that a clang-only warning cannot stop every test run.
function(client_strict target)
  if(NOT CLIENT_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Each layer is one static library built from every source below its folders, so that
# adding a file needs no edit here. A layer's code sees the headers of its own folders and of
# the layers it links, and no others: each layer has an include root of its own holding links
# to its folders, and only the roots of the layers below come with linking. An include that
# runs upward names a file that is not there, so the build stops at it.
# client_layer(name DIRS dir... DEPS target...)
function(client_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/layer_include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS L_DIRS)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    client_strict(${name})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  else()
    # A layer not written yet still gives its dependants a target to link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# One test program per layer from tests/<dir>/**/*_test.cpp. Tests that open a GL context
# are named *_gl_test.cpp and go into a second program: the GL driver leaves allocations
# that LeakSanitizer cannot attribute, so leak detection is off for those alone. Each program
# sets its own headless environment (tests/support), so it runs the same under CTest and by
# hand.
function(client_layer_tests dir lib)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*_test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*_support.cpp)
  # A subfolder made a program of its own first is left to it.
  get_property(taken GLOBAL PROPERTY CLIENT_TEST_DIRS)
  foreach(other IN LISTS taken)
    if(other MATCHES "^${dir}/")
      list(FILTER all EXCLUDE REGEX "/tests/${other}/")
      list(FILTER support EXCLUDE REGEX "/tests/${other}/")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CLIENT_TEST_DIRS ${dir})
  set(plain)
  set(gl)
  foreach(f IN LISTS all)
    if(f MATCHES "_gl_test\\.cpp$")
      list(APPEND gl ${f})
    else()
      list(APPEND plain ${f})
    endif()
  endforeach()
  string(REPLACE "/" "_" tname ${dir})
  if(plain)
    add_executable(test_${tname} ${plain} ${support} ${TEST_SUPPORT_SOURCES})
    client_test_program(test_${tname} "${lib}")
  endif()
  if(gl)
    add_executable(test_${tname}_gl ${gl} ${support} ${TEST_SUPPORT_SOURCES} ${TEST_SUPPORT_GL_SOURCES})
    client_test_program(test_${tname}_gl "${lib}")
  endif()
endfunction()

function(client_test_program target libs)
  target_link_libraries(${target} PRIVATE ${libs} GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE CLIENT_CONTENT_DIR_DEFAULT="${CLIENT_CONTENT_DIR}"
    CLIENT_TEST_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}/tests" CLIENT_TESTDATA_DIR_DEFAULT="${CLIENT_TESTDATA_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# Build helpers shared by every folder.
#
# The four layers (rtl, model, paint, ui) are each one CMake library:
#   dz_rtl   - static library of src/rtl
#   dz_model - every folder's model part
#   dz_paint - every folder's paint part (QtGui)
#   dz_ui    - every folder's ui part (QtWidgets)
# A folder adds its files to a layer with dz_layer_sources(). Inside a layer
# each folder is its own static library (dz_<folder>_<layer>), so a folder's
# tests link only what they use; dz_model, dz_paint and dz_ui gather them.

set_property(GLOBAL PROPERTY DZ_LAYER_model "")
set_property(GLOBAL PROPERTY DZ_LAYER_paint "")
set_property(GLOBAL PROPERTY DZ_LAYER_ui "")

# dz_layer_sources(<folder> <layer> SOURCES a.cpp ... [DEPENDS lib ...])
function(dz_layer_sources folder layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(DZ_MODEL_ONLY AND NOT layer STREQUAL "model")
    return()
  endif()
  set(target dz_${folder}_${layer})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(layer STREQUAL "model")
    target_link_libraries(${target} PUBLIC dz_rtl ${ARG_DEPENDS})
  elseif(layer STREQUAL "paint")
    target_link_libraries(${target} PUBLIC dz_rtl Qt6::Gui ${ARG_DEPENDS})
  elseif(layer STREQUAL "ui")
    target_link_libraries(${target} PUBLIC dz_rtl Qt6::Widgets ${ARG_DEPENDS})
  else()
    message(FATAL_ERROR "unknown layer ${layer}")
  endif()
  set_property(GLOBAL APPEND PROPERTY DZ_LAYER_${layer} ${target})
endfunction()

function(dz_finish_layers)
  get_property(model GLOBAL PROPERTY DZ_LAYER_model)
  add_library(dz_model INTERFACE)
  target_link_libraries(dz_model INTERFACE dz_rtl ${model})
  if(NOT DZ_MODEL_ONLY)
    get_property(paint GLOBAL PROPERTY DZ_LAYER_paint)
    add_library(dz_paint INTERFACE)
    target_link_libraries(dz_paint INTERFACE dz_model Qt6::Gui ${paint})
    get_property(ui GLOBAL PROPERTY DZ_LAYER_ui)
    add_library(dz_ui INTERFACE)
    target_link_libraries(dz_ui INTERFACE dz_paint Qt6::Widgets ${ui})
  endif()
endfunction()

# dz_test(<name> <layer> SOURCES a_test.cpp ... LIBS lib ...)
# One test executable, run by CTest through cmake/dz-test-run: as the
# superuser without its file permission override, and shown as skipped when
# tests skipped themselves. Paint and ui tests run on the offscreen platform;
# they are left out of the model-only build.
function(dz_test name layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(DZ_MODEL_ONLY AND NOT (layer STREQUAL "model" OR layer STREQUAL "rtl"))
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE DZ_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/dz-test-run $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    SKIP_RETURN_CODE 77
    TIMEOUT 600)
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(dz_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

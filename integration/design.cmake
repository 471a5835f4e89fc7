# The family at design time (library qxintegration_design, linked by qx20): the
# palette pages and the editor registrations, and the dialogs of the editors
# this folder owns. Included by this folder's CMakeLists.
qx_add_component_library(qxintegration_design ${CMAKE_CURRENT_LIST_DIR}/palette.cpp ${CMAKE_CURRENT_LIST_DIR}/pageregs.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/printeredit.cpp ${CMAKE_CURRENT_LIST_DIR}/filteredit.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/attachfilesedit.cpp ${CMAKE_CURRENT_LIST_DIR}/transedit.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/pictureeditors.cpp ${CMAKE_CURRENT_LIST_DIR}/itemseditors.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/imagelisteditor.cpp ${CMAKE_CURRENT_LIST_DIR}/batchmoveeditor.cpp)
target_include_directories(qxintegration_design_archive PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
# Every class the palette places is linked in, the database module with the product designer.
target_link_libraries(qxintegration_design_archive PUBLIC qxintegration qxobjinsp qxgrids qxreports qxcontrols
                      qxcommunication qxforms qxproduct qxdesign)
if(QX_BUILD_TESTS)
  qx_add_test(NAME integration_design_tests LABEL integration
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/registrations_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/tests/designdialogs_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/tests/transedit_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/tests/pictureeditors_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/tests/itemseditors_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/tests/imagelisteditor_test.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/tests/batchmoveeditor_test.cpp
              LIBS qxintegration_design qxqttestmain)
  target_include_directories(integration_design_tests PRIVATE ${PROJECT_SOURCE_DIR}/controls/tests)
endif()
if(QX_BUILD_TESTS)
  # QX20 under the tests' virtual display: the palette's pages.
  qx_add_test(NAME integration_palette_xtests LABEL integration SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/palette_xtest.cpp
              LIBS qxshell qxqttestmain)
  add_dependencies(integration_palette_xtests qx20 designeditors holmird talvex32)
  qx_requires_xserver(integration_palette_xtests)
endif()

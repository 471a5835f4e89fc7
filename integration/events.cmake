# The event objects of the component family (library qxintegration_events): included by
# this folder's CMakeLists.
qx_add_component_library(qxintegration_events ${CMAKE_CURRENT_LIST_DIR}/eventobjects.cpp ${CMAKE_CURRENT_LIST_DIR}/componentevents.cpp ${CMAKE_CURRENT_LIST_DIR}/commoncontrolevents.cpp)
target_include_directories(qxintegration_events_archive PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
target_link_libraries(qxintegration_events_archive PUBLIC qxgrids qxreports qxcommunication qxcontrols qxforms qxhost)
if(QX_BUILD_TESTS)
  # The forms tests' engine host runs the bound texts.
  qx_add_test(NAME integration_event_tests LABEL integration
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/eventobjects_test.cpp
              ${PROJECT_SOURCE_DIR}/forms/tests/formstest.cpp LIBS qxintegration_events qxqttestmain)
  target_include_directories(integration_event_tests PRIVATE ${PROJECT_SOURCE_DIR}/forms/tests
                             ${PROJECT_SOURCE_DIR}/framework/tests)
  add_dependencies(integration_event_tests talvex32)
endif()
if(QX_BUILD_TESTS)
  # A drag begun with the real mouse on the tests' virtual display runs the stored texts.
  qx_add_test(NAME integration_startdrag_xtests LABEL integration
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/display/startdrag_xtest.cpp
              ${PROJECT_SOURCE_DIR}/forms/tests/formstest.cpp LIBS qxintegration_events qxqtdisplaytestmain)
  if(TARGET integration_startdrag_xtests)
    target_include_directories(integration_startdrag_xtests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests
                               ${PROJECT_SOURCE_DIR}/forms/tests ${PROJECT_SOURCE_DIR}/framework/tests)
    add_dependencies(integration_startdrag_xtests talvex32)
    qx_requires_xserver(integration_startdrag_xtests)
  endif()
endif()

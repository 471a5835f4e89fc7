# Printing support of the ui layer (QPrinter, QPrinterInfo).
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
target_link_libraries(qxui PUBLIC Qt6::PrintSupport)

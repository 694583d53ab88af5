# Writes the manual page of qor: cmake -DQOR=path/to/qor -DOUT=qor.1 -P make_man_page.cmake
execute_process(COMMAND ${QOR} --man OUTPUT_FILE ${OUT}.new RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.new)
  message(FATAL_ERROR "qor --man failed: ${status}")
endif()
file(RENAME ${OUT}.new ${OUT})

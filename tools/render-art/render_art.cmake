# kalimo_render_art(TARGET LIST NAME TABLE): draws the SVG pictures beside LIST at the sizes
# LIST gives (render-art) into NAME.cpp, built into TARGET, and NAME.h, included as
# "<folder of the calling CMakeLists.txt>/NAME.h", which declares the pictures and TABLE.
function(kalimo_render_art target list name table)
  get_filename_component(folder ${list} DIRECTORY)
  file(GLOB svgs CONFIGURE_DEPENDS ${folder}/*.svg)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  # Built with the sanitizers, the tool runs under the tests' leak suppressions: fontconfig
  # keeps what it reads until the process ends.
  set(leaks "")
  if(KALIMO_SANITIZE)
    set(leaks LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0)
  endif()
  add_custom_command(
    OUTPUT ${out}.cpp ${out}.h
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${leaks} $<TARGET_FILE:render-art> ${list} ${table} ${out}
    DEPENDS render-art ${list} ${svgs}
    COMMENT "Drawing the artwork listed in ${list}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}.cpp ${out}.h)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR})
  # kalimo_art draws every list's pictures alone: scripts/tidy.sh needs the generated headers
  # without building the programs.
  if(NOT TARGET kalimo_art)
    add_custom_target(kalimo_art)
  endif()
  add_custom_target(${name}_files DEPENDS ${out}.cpp ${out}.h)
  add_dependencies(kalimo_art ${name}_files)
endfunction()

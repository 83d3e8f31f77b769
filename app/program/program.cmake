# The program "velmora": its pictures drawn at build time by app/art/make_program_art.py into the
# build tree (the status bar's icon embedded, the others packed), and the data archive
# "velmora.dat" beside it with everything it reads by name: the message catalogue, the fonts and
# keyboard layouts, the main window's layout with its icons, the settings dialog's network icons
# and the pictures of the dialogs.

find_program(VELMORA_PYTHON3 python3 REQUIRED)
set(program_art_dir ${CMAKE_CURRENT_BINARY_DIR}/program_art)
set(program_art_script ${CMAKE_CURRENT_SOURCE_DIR}/art/make_program_art.py)
set(program_art_names aboutico.png main16.png velmora_logo.png status_computer.png)
set(program_art)
foreach(name ${program_art_names})
  list(APPEND program_art ${program_art_dir}/${name})
endforeach()
add_custom_command(OUTPUT ${program_art}
  COMMAND ${VELMORA_PYTHON3} ${program_art_script} ${program_art_dir}
  DEPENDS ${program_art_script} ${PROJECT_SOURCE_DIR}/toolkit/artmaker/png_writer.py
  COMMENT "Drawing the program's pictures" VERBATIM)
set(app_program_art ${CMAKE_CURRENT_BINARY_DIR}/art_app_program.cpp)
add_custom_command(OUTPUT ${app_program_art}
  COMMAND ${CMAKE_COMMAND} -DINPUTS=${program_art_dir}/status_computer.png
          -DOUTPUT=${app_program_art} -P ${VELMORA_EMBED_ART}
  DEPENDS ${program_art_dir}/status_computer.png ${VELMORA_EMBED_ART}
  COMMENT "Embedding the status bar's icon" VERBATIM)
set_source_files_properties(${app_program_art} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The pictures the program packs, by name (the wizards' pictures are drawn by the target
# "wizard_art", on which a pack of them depends).
function(velmora_program_resources out)
  include(${PROJECT_SOURCE_DIR}/appframe/resources/layout_resources.cmake)
  include(${PROJECT_SOURCE_DIR}/app/settings/settings_resources.cmake)
  include(${PROJECT_SOURCE_DIR}/wizards/art/wizard_art.cmake)
  velmora_layout_files(layout_files)
  velmora_settings_files(settings_files)
  velmora_wizard_art_files(wizard_art_files)
  set(dialog_art ${PROJECT_SOURCE_DIR}/widgets/dialogs/art)
  file(GLOB shell_art ${PROJECT_SOURCE_DIR}/appframe/shell/art/*.png)
  file(GLOB browser_icons ${PROJECT_SOURCE_DIR}/app/browsers/art/icon_*.png)
  set(${out} ${layout_files} ${settings_files} ${shell_art} ${browser_icons} ${dialog_art}/splash.png ${dialog_art}/banner.png
    ${dialog_art}/velmora.png ${program_art} ${wizard_art_files} PARENT_SCOPE)
endfunction()

# velmora_program_executable(<target> <source>...): a program built as the program is, with its
# data archive "<target>.dat" beside it and without debug information (it would double the
# medium's initramfs). The program itself, and the test tools that the medium boots in its place.
function(velmora_program_executable target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE velmora_app velmora_catalogue_startup)
  velmora_program_resources(program_files)
  velmora_resource_pack(${target} FILES ${program_files} ${VELMORA_FONT_FILE}
    ${VELMORA_FONT_DIR}/fonts.xml ${VELMORA_KEYBOARD_FILE} ${VELMORA_MESSAGE_CATALOGUE})
  add_dependencies(${target}_resource_pack graphics_fonts graphics_keyboard message_catalogue
    wizard_art)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_STRIP} --strip-debug $<TARGET_FILE:${target}>
    COMMENT "Stripping the debug information of ${target}")
endfunction()

macro(velmora_program)
  if(NOT VELMORA_TSAN)
    velmora_program_executable(velmora program/main.cpp)
  endif()
endmacro()

# The program on a Linux desktop: its icon at every size of the hicolor theme (rendered at build
# time from the emblem drawn in resources/), the menu entry, and the MIME types of the four
# calculation files with the program as their handler.
include(GNUInstallDirs)

set(QMK_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
set(QMK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(QMK_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

add_executable(qmk_render_icons ${QMK_DESKTOP_DIR}/qmkRenderIcons.cpp)
target_include_directories(qmk_render_icons PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(qmk_render_icons PRIVATE qmk_resources Qt6::Gui)

set(QMK_ICON_FILES)
foreach(size ${QMK_ICON_SIZES})
  list(APPEND QMK_ICON_FILES ${QMK_ICON_DIR}/${size}x${size}/apps/quenmark.png)
endforeach()
add_custom_command(OUTPUT ${QMK_ICON_FILES}
  COMMAND qmk_render_icons ${QMK_ICON_DIR} ${QMK_ICON_SIZES}
  DEPENDS qmk_render_icons
  COMMENT "Rendering the program's icon at the hicolor sizes")
add_custom_target(qmk_icons ALL DEPENDS ${QMK_ICON_FILES})

foreach(size ${QMK_ICON_SIZES})
  qmk_installs_into(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  install(FILES ${QMK_ICON_DIR}/${size}x${size}/apps/quenmark.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
qmk_installs_into(${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QMK_DESKTOP_DIR}/quenmark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QMK_DESKTOP_DIR}/quenmark.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

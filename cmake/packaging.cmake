# At home on a Linux system: install rules, the manual pages, the icon, the gallery of shapes and the
# Debian package. Included at the end of the top CMakeLists.txt, so that every program's target exists.
include(GNUInstallDirs)

add_subdirectory(tools)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(pages kosmiq mapcheck)
set(programs kosmiq mapcheck)
if(TARGET kosmiq-map)
    list(APPEND pages kosmiq-map)
    list(APPEND programs kosmiq-map)
endif()

# Manual pages, compressed as Debian wants them (gzip -9n: no name, no time stamp).
find_program(GZIP gzip REQUIRED)
set(man_outputs "")
foreach(page ${pages})
    set(out ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
        COMMAND ${GZIP} -9n -c ${packaging_dir}/man/${page}.1 > ${out}
        DEPENDS ${packaging_dir}/man/${page}.1
        COMMENT "Compressing the manual page ${page}(1)")
    list(APPEND man_outputs ${out})
endforeach()
# Who answers for the package: the Maintainer field and the changelog's signature line.
set(KOSMIQ_MAINTAINER "the kosmiq developers <kosmiq@localhost>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
configure_file(${packaging_dir}/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND ${GZIP} -9n -c ${PROJECT_BINARY_DIR}/doc/changelog > ${changelog}
    DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
    COMMENT "Compressing the changelog")

# The icon, drawn by our graphics layer at each size of the hicolor theme.
set(icon_sizes 16 32 48 64 128 256)
set(icon_outputs "")
foreach(size ${icon_sizes})
    set(out ${PROJECT_BINARY_DIR}/icons/${size}x${size}/kosmiq.png)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
        COMMAND make_icon ${size} ${out}
        DEPENDS make_icon
        COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND icon_outputs ${out})
endforeach()
# The bash completions; kosmiq-map's takes its commands, options and shapes from their tables.
set(completion_dir ${PROJECT_BINARY_DIR}/completion)
set(completion_outputs "")
foreach(program kosmiq mapcheck)
    configure_file(${packaging_dir}/completion/${program} ${completion_dir}/${program} COPYONLY)
endforeach()
if(TARGET kosmiq-map)
    add_custom_command(OUTPUT ${completion_dir}/kosmiq-map
        COMMAND complete_words ${packaging_dir}/completion/kosmiq-map.in ${completion_dir}/kosmiq-map
        DEPENDS complete_words ${packaging_dir}/completion/kosmiq-map.in
        COMMENT "Filling the tables' words into the completion of kosmiq-map")
    list(APPEND completion_outputs ${completion_dir}/kosmiq-map)
endif()
add_custom_target(kosmiq_package_data ALL DEPENDS ${man_outputs} ${changelog} ${icon_outputs} ${completion_outputs})

# The contact sheet of the 19 shapes, in the build folder and as docs/gallery.png for the README;
# the picture shape's example, our own drawing and the map kosmiq-map makes of it with the seed 1; and
# the symmetric shape's homeworlds pictures for 2, 4, 6 and 11 players with the seed 1.
set(example_picture ${PROJECT_SOURCE_DIR}/docs/picture-example.png)
set(symmetric_pictures)
foreach(players 2 4 6 11)
    list(APPEND symmetric_pictures COMMAND kosmiq-map generate symmetric --players ${players} --seed 1 --quiet
        --force -o symmetric-${players}.dat --png ${PROJECT_SOURCE_DIR}/docs/symmetric-${players}.png)
endforeach()
add_custom_target(gallery
    COMMAND make_gallery ${PROJECT_BINARY_DIR}/gallery.png 1
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/gallery.png ${PROJECT_SOURCE_DIR}/docs/gallery.png
    COMMAND make_picture_example ${example_picture}
    COMMAND kosmiq-map generate picture --image ${example_picture} --seed 1 --quiet --force
        -o ${PROJECT_BINARY_DIR}/picture-example.dat
    COMMAND kosmiq-map render ${PROJECT_BINARY_DIR}/picture-example.dat -o ${PROJECT_SOURCE_DIR}/docs/picture-map.png
        --zoom 1 --scale 2 --force
    ${symmetric_pictures}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS make_gallery make_picture_example kosmiq-map
    COMMENT "Drawing the gallery of shapes into gallery.png and docs/gallery.png, the picture example and the symmetric maps into docs/")

# What `cmake --install` puts where. Nothing is read from the source or build tree at run time.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compilers' version strings (.comment, from every object and the C run-time's start files) are
# of no use in an installed program; removed after the strip of the package, as dh_strip does.
foreach(program ${programs})
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${packaging_dir}/copyright
    ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging_dir}/kosmiq.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${icon_sizes})
    install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/kosmiq.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
foreach(program ${programs})
    install(FILES ${completion_dir}/${program} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()

# The Debian package (make deb): dependencies from dpkg-shlibdeps, stripped programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kosmiq)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the kosmiq developers")
set(CPACK_PACKAGE_CONTACT "${KOSMIQ_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "star map editor and checker for the game PLANETS and HOST")
# The long description; CPack puts the summary above it and indents it as the control file wants.
set(CPACK_PACKAGE_DESCRIPTION "kosmiq is a full-screen, keyboard-driven editor of the planet file xyplan.dat:
19 galaxy shapes generated from a few parameters, zoom and pan, single-planet
editing, checksum normalisation, shuffling of the planet numbers, binary map
files and plain-text tables. It runs in a window (SDL2) or headless with key
scripts and PNG screenshots.

mapcheck tells whether any ship-screen window of a map holds more than 50
planets.")
if(TARGET kosmiq-map)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "

kosmiq-map makes the same maps from the command line, reproducibly, and
tells what the game's readers will see of a map: generate, check, hide the
unused entries, render, export and import.")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package's own checks: manual pages, desktop entry, completion, an installed tree, and (in
# tests/packaging/*_test.cpp) the gallery's shapes against the editor's screen.
if(TARGET test_packaging)
    target_link_libraries(test_packaging PRIVATE kosmiq_gallery)
endif()
if(KOSMIQ_TESTS)
    set(check_dir ${PROJECT_SOURCE_DIR}/tests/packaging)
    foreach(page kosmiq mapcheck kosmiq-map)
        # The page is checked against the program's own help.
        set(program "")
        if(TARGET ${page})
            set(program $<TARGET_FILE:${page}>)
        endif()
        add_test(NAME packaging.man_${page}
            COMMAND sh ${check_dir}/man_warnings.sh ${packaging_dir}/man/${page}.1 ${program})
    endforeach()
    # The help and the manual page of each program fit 80 columns.
    set(width_checks "")
    foreach(program kosmiq mapcheck kosmiq-map)
        if(TARGET ${program})
            list(APPEND width_checks $<TARGET_FILE:${program}> ${packaging_dir}/man/${program}.1)
        endif()
    endforeach()
    add_test(NAME packaging.widths COMMAND bash ${check_dir}/widths.sh ${width_checks})
    add_test(NAME packaging.desktop_entry COMMAND desktop-file-validate ${packaging_dir}/kosmiq.desktop)
    # kosmiq-map and mapcheck load no display library (and the C++ run-time is in them where linked in).
    if(TARGET kosmiq-map)
        if(KOSMIQ_STATIC_CXX_RUNTIME AND NOT (KOSMIQ_SANITIZE OR KOSMIQ_FUZZ))
            set(static_runtime yes)
        else()
            set(static_runtime no)
        endif()
        add_test(NAME packaging.libraries COMMAND sh ${check_dir}/libraries.sh $<TARGET_FILE:kosmiq>
                 $<TARGET_FILE:mapcheck> $<TARGET_FILE:kosmiq-map> ${static_runtime})
    endif()
    set(map_program "")
    if(TARGET kosmiq-map)
        set(map_program $<TARGET_FILE:kosmiq-map>)
    endif()
    add_test(NAME packaging.completion
        COMMAND bash ${check_dir}/completion.sh ${completion_dir} $<TARGET_FILE:kosmiq> ${map_program})
    string(REPLACE ";" " " program_words "${programs}")
    # A sanitized build names its source files on purpose, for its reports: the path check is left out.
    if(KOSMIQ_SANITIZE)
        set(path_check no)
    else()
        set(path_check yes)
    endif()
    add_test(NAME packaging.install
        COMMAND sh ${check_dir}/install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} "${program_words}"
                ${path_check})
    add_test(NAME packaging.deb COMMAND sh ${check_dir}/deb.sh ${PROJECT_BINARY_DIR} "${program_words}")
    # The package as it is shipped: the sanitized build is neither fortified nor meant to be one.
    if(NOT KOSMIQ_SANITIZE)
        add_test(NAME packaging.lintian COMMAND sh ${check_dir}/lintian.sh ${PROJECT_BINARY_DIR})
    endif()
endif()

# Installing the program the way desktops expect, and its Debian package.
include(GNUInstallDirs)

set(TREVANDOR_ID org.trevandor.Trevandor)

if(WIN32)
    # Icon, manifest (asInvoker, common controls 6, no DPI awareness) and
    # version, all from one resource script.
    configure_file(${PROJECT_SOURCE_DIR}/packaging/trevandor.rc.in ${PROJECT_BINARY_DIR}/trevandor.rc @ONLY)
    target_sources(trevandor PRIVATE ${PROJECT_BINARY_DIR}/trevandor.rc)
    if(MSVC)
        target_link_options(trevandor PRIVATE /MANIFEST:NO)
    endif()
endif()

install(TARGETS trevandor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programa)
if(WIN32)
    install(TARGETS trevandor RUNTIME DESTINATION . COMPONENT windows)
endif()

if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${TREVANDOR_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programa)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${TREVANDOR_ID}.metainfo.xml
                   ${PROJECT_BINARY_DIR}/${TREVANDOR_ID}.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${TREVANDOR_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT programa)
    # The guide for the person at the desk, in Portuguese, as one HTML page
    # with its pictures (Debian's python3-markdown).
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/guia/guia.html
        COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/guia.py ${PROJECT_SOURCE_DIR}/docs/guia.md
                ${PROJECT_BINARY_DIR}/guia
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/guia.md ${PROJECT_SOURCE_DIR}/tools/guia.py VERBATIM)
    add_custom_target(trevandor_guia ALL DEPENDS ${PROJECT_BINARY_DIR}/guia/guia.html)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/guia/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trevandor COMPONENT programa)
    foreach(lado 16 24 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/trevandor-${lado}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lado}x${lado}/apps
                RENAME ${TREVANDOR_ID}.png COMPONENT programa)
    endforeach()

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME trevandor)
    # Three packages, as Debian splits a program and its library: the
    # program, the shared library, and what building against it needs.
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL programa)
    if(TREVANDOR_CAPI)
        list(APPEND CPACK_COMPONENTS_ALL biblioteca desenvolvimento)
    endif()
    set(CPACK_DEBIAN_PROGRAMA_PACKAGE_NAME trevandor)
    set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_NAME libtrevandor-percurso1)
    set(CPACK_DEBIAN_BIBLIOTECA_PACKAGE_SECTION libs)
    set(CPACK_COMPONENT_BIBLIOTECA_DESCRIPTION
        "MDF-e route check as a C library (libtrevandor-percurso)\n The checks of the Trevandor window and of trevandor-percurso as C function calls, for the software that issues MDF-e: the route against the borders between the federative units, the shortest routes, and a whole MDF-e XML document (route, its layout, loading and unloading municipalities).")
    set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_NAME libtrevandor-percurso-dev)
    set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_SECTION libdevel)
    set(CPACK_DEBIAN_DESENVOLVIMENTO_PACKAGE_DEPENDS "libtrevandor-percurso1 (= ${PROJECT_VERSION})")
    set(CPACK_COMPONENT_DESENVOLVIMENTO_DESCRIPTION
        "MDF-e route check as a C library: development files\n Header trevandor/percurso.h, pkg-config file, CMake package (find_package(TrevandorPercurso)) and manual page for libtrevandor-percurso.")
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
    set(CPACK_PACKAGE_VENDOR "Trevandor")
    set(CPACK_PACKAGE_CONTACT "Trevandor <trevandor@localhost>")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MDF-e route checker (validador de percurso de MDF-e)")
    set(CPACK_PACKAGE_DESCRIPTION
        "Checks whether the route of an MDF-e, the Brazilian electronic manifest for road freight, agrees with the borders between the federative units, and draws a valid route on a map of Brazil. The command-line companion trevandor-percurso checks the routes inside MDF-e XML files in batch and suggests the shortest routes.")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PROGRAMA_PACKAGE_RECOMMENDS "qt6-translations-l10n")
    set(CPACK_COMPONENT_PROGRAMA_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n ${CPACK_PACKAGE_DESCRIPTION}")
    set(CPACK_STRIP_FILES ON)
    include(CPack)
endif()

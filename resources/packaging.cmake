# `cpack` in the build directory makes the Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolikkomat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kolikkomat maintainers <maintainers@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between Finnish marks and euros")
set(CPACK_PACKAGE_DESCRIPTION [[
Kolikkomat converts amounts between Finnish marks (mk) and euros (eur) at
the fixed official rate of 5.94573 marks to one euro, showing up to 15
significant digits. Nothing is rounded to cents. The interface is in Finnish.]])
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KOLIKKOMAT_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the linked libraries: the look is drawn for Liberation Sans. Qt's X11
# platform plugin comes with libqt6gui6, which the program links. Its Wayland
# plugin serves only sessions without XWayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)

# "cpack -G DEB" in a build tree makes velmora_<version>_<architecture>.deb from what
# "cmake --install" puts; scripts/package.sh builds one from a release configuration.

set(VELMORA_PACKAGE_CONTACT "" CACHE STRING
    "E-mail address shown in the package's Maintainer field; empty leaves the name alone")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two directory trees and bring them into line")
# Lines of the long description are kept under 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION [=[Velmora compares source and target folders, shows one row per file with its
result symbol and brings the trees into line: update, synchronize, mirror,
delete, byte-by-byte comparison and export of the list. The program velmo
runs with a window on a desktop, or headless from cron and scripts;
velmo-agent serves a tree on another machine to it through ssh.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins, so the library scan cannot see them: the SVG images (the X11 platform
# plug-in comes with libqt6gui6). Opening pages, folders and addresses goes through xdg-open;
# Wayland desktops want Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# ssh starts velmo-agent on the machine of a remote side.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland, openssh-client")
# The field cannot be empty; without a configured address it carries the name only.
if(VELMORA_PACKAGE_CONTACT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmora developers <${VELMORA_PACKAGE_CONTACT}>")
else()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmora developers")
endif()
if(VELMORA_HOMEPAGE_URL)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_HOMEPAGE_URL}")
endif()

include(CPack)

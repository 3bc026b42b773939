# Read by cpack (CPACK_PROJECT_CONFIG_FILE) for a cross-built package. dpkg-shlibdeps, which cpack runs to
# compute the dependencies, takes the package's architecture from DEB_HOST_ARCH: with it, it reads the
# binaries with that architecture's objdump (aarch64-linux-gnu-objdump) and finds their libraries, and so
# their packages, in that architecture's multiarch folder.
set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")

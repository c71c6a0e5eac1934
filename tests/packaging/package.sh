# Sourced by the tests of make deb's package.
#   make_package BUILD_DIR DIR: builds the package into DIR and prints its path; on failure the
#   output of cpack goes to standard error.
make_package() {
    if ! cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >"$2/cpack.log" 2>&1; then
        cat "$2/cpack.log" >&2
        echo "cpack failed" >&2
        return 1
    fi
    ls "$2"/kosmiq_*.deb
}

#!/bin/sh
# Installs the Debian packages that building, running and testing Zenthora
# need, when any is missing. As root it runs apt-get itself; otherwise it
# prints the apt-get line to run and stops with exit code 1.
#
#   scripts/setup-debian.sh          packages for building and running the tutor
#   scripts/setup-debian.sh test     the same, the package tools, the test tools and the web page's
#   scripts/setup-debian.sh deb      the same and the Debian package tools (make deb)
#   scripts/setup-debian.sh web      what make web builds the page with
#   scripts/setup-debian.sh data     the same and npm, which make data uses
set -eu

# Build: compiler, CMake, SDL2 (window, keys, sound), libpng (every PNG the
# programs write), nlohmann-json (the catalogue converter), cairo and the
# DejaVu fonts (zenthora-chart's SVG and PDF charts and worksheets),
# python3-markdown (the user's guide as HTML).
build_packages="g++ make cmake pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev \
libcairo2-dev fonts-dejavu-core python3-markdown"
# make deb: dpkg-shlibdeps (dpkg-dev) and file, which CPack uses to work out
# the package's dependencies.
deb_packages="dpkg-dev file"
# Tests: GoogleTest, Xvfb and xauth (xvfb-run) with xdotool for the window
# tests, openbox (a real window manager, which frames the first window), qemu-user to run zenthora87 on any x86-64 machine, poppler-utils
# (pdfinfo, pdftotext, pdftoppm, pdftohtml) and xmllint to read the charts on paper back,
# librsvg2-bin (rsvg-convert) to draw the scalable icon as a desktop does,
# the checkers of what is installed: lintian (the package),
# desktop-file-utils (the desktop entry), appstream (the metainfo), man-db
# (the manual pages), and clang with its sanitizer and libFuzzer run-times
# (libclang-rt-14-dev) for the sanitizer build and make fuzz, and clang-format
# for make lint.
test_packages="libgtest-dev xvfb xauth xdotool openbox qemu-user poppler-utils libxml2-utils \
lintian desktop-file-utils appstream man-db clang libclang-rt-14-dev librsvg2-bin clang-format"
# make data: npm fetches the pinned sky data package.
data_packages="npm"
# make web: emcc (which brings Node.js), with make and CMake, and brotli for
# the site's .br copies.
web_packages="make cmake emscripten brotli"
# The page's test: Debian's Chromium, and npm for the pinned puppeteer-core.
web_test_packages="chromium npm"

packages="$build_packages"
case "${1:-}" in
    test) packages="$packages $deb_packages $test_packages $web_packages $web_test_packages" ;;
    deb) packages="$packages $deb_packages" ;;
    web) packages="$packages $web_packages" ;;
    data) packages="$packages $data_packages" ;;
    "") ;;
    *)
        echo "usage: $0 [test|deb|web|data]" >&2
        exit 1
        ;;
esac

missing=""
for p in $packages; do
    # A Node.js installed from elsewhere brings its own npm, which Debian's npm
    # package would conflict with: any npm on PATH will do.
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing Debian packages:$missing"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
else
    echo "Zenthora needs Debian packages that are not installed. Install them with:"
    echo "  sudo apt-get install$missing"
    exit 1
fi

# Shared set-up of scripts/run, scripts/test and scripts/package: installs the Debian packages that
# are missing, and nothing when everything is there.
#
# What building needs is debian/control's Build-Depends and nothing else: the same list the
# package build and a build daemon use, so a new build need is written there once (the tests
# that the package build runs, `<!nocheck>`, included). `apt-get build-dep ./` installs it with
# build-essential; dpkg-checkbuilddeps says whether anything is missing. What playing needs
# besides is the package's own Depends and Recommends, from the same file.
#
# Here is only what the tests need beyond the build: an X server, screenshots and input, a
# Wayland compositor and Qt's Wayland platform, sound servers to listen to, the accessibility bus
# and pyatspi to read it (with the Python imaging library for its screenshots), a real screen
# reader speaking through speech-dispatcher's espeak-ng, a speech
# recogniser that understands the voice's English names, the package
# checkers and autopkgtest for the package test, the second AppStream checker, and Qt Multimedia,
# the sound output of the other systems' build (PAIRLINGS_SOUND_OUTPUT=qt), kept to check it
# builds, and MinGW-w64's compiler to check the sources a Windows build compiles. Nothing of
# Build-Depends belongs here.
PAIRLINGS_TEST_PACKAGES=(
    xvfb xauth x11-utils imagemagick xdotool
    weston qt6-wayland
    pulseaudio pulseaudio-utils sox
    pocketsphinx pocketsphinx-en-us
    pipewire pipewire-bin pipewire-pulse wireplumber dbus
    at-spi2-core python3-pyatspi python3-gi python3-pil
    orca speech-dispatcher speech-dispatcher-espeak-ng python3-speechd
    lintian autopkgtest appstream-util
    qt6-multimedia-dev
    g++-mingw-w64-x86-64-posix
)

# The names of the packages that debian/control's binary package Depends on or Recommends, the
# first of any alternatives, without versions; substitution variables (${shlibs:Depends}) are left
# to the package build.
pairlings_runtime_packages() {
    awk '
        /^#/ { next }
        /^[^ \t][^:]*:/ { field = $1; sub(/:.*/, "", field) }
        /^Package:/ { package = $2 }
        /^$/ { package = "" }
        package != "" && (field == "Depends" || field == "Recommends") {
            line = $0
            sub(/^(Depends|Recommends):/, "", line)
            n = split(line, relations, ",")
            for (i = 1; i <= n; ++i) {
                name = relations[i]
                sub(/\|.*/, "", name)
                sub(/[(\[<].*/, "", name)
                gsub(/[ \t]/, "", name)
                if (name != "" && name !~ /^\$/) print name
            }
        }' debian/control | sort -u
}

pairlings_missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || printf '%s\n' "$pkg"
    done
}

# Usage: pairlings_install [--build-deps] [--runtime] [PACKAGE...], from the top of the source
# tree. --build-deps: debian/control's Build-Depends and build-essential; --runtime: what the
# package needs to play (above); then any packages named.
pairlings_install() {
    local build_deps=0 packages=()
    while [ $# -gt 0 ]; do
        case $1 in
            --build-deps) build_deps=1 ;;
            --runtime) mapfile -t -O ${#packages[@]} packages < <(pairlings_runtime_packages) ;;
            *) packages+=("$1") ;;
        esac
        shift
    done
    local missing
    mapfile -t missing < <(pairlings_missing_packages "${packages[@]}")
    # Without dpkg-dev (a minimal system) nothing of the build is there yet.
    if [ "$build_deps" -eq 1 ] && command -v dpkg-checkbuilddeps >/dev/null &&
        dpkg-checkbuilddeps >/dev/null 2>&1; then
        build_deps=0
    fi
    [ "$build_deps" -eq 0 ] && [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || {
            echo "Please run as root, or install sudo: this needs packages installed" >&2
            [ "$build_deps" -eq 0 ] || echo "  apt-get build-dep $PWD" >&2
            [ ${#missing[@]} -eq 0 ] || echo "  apt-get install ${missing[*]}" >&2
            return 1
        }
        sudo=(sudo)
    fi
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q
               --no-install-recommends)
    "${apt[@]}" update
    if [ "$build_deps" -eq 1 ]; then
        echo "Installing debian/control's Build-Depends"
        "${apt[@]}" build-dep ./
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        "${apt[@]}" install "${missing[@]}"
    fi
}

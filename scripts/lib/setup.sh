# Shared set-up of scripts/run and scripts/test: installs the Debian packages that are missing,
# and nothing when everything is there.

# What building and playing needs. The sound output is PulseAudio's client library here; Qt
# Multimedia serves the other systems' build (PAIRLINGS_SOUND_OUTPUT=qt), kept to check it builds.
PAIRLINGS_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
    libxcb1-dev libxcb-shape0-dev libpulse-dev
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
    libqt6svg6 libqt6multimedia6 libpulse0
    fonts-liberation fonts-dejavu-core
)
# What the tests need besides: an X server, screenshots and input, a Wayland compositor and Qt's
# Wayland platform, a sound server to listen to, the accessibility bus and pyatspi to read it
# (with the Python imaging library for its screenshots), a real screen reader speaking through
# speech-dispatcher's espeak-ng, the package checker.
PAIRLINGS_TEST_PACKAGES=(
    xvfb xauth x11-utils imagemagick xdotool
    weston qt6-wayland
    pulseaudio pulseaudio-utils sox
    pipewire pipewire-bin pipewire-pulse wireplumber dbus
    at-spi2-core python3-pyatspi python3-gi python3-pil
    orca speech-dispatcher speech-dispatcher-espeak-ng python3-speechd
    desktop-file-utils appstream dpkg-dev file lintian
)
# What scripts/package needs besides building: Debian's package tools (debian/control lists
# the build's own needs, all of them in the lists above), and autopkgtest, which the package test
# runs against the installed package.
PAIRLINGS_PACKAGE_PACKAGES=(
    debhelper dpkg-dev fakeroot autopkgtest
)

pairlings_missing_packages() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || printf '%s\n' "$pkg"
    done
}

pairlings_install() {
    local missing
    mapfile -t missing < <(pairlings_missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# Sourced by the project's scripts: make sure Debian packages are installed.
# ensure_packages PKG...  installs what is missing when root, else prints the line and fails.
ensure_packages()
{
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Another script may hold the dpkg lock (parallel builds on one machine): wait for it.
    apt-get -o DPkg::Lock::Timeout=600 update -qq || return 1
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
}

# What building and testing the library needs.
ORVELLE_BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev zlib1g-dev libgumbo-dev)
# What the API reference (the docs target) needs.
ORVELLE_DOCS_PACKAGES=(doxygen)

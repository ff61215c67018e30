#!/usr/bin/env bash
# The Debian package as a user gets it: built (the payload's voices from the build folder's
# cache), unpacked into a temporary root, Kalimo run from there headless on a fresh user's
# handheld up to the home screen, and the package's files put through Debian's and
# freedesktop.org's own checkers.
# Usage: package_test.sh SOURCE BUILD
set -euo pipefail
source=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

start=$SECONDS
deb=$(bash "$source/scripts/package.sh" "$build" | tail -1)
echo "package test: $deb built in $((SECONDS - start)) s"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin

for program in kalimo kalimo-setup kalimo-device kalimo-content; do
  version=$("$bin/$program" --version) || fail "$program --version failed"
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version printed '$version'"
done

# The first start from the menu: no argument, a user without a handheld yet.
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=offscreen
printf 'wait Afficher au d\xc3\xa9marrage\ndump\nclick 1\ndump\nquit\n' >"$scratch/drive.txt"
timeout 600 "$bin/kalimo" --drive "$scratch/drive.txt" >"$scratch/run.out" 2>"$scratch/run.err" ||
  fail "kalimo ended with status $?: $(cat "$scratch/run.err")"
windows=$(grep -o '"window":{"class":"[A-Za-z]*"' "$scratch/run.out" | cut -d'"' -f6 | tr '\n' ' ')
[ "$windows" = "CDlgAide CDlgAccueil " ] || fail "expected the help page then the home screen, saw: $windows"
image=$XDG_DATA_HOME/kalimo/device-image
listing=$("$bin/kalimo-device" ls "$image" '\Kalimo\Beijing')
for voice in FR US IT SP CN; do
  grep -q " ${voice}Beijing.mp3\$" <<<"$listing" || fail "the voice file ${voice}Beijing.mp3 was not installed"
done
installed=$("$bin/kalimo-device" ls "$image" '\Windows\Start Menu\Programs\kalimo.exe' | awk '{print $1}')
[ "$installed" = "$(stat -c %s "$bin/kalimo")" ] || fail "the handheld's kalimo.exe is not the packaged program"

# KalimoSetup from the menu: no /D (the packaged payload), no --device (another new user's
# own handheld, made for it).
XDG_DATA_HOME=$scratch/data2 timeout 600 "$bin/kalimo-setup" /Silent >"$scratch/setup.out" 2>&1 ||
  fail "kalimo-setup /Silent ended with status $?: $(tail -3 "$scratch/setup.out")"
"$bin/kalimo-device" ls "$scratch/data2/kalimo/device-image" '\Kalimo\Beijing\CNBeijing.mp3' >/dev/null ||
  fail "kalimo-setup /Silent did not install the packaged payload on the user's handheld"

# The wizard: its windowed module found in the package's private library folder.
printf 'dump\nquit\n' | XDG_DATA_HOME=$scratch/data2 timeout 120 "$bin/kalimo-setup" --drive - >"$scratch/wizard.out" 2>&1 ||
  fail "the wizard ended with status $?: $(tail -3 "$scratch/wizard.out")"
grep -q '"window":{"class":"CSetupDlg"' "$scratch/wizard.out" || fail "the wizard did not open: $(tail -3 "$scratch/wizard.out")"

# A packed destination is recognised by its content as well as by its name.
mkdir -p "$scratch/share/mime/packages"
cp "$root/usr/share/mime/packages/kalimo.xml" "$scratch/share/mime/packages/"
XDG_DATA_DIRS=$scratch/share:/usr/share update-mime-database "$scratch/share/mime" 2>&1 | { ! grep . ; } || fail "update-mime-database rejected kalimo.xml"
cp "$root"/usr/lib/*/kalimo/payload/beijing/Beijing.klm "$scratch/Beijing.klm"
cp "$root"/usr/lib/*/kalimo/payload/beijing/Beijing.klm "$scratch/renamed"
for file in "$scratch/Beijing.klm" "$scratch/renamed"; do
  type=$(XDG_DATA_DIRS=$scratch/share:/usr/share gio info -a standard::content-type "$file" | awk '/content-type/ {print $2}')
  [ "$type" = application/x-kalimo-destination ] || fail "$(basename "$file") is seen as $type"
done

lintian --fail-on error "$deb" || fail "lintian found errors"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate found problems"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli found problems"
echo "package test: passed in $((SECONDS - start)) s"

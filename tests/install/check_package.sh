#!/usr/bin/env bash
# Builds the Debian package of a build tree into a scratch folder and checks it: the files a
# desktop installation needs, the Qt 6 runtime among its dependencies, and no errors from lintian.
# Exits 77 (skipped) where the Debian packaging tools are missing.
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zrk_package_XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/zrk_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = zrk ] || fail "package name"

files=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//')
for f in ./usr/bin/zrk ./usr/bin/zrk-cli ./usr/share/zrk/Attributes.txt ./usr/share/zrk/Описание.txt \
         "./usr/share/zrk/ZRKTasks/001 Скользящие блоки/001 Хуа Жун Дао.zrk" \
         ./usr/share/applications/org.zrk.ZRK.desktop ./usr/share/metainfo/org.zrk.ZRK.metainfo.xml \
         ./usr/share/mime/packages/org.zrk.ZRK.xml ./usr/share/icons/hicolor/scalable/apps/org.zrk.ZRK.svg \
         ./usr/share/man/man1/zrk-cli.1.gz ./usr/share/man/ru/man1/zrk-cli.1.gz \
         ./usr/share/man/man1/zrk.1.gz ./usr/share/man/ru/man1/zrk.1.gz \
         ./usr/share/doc/zrk/copyright ./usr/share/doc/zrk/changelog.Debian.gz; do
  grep -qxF "$f" <<<"$files" || fail "the package lacks $f"
done
# Nothing outside /usr, nothing of the build or the tests.
if grep -v '^\./usr/' <<<"$files" | grep -qv '^\./$'; then fail "files outside /usr"; fi
if grep -qE 'test|bench|make-samples' <<<"$(grep '^\./usr/bin/' <<<"$files")"; then fail "test programs in the package"; fi

depends=$(dpkg-deb -f "$deb" Depends)
# The SVG engine draws the tool icons, the translations speak the dialogs: dependencies, not
# recommendations.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libqt6svg6 qt6-translations-l10n; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# lintian comes with tools/install-deps.sh: without it the package is not checked, which fails.
if ! command -v lintian >/dev/null; then
  fail "no lintian to check the package with (tools/install-deps.sh installs it)"
else
  # Only errors count: a tree built with sanitizers or without a release's flags may warn.
  errors=$(lintian --no-tag-display-limit "$deb" 2>/dev/null | grep '^E:' || true)
  [ -z "$errors" ] || fail "lintian: $errors"
fi

[ "$failures" = 0 ] || exit 1
echo "package $(basename "$deb") checked"

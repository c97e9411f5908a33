#!/usr/bin/env bash
# Installs a build tree into a staging folder (DESTDIR, prefix /usr) and checks what an
# installation must hold: the programs, their data and sample library in share/zrk, a desktop
# entry, icons, the task file type and the AppStream description that the desktop's tools accept,
# the manual pages; then runs the installed programs' options and zrk-cli on an installed sample.
set -euo pipefail
build=$1
stage=$(mktemp -d "${TMPDIR:-/tmp}/zrk_install_XXXXXX")
trap 'rm -rf "$stage"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# The validators come with tools/install-deps.sh: one that is missing fails its check rather than
# letting it pass unseen.
need() { command -v "$1" >/dev/null || { fail "no $1 to check the installation with (tools/install-deps.sh installs it)"; return 1; }; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"
sample="$usr/share/zrk/ZRKTasks/001 Скользящие блоки/001 Хуа Жун Дао.zrk"
small="$usr/share/zrk/ZRKTasks/004 Стены/002 Квадрат за стенкой.zrk"

for f in bin/zrk bin/zrk-cli \
         share/zrk/Attributes.txt share/zrk/Описание.txt \
         share/applications/zrk.desktop share/metainfo/zrk.metainfo.xml share/mime/packages/zrk.xml \
         share/icons/hicolor/scalable/apps/zrk.svg share/icons/hicolor/48x48/apps/zrk.png \
         share/icons/hicolor/256x256/apps/zrk.png share/icons/hicolor/scalable/mimetypes/application-x-zrk-task.svg \
         share/man/man6/zrk.6.gz share/man/man6/zrk-cli.6.gz share/doc/zrk/copyright; do
  [ -e "$usr/$f" ] || fail "missing $f"
done
[ -f "$sample" ] || fail "missing the sample library's first task"
# The whole sample library, nothing left out.
shipped=$(cd "$(dirname "$0")/../../samples/ZRKTasks" && find . -name '*.zrk' | sort)
installed=$(cd "$usr/share/zrk/ZRKTasks" && find . -name '*.zrk' | sort)
[ "$shipped" = "$installed" ] || fail "the installed sample library differs from samples/ZRKTasks"
# Everyone may read the data; nothing there is executable or writable by others.
if find "$usr/share/zrk" -type f \( -perm /o+w -o -perm /a+x -o ! -perm -o+r \) | grep -q .; then
  fail "wrong permissions in share/zrk"
fi

if need desktop-file-validate; then
  desktop-file-validate "$usr/share/applications/zrk.desktop" || fail "desktop-file-validate"
fi
if need appstreamcli; then
  # The program has no internet domain to give it a reverse-DNS name.
  appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
    "$usr/share/metainfo/zrk.metainfo.xml" >/dev/null || fail "appstreamcli validate"
fi
if need update-mime-database; then
  XDG_DATA_DIRS="$usr/share" update-mime-database "$usr/share/mime" >/dev/null || fail "update-mime-database"
  if need gio; then
    # By the name, and by the magic number alone.
    cp "$sample" "$stage/task.zrk"
    cp "$sample" "$stage/no_extension"
    for f in task.zrk no_extension; do
      type=$(XDG_DATA_DIRS="$usr/share:/usr/share" XDG_DATA_HOME="$stage/none" \
             gio info -a standard::content-type "$stage/$f" | sed -n 's/^ *standard::content-type: //p')
      [ "$type" = application/x-zrk-task ] || fail "$f is seen as '$type'"
    done
  fi
fi
if need man; then
  for page in zrk zrk-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
  done
fi

expect_status() { # status, command...
  local want=$1 got=0
  shift
  "$@" >"$stage/out" 2>"$stage/err" || got=$?
  [ "$got" = "$want" ] || fail "$* exited $got, not $want: $(cat "$stage/err")"
}
for program in zrk zrk-cli; do
  expect_status 0 "$usr/bin/$program" --help
  grep -q "Использование: $program\|Использование:" "$stage/out" || fail "$program --help prints no usage"
  expect_status 0 "$usr/bin/$program" --version
  grep -qx "$program [0-9][0-9.]*" "$stage/out" || fail "$program --version printed '$(cat "$stage/out")'"
done
expect_status 2 "$usr/bin/zrk-cli"
expect_status 0 "$usr/bin/zrk-cli" info "$sample"
grep -q "^доска: 4 x 5" "$stage/out" || fail "zrk-cli info printed nothing about the task"
expect_status 0 "$usr/bin/zrk-cli" solve --json "$small"
grep -q '"solutions":\["' "$stage/out" || fail "zrk-cli solve found no solution: $(cat "$stage/out")"

[ "$failures" = 0 ] || exit 1
echo "installation in $stage checked"

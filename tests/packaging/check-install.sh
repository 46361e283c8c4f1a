#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder (DESTDIR, prefix /usr) and checks it as a
# distribution would: exactly the expected files with their modes, a clean desktop entry
# and metainfo, manual pages that render without warnings and name every command and
# option of listavo-cli, completions that complete them in bash, zsh and fish, --version.
# Usage: check-install.sh BUILD_DIR VERSION APP_ID
set -uo pipefail
build=$1 version=$2 id=$3
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli man groff fish zsh; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/deps --test" >&2; exit 1; }
done
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "bash-completion is missing: run scripts/deps --test" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
if ! out=$(DESTDIR=$stage cmake --install "$build" --prefix /usr 2>&1); then
    echo "$out" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi
usr=$stage/usr

# Exactly these files, executables 755 and everything else 644.
expected=(
    usr/bin/listavo
    usr/bin/listavo-cli
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    "usr/share/icons/hicolor/48x48/apps/$id.png"
    "usr/share/icons/hicolor/128x128/apps/$id.png"
    usr/share/man/man1/listavo.1.gz
    usr/share/man/man1/listavo-cli.1.gz
    usr/share/man/fr/man1/listavo.1.gz
    usr/share/bash-completion/completions/listavo-cli
    usr/share/zsh/vendor-completions/_listavo-cli
    usr/share/fish/vendor_completions.d/listavo-cli.fish
    usr/share/doc/listavo/copyright
    usr/share/doc/listavo/changelog.gz
    usr/share/doc/listavo/export-csv.md
    usr/share/doc/listavo/export-html.md
    usr/share/doc/listavo/export-json.md
    usr/share/doc/listavo/snapshot-compare.md
    usr/share/doc/listavo/listavo-export.schema.json
)
for page in "$source_dir"/docs/help/*.html; do
    expected+=("usr/share/listavo/help/${page##*/}")
done
diff <(printf '%s\n' "${expected[@]}" | sort) \
    <(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/tree.diff" ||
    fail "installed files differ from the expected ones (< expected, > installed):
$(cat "$work/tree.diff")"
for f in "${expected[@]}"; do
    [ -e "$stage/$f" ] || continue
    mode=$(stat -c %a "$stage/$f")
    case $f in
        usr/bin/*) want=755 ;;
        *) want=644 ;;
    esac
    [ "$mode" = "$want" ] || fail "$f has mode $mode, not $want"
done

# The help pages lie where the window looks for them, beside its own folder.
[ -f "$usr/bin/../share/listavo/help/index.html" ] || fail "help not at bin/../share/listavo/help"

# --version of both programs, without a display.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/listavo" --version)" = "listavo $version" ] ||
    fail "listavo --version does not print 'listavo $version'"
env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/listavo" --help | grep -q '^Usage: listavo ' ||
    fail "listavo --help does not print its usage"
[ "$("$usr/bin/listavo-cli" --version)" = "listavo-cli $version" ] ||
    fail "listavo-cli --version does not print 'listavo-cli $version'"

# The desktop entry and the metainfo, clean under their validators.
desktop=$usr/share/applications/$id.desktop
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    fail "desktop-file-validate: $out"
fi
for key in 'Exec=listavo %f' "Icon=$id" 'Name[de]=' 'Comment=' 'Comment[de]=' 'Categories='; do
    grep -qF "$key" "$desktop" || fail "the desktop entry has no $key"
done
metainfo=$usr/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1)
if [ $? -ne 0 ] || grep -qE '^[[:space:]]*[EW]:' <<<"$out"; then
    fail "appstreamcli validate --no-net: $out"
fi
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', not $version"
newest=$(zcat "$usr/share/doc/listavo/changelog.gz" | sed -n '1s/^listavo (\([^)]*\)).*/\1/p')
[ "$newest" = "$version" ] || fail "the changelog's newest entry is '$newest', not $version"

# The icon at its sizes.
for size in 48 128; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
    [ "$w $h" = "$size $size" ] || fail "$png is ${w}x$h"
done

# The manual pages render without a warning and carry the version.
for page in listavo listavo-cli fr/listavo; do
    file=$usr/share/man/man1/$page.1.gz
    [ "${page%%/*}" = fr ] && file=$usr/share/man/fr/man1/listavo.1.gz
    out=$(MANWIDTH=80 man --warnings=w -E UTF-8 -l "$file" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man -l $page.1 warns: $out"
    MANWIDTH=1000 man -E UTF-8 -l "$file" 2>/dev/null | grep -q "Listavo $version" ||
        fail "$page.1 does not name version $version"
done

# Every command and option that --help-all prints: "COMMAND OPTION" lines, the command
# "-" for the program's own options, the option empty for the command itself.
"$usr/bin/listavo-cli" --help-all >"$work/help.txt"
awk '
    function emit(command, first,    n, i, parts) {
        n = split(first, parts, ",")
        for (i = 1; i <= n; i++) print command " " parts[i]
    }
    /^Subcommands:/ { inCommands = 1; next }
    !inCommands && /^  -/ { emit("-", $1); next }
    inCommands && /^[a-z][a-z0-9-]*$/ { command = $1; print command " "; next }
    inCommands && /^    -/ { emit(command, $1) }
' "$work/help.txt" >"$work/names.txt"
[ "$(grep -c ' $' "$work/names.txt")" -ge 12 ] || fail "cannot read the commands from --help-all"

manual=$(zcat "$usr/share/man/man1/listavo-cli.1.gz")
bash_file=$usr/share/bash-completion/completions/listavo-cli
zsh_file=$usr/share/zsh/vendor-completions/_listavo-cli
fish_file=$usr/share/fish/vendor_completions.d/listavo-cli.fish

bash_complete() { # the words of a command line, the last one being completed
    bash -c 'source "$1" && source "$2" && shift 2 &&
        COMP_WORDS=("$@") && COMP_CWORD=$(($# - 1)) && COMP_LINE="$*" &&
        COMP_POINT=${#COMP_LINE} &&
        _listavo_cli listavo-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" &&
        printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion" "$bash_file" listavo-cli "$@"
}
fish_complete() {
    fish --no-config -c "source '$fish_file'; complete -C '$*'" | cut -f1
}

bash_top=$(bash_complete '')
fish_top=$(fish_complete 'listavo-cli ')
fish_top_options=$(fish_complete 'listavo-cli -')$'\n'$(fish_complete 'listavo-cli --')
declare -A bash_options fish_options
while read -r command option; do
    if [ -z "$option" ]; then
        # A command: a bold term of the manual, offered first by every shell.
        grep -qF "\\fB$command\\fR" <<<"$manual" || fail "listavo-cli(1) lacks the command $command"
        grep -qx -- "$command" <<<"$bash_top" || fail "bash does not complete the command $command"
        grep -qx -- "$command" <<<"$fish_top" || fail "fish does not complete the command $command"
        grep -q "^ *'$command:" "$zsh_file" || fail "zsh does not complete the command $command"
        continue
    fi
    if [ "$command" = - ]; then
        option_list_bash=$bash_top
        option_list_fish=$fish_top_options
    else
        [ -n "${bash_options[$command]+x}" ] ||
            bash_options[$command]=$(bash_complete "$command" -)
        [ -n "${fish_options[$command]+x}" ] ||
            fish_options[$command]=$(fish_complete "listavo-cli $command -")$'\n'$(fish_complete "listavo-cli $command --")
        option_list_bash=${bash_options[$command]}
        option_list_fish=${fish_options[$command]}
    fi
    grep -qF -- "\\fB$option\\fR" <<<"$manual" || grep -qF -- "\\fB${option//-/\\-}\\fR" <<<"$manual" ||
        fail "listavo-cli(1) lacks the option $option"
    grep -qx -- "$option" <<<"$option_list_bash" || fail "bash does not complete $option of '$command'"
    grep -qx -- "$option" <<<"$option_list_fish" || fail "fish does not complete $option of '$command'"
    grep -qE -- "'$option[=[]" "$zsh_file" || fail "zsh does not complete $option"
done <"$work/names.txt"

# Values and folders: a command's folder argument completes folders only.
mkdir -p "$work/tree/sub" && touch "$work/tree/file"
[ "$(bash_complete files "$work/tree/")" = "$work/tree/sub" ] ||
    fail "bash does not complete folders only: $(bash_complete files "$work/tree/")"
[ "$(fish_complete "listavo-cli files $work/tree/")" = "$work/tree/sub/" ] ||
    fail "fish does not complete folders only: $(fish_complete "listavo-cli files $work/tree/")"
[ "$(bash_complete column --mode '' | tr '\n' ' ')" = "1 2 3 4 " ] ||
    fail "bash does not offer the values of --mode"
[ "$(fish_complete 'listavo-cli column --mode ' | tr '\n' ' ')" = "1 2 3 4 " ] ||
    fail "fish does not offer the values of --mode"
zsh -n "$zsh_file" || fail "the zsh completion does not parse"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed tree, desktop entry, metainfo, manual pages, completions: all checked"

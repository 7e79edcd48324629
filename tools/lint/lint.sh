#!/bin/sh
# The tree's layout and lint checks, as make lint and CI run them:
# clang-format (.clang-format) on every C++ file of the tree, ESLint and
# Prettier (tools/lint, pinned in its lockfile) on the page's JavaScript.
# With --fix it rewrites in place instead (make format).
#   usage: tools/lint/lint.sh [--fix]
set -eu
cd "$(dirname "$0")/../.."
fix=${1:-}
lint=tools/lint/node_modules/.bin

# The C++ of the tree: the tracked files when this is a git checkout, else
# every file under the tree's own folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    cpp=$(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
    cpp=$(find src tests tools bench fuzz \( -name node_modules -prune \) -o \
        \( -name '*.cpp' -o -name '*.h' \) -print)
fi
# The page's JavaScript (sw.js is a template whose build name and file list
# the web build writes in, itself a script as it stands).
js="web/page.js web/progress.js web/sw.js web/serve.mjs src/hosts/web/web_backend.js"

status=0
if [ "$fix" = --fix ]; then
    echo "$cpp" | xargs clang-format -i
    "$lint/prettier" --config tools/lint/prettier.config.mjs --log-level warn --write $js
    "$lint/eslint" -c tools/lint/eslint.config.mjs --fix $js
    exit 0
fi
echo "$cpp" | xargs clang-format --dry-run -Werror || status=1
"$lint/eslint" -c tools/lint/eslint.config.mjs $js || status=1
"$lint/prettier" --config tools/lint/prettier.config.mjs --check $js || status=1
[ $status -eq 0 ] && echo "lint: clang-format, ESLint and Prettier find nothing"
exit $status

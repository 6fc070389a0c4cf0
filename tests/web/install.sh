#!/usr/bin/env bash
# Installs the browser driver of the page tests, puppeteer-core at a pinned version, into a cache
# folder outside the checkout, once; prints that folder's node_modules for NODE_PATH. It drives the
# machine's own Chromium: nothing here downloads a browser.
set -euo pipefail

readonly PUPPETEER_VERSION=24.43.1
home="${ZENTROVA_WEBTEST_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/zentrova-webtest}"
modules="$home/node_modules"

command -v npm >/dev/null || { echo "web tests: npm is not installed (apt-get install npm)" >&2; exit 1; }
if ! grep -qs "\"version\": \"$PUPPETEER_VERSION\"" "$modules/puppeteer-core/package.json"; then
  mkdir -p "$home"
  echo "web tests: installing puppeteer-core $PUPPETEER_VERSION into $home" >&2
  npm install --prefix "$home" --no-audit --no-fund --loglevel=error "puppeteer-core@$PUPPETEER_VERSION" >&2
fi
echo "$modules"

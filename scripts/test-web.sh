#!/usr/bin/env bash
# Builds the browser site and plays it in Debian's headless Chromium as a
# phone (touch, 360 x 640 at pixel ratio 2). puppeteer-core comes from npm at
# the version pinned in tests/web/package-lock.json; it drives /usr/bin/chromium
# and never downloads a browser. Screenshots go to build-web/test-artefacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-web.sh
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
rm -rf build-web/test-artefacts
node tests/web/browser_test.mjs build-web/site build-web/test-artefacts build/frontends/harvestday

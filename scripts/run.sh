#!/usr/bin/env bash
# Installs what is missing, builds Ostrivo in release mode, creates a new
# local database on the first run, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DOSTRIVO_BUILD_TESTS=OFF -DOSTRIVO_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target ostrivo ostrivo-initdb

BIN=build/release/bin
if [[ ! -f "$BIN/ostrivo.rsd" && ! -f "$BIN/db.txt" ]]; then
  echo "Nessun database: ne creo uno nuovo in $BIN/ostrivo.rsd"
  "$BIN/ostrivo-initdb" "$BIN"
fi
exec "$BIN/ostrivo"

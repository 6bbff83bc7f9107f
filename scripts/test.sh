#!/usr/bin/env bash
# Installs what is missing, builds Ostrivo and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer, starts a private MariaDB
# server on 127.0.0.1, runs every test headless and stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/install-deps.sh --test

BUILD=build/test
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRIVO_SANITIZE=ON >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)"

# A private MariaDB server on a free loopback port, with a throwaway data
# directory; stopped whatever happens.
MYSQL_DIR=$(mktemp -d /tmp/ostrivo-mariadb.XXXXXX)
MYSQL_PID=""
cleanup() {
  if [[ -n "$MYSQL_PID" ]]; then
    kill "$MYSQL_PID" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$MYSQL_PID" 2>/dev/null || break; sleep 0.2; done
    kill -9 "$MYSQL_PID" 2>/dev/null || true
  fi
  rm -rf "$MYSQL_DIR"
}
trap cleanup EXIT

PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
mariadb-install-db --datadir="$MYSQL_DIR/data" --user=root --auth-root-authentication-method=normal \
  --skip-test-db >"$MYSQL_DIR/install.log" 2>&1
mariadbd --no-defaults --datadir="$MYSQL_DIR/data" --user=root --bind-address=127.0.0.1 --port="$PORT" \
  --socket="$MYSQL_DIR/sock" --pid-file="$MYSQL_DIR/pid" --skip-log-bin --innodb-buffer-pool-size=256M \
  --max-connections=500 >"$MYSQL_DIR/server.log" 2>&1 &
MYSQL_PID=$!
for _ in $(seq 1 100); do
  if mariadb --no-defaults -uroot --socket="$MYSQL_DIR/sock" -e 'SELECT 1' >/dev/null 2>&1; then break; fi
  sleep 0.2
done
mariadb --no-defaults -uroot --socket="$MYSQL_DIR/sock" <<SQL
CREATE USER 'ostrivo'@'127.0.0.1' IDENTIFIED BY 'ostrivo';
CREATE USER 'ostrivo'@'localhost' IDENTIFIED BY 'ostrivo';
GRANT ALL PRIVILEGES ON *.* TO 'ostrivo'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'ostrivo'@'localhost';
FLUSH PRIVILEGES;
SQL

export OSTRIVO_TEST_MYSQL_HOST=127.0.0.1
export OSTRIVO_TEST_MYSQL_PORT=$PORT
export OSTRIVO_TEST_MYSQL_USER=ostrivo
export OSTRIVO_TEST_MYSQL_PASSWORD=ostrivo
export OSTRIVO_REQUIRE_MYSQL=1
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox
export TZ=Europe/Rome
export LANG=it_IT.UTF-8
export LC_ALL=it_IT.UTF-8
# Qt WebEngine frees some of its own objects through a base of another size;
# that is inside the library, not ours.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cd "$BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

#!/usr/bin/env bash
# The cloud profile's object-store server for tests and local play: parse-server from the npm
# registry over a private PostgreSQL cluster, both on loopback only, both started and stopped here.
#
#   scripts/backend.sh start    install what is missing, start both, write the connection file
#   scripts/backend.sh stop     stop what start started (by its PID files), nothing else
#   scripts/backend.sh status   say whether it runs, and where
#   scripts/backend.sh connection   print the connection file's path while it runs
#
# Everything lives outside the checkout, in $ZENTROVA_BACKEND_HOME (default
# ${XDG_CACHE_HOME:-~/.cache}/zentrova-backend). The connection file run/connection.json holds the
# server address, the application id and the test accounts file; tests find it through
# ZENTROVA_BACKEND. The master key stays in config/ (mode 600) and is never printed.
#
# Pages that may call the server from a browser: ZENTROVA_BACKEND_WEB_ORIGINS, a space-separated
# list of origins (default: the browser build as scripts/web.sh serve serves it on loopback). The
# server answers a cross-origin request from another page with an origin it does not match, so the
# browser refuses it.
# Needs postgresql, nodejs and npm: scripts/install-deps.sh backend.
set -euo pipefail

readonly PARSE_VERSION=9.10.0
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
home="${ZENTROVA_BACKEND_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/zentrova-backend}"
port="${ZENTROVA_BACKEND_PORT:-1337}"
pg_port="${ZENTROVA_BACKEND_PG_PORT:-55432}"
app_id="${ZENTROVA_BACKEND_APP_ID:-zentrova-dev}"
accounts="${ZENTROVA_BACKEND_ACCOUNTS:-$home/config/accounts.json}"
web_origins="${ZENTROVA_BACKEND_WEB_ORIGINS:-http://127.0.0.1:8080 http://localhost:8080}"
run="$home/run"
config="$home/config"
server_dir="$home/server"
server_url="http://127.0.0.1:$port/parse"
# PostgreSQL refuses to run as root: then the cluster belongs to the postgres account, in a folder
# that account can reach (a root home folder is closed to it).
if [ "$(id -u)" -eq 0 ]; then
  cluster="${ZENTROVA_BACKEND_PG_DIR:-/var/tmp/zentrova-backend-pg}"
else
  cluster="$home/pg"
fi

say() { echo "backend: $*"; }
fail() { echo "backend: error: $*" >&2; exit 1; }

as_cluster_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_bin() {
  local dir
  dir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
  [ -n "$dir" ] || fail "PostgreSQL is not installed: run scripts/install-deps.sh backend"
  echo "$dir"
}

# Whether the server of the PID file runs; a PID left by an ended run may name another process now.
alive() {
  [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null &&
    tr '\0' ' ' <"/proc/$(cat "$1")/cmdline" 2>/dev/null | grep -q parse-server
}

# The Node.js that fits the server's engines range: the machine's own, or one installed from the
# npm registry into $home/node. Prints its path.
fitting_node() {
  local range system have arch fallback wanted
  command -v npm >/dev/null || fail "npm is not installed: run scripts/install-deps.sh backend"
  if [ -f "$server_dir/node_modules/parse-server/package.json" ]; then
    range="$(sed -n 's/^ *"node": *"\(.*\)".*/\1/p' "$server_dir/node_modules/parse-server/package.json" | head -1)"
  else
    range="$(npm view "parse-server@$PARSE_VERSION" engines.node)"
  fi
  [ -n "$range" ] || fail "could not read the Node.js range of parse-server $PARSE_VERSION"
  system="$(command -v node || true)"
  if [ -n "$system" ] && "$system" "$here/backend/check-node.js" "$range"; then
    echo "$system"
    return
  fi
  have="$([ -n "$system" ] && "$system" --version || echo "no Node.js")"
  case "$(uname -m)" in
    x86_64) arch=x64 ;;
    aarch64) arch=arm64 ;;
    *) fail "parse-server $PARSE_VERSION needs Node.js $range; this machine has $have and npm has no Node.js for $(uname -m)" ;;
  esac
  # The first range the server names, e.g. ">=20.19.0 <21.0.0".
  wanted="$(echo "${range%%||*}" | sed 's/ *$//')"
  fallback="$home/node/node_modules/node-linux-$arch/bin/node"
  if [ ! -x "$fallback" ]; then
    say "this machine has $have; installing Node.js $wanted for parse-server into $home/node" >&2
    npm install --prefix "$home/node" --no-audit --no-fund --loglevel=error "node-linux-$arch@$wanted" >/dev/null 2>&1 ||
      fail "parse-server $PARSE_VERSION needs Node.js $range; this machine has $have, and installing one from npm failed"
  fi
  echo "$fallback"
}

install_server() {
  [ -f "$server_dir/node_modules/parse-server/package.json" ] &&
    grep -q "\"version\": \"$PARSE_VERSION\"" "$server_dir/node_modules/parse-server/package.json" && return
  say "installing parse-server $PARSE_VERSION into $server_dir"
  mkdir -p "$server_dir"
  npm install --prefix "$server_dir" --no-audit --no-fund --omit=dev --loglevel=error "parse-server@$PARSE_VERSION" >/dev/null
}

start_cluster() {
  local bin
  bin="$(pg_bin)"
  mkdir -p "$run"
  if [ ! -f "$cluster/PG_VERSION" ]; then
    mkdir -p "$cluster"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$cluster" && chmod 700 "$cluster"
    as_cluster_owner "$bin/initdb" -D "$cluster" -U zentrova --auth=trust -E UTF8 >/dev/null
  fi
  if ! as_cluster_owner "$bin/pg_ctl" -D "$cluster" status >/dev/null 2>&1; then
    # Loopback only, and the socket beside the cluster: no system folder, no system cluster.
    as_cluster_owner "$bin/pg_ctl" -D "$cluster" -l "$cluster/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $cluster" start >/dev/null
  fi
  if ! "$bin/psql" -h 127.0.0.1 -p "$pg_port" -U zentrova -d postgres -tAc \
    "select 1 from pg_database where datname = 'zentrova'" | grep -q 1; then
    "$bin/createdb" -h 127.0.0.1 -p "$pg_port" -U zentrova zentrova
  fi
}

write_config() {
  mkdir -p "$config"
  chmod 700 "$config"
  if [ ! -s "$config/master.key" ]; then
    (umask 077 && od -An -tx1 -N24 /dev/urandom | tr -d ' \n' >"$config/master.key")
  fi
  # Test accounts for the local social provider, with tokens made here, never built in.
  if [ ! -s "$accounts" ]; then
    (umask 077 && {
      printf '{'
      for n in 1 2 3; do
        printf '%s"test-player-%s": "%s"' "$([ "$n" -gt 1 ] && echo ,)" "$n" "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
      done
      printf '}\n'
    } >"$accounts")
  fi
  (umask 077 && "$1" - "$config/server.json" <<EOF
const fs = require('fs');
const playerFields = {
  LastUnlockedLevel: {type: 'Number'}, Coins: {type: 'Number'}, Score: {type: 'Number'},
  UserBoughtBalls: {type: 'Array'}, SelectedBall: {type: 'Number'}, fbid: {type: 'String'},
  userid: {type: 'Pointer', targetClass: '_User'},
};
fs.writeFileSync(process.argv[2], JSON.stringify({
  appId: '$app_id',
  masterKey: fs.readFileSync('$config/master.key', 'utf8'),
  masterKeyIps: ['127.0.0.1', '::1'],
  databaseURI: 'postgres://zentrova@127.0.0.1:$pg_port/zentrova',
  serverURL: '$server_url',
  publicServerURL: '$server_url',
  host: '127.0.0.1',
  port: $port,
  mountPath: '/parse',
  logsFolder: '$run/logs',
  // The browser build's pages; every request carries the application id header, which the
  // server allows already, and a configured client key, which it does not.
  allowOrigin: $2,
  allowHeaders: ['X-Parse-Client-Key'],
  cloud: '$here/backend/cloud.js',
  allowClientClassCreation: false,
  enableAnonymousUsers: false,
  auth: {social: {module: '$here/backend/social-auth.js', accountsFile: '$accounts'}},
  schema: {
    strict: true,
    lockSchemas: true,
    deleteExtraFields: false,
    definitions: [
      {
        className: '_User',
        fields: {profile: {type: 'Object'}, displayname: {type: 'String'}},
        // Anyone may log in (which creates the user); nobody lists users; each user's own ACL,
        // which the server sets at creation, keeps writes to that user.
        classLevelPermissions: {
          find: {}, count: {}, delete: {}, addField: {},
          get: {requiresAuthentication: true}, update: {requiresAuthentication: true},
          create: {'*': true}, protectedFields: {'*': []},
        },
      },
      {
        className: 'playerdata',
        fields: playerFields,
        // Only the user "userid" points at finds, reads and writes a record; cloud.js checks creation.
        classLevelPermissions: {
          find: {}, get: {}, count: {}, update: {}, delete: {}, addField: {},
          create: {requiresAuthentication: true},
          readUserFields: ['userid'], writeUserFields: ['userid'], protectedFields: {},
        },
      },
      {
        className: 'score',
        // The shared leaderboard: each player's best on one board, under the name they play as.
        fields: {
          board: {type: 'String'}, score: {type: 'Number'}, name: {type: 'String'},
          userid: {type: 'Pointer', targetClass: '_User'},
        },
        // Everybody reads; only the user "userid" points at writes; cloud.js checks creation.
        classLevelPermissions: {
          find: {'*': true}, get: {'*': true}, count: {'*': true}, update: {}, delete: {}, addField: {},
          create: {requiresAuthentication: true},
          writeUserFields: ['userid'], protectedFields: {},
        },
      },
    ],
  },
}, null, 2));
EOF
  )
}

# The web origins as a JSON list, each checked to be scheme://host[:port] and nothing more.
web_origins_json() {
  local origin list="" origins
  read -r -a origins <<<"$web_origins"
  for origin in "${origins[@]}"; do
    [[ "$origin" =~ ^https?://([A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?$ ]] ||
      fail "ZENTROVA_BACKEND_WEB_ORIGINS: \"$origin\" is not an origin (scheme://host[:port])"
    list="$list${list:+, }\"$origin\""
  done
  [ -n "$list" ] || fail "ZENTROVA_BACKEND_WEB_ORIGINS names no origin"
  echo "[$list]"
}

wait_healthy() {
  local deadline=$((SECONDS + 60))
  until [ "$(curl -s -o /dev/null -w '%{http_code}' "$server_url/health")" = 200 ]; do
    alive "$run/server.pid" || fail "parse-server stopped at start; see $run/server.log"
    [ $SECONDS -lt $deadline ] || fail "parse-server did not answer within 60 s; see $run/server.log"
    sleep 0.2
  done
}

start() {
  local node origins
  node="$(fitting_node)"
  origins="$(web_origins_json)"
  install_server
  start_cluster
  write_config "$node" "$origins"
  if ! alive "$run/server.pid"; then
    # From its run folder: the server writes a logs/ folder into wherever it starts.
    (cd "$run" && exec "$node" "$server_dir/node_modules/parse-server/bin/parse-server" "$config/server.json" \
      >"$run/server.log" 2>&1 </dev/null) &
    echo $! >"$run/server.pid"
  fi
  wait_healthy
  printf '{"serverUrl": "%s", "applicationId": "%s", "accountsFile": "%s", "webOrigins": %s}\n' \
    "$server_url" "$app_id" "$accounts" "$origins" >"$run/connection.json"
  say "running at $server_url (connection file $run/connection.json)"
}

stop() {
  if alive "$run/server.pid"; then
    local pid
    pid="$(cat "$run/server.pid")"
    kill "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$run/server.pid" "$run/connection.json"
  if [ -f "$cluster/postmaster.pid" ]; then
    as_cluster_owner "$(pg_bin)/pg_ctl" -D "$cluster" -m fast -w stop >/dev/null
  fi
  say "stopped"
}

status() {
  if alive "$run/server.pid" && [ "$(curl -s -o /dev/null -w '%{http_code}' "$server_url/health")" = 200 ]; then
    say "running at $server_url (connection file $run/connection.json)"
  else
    say "not running"
    return 3
  fi
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) status ;;
  connection) status >/dev/null && echo "$run/connection.json" ;;
  *) echo "usage: $0 start|stop|status|connection" >&2; exit 2 ;;
esac

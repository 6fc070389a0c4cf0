#!/usr/bin/env python3
"""Serves the browser build's page folder with the headers it needs.

The game runs threads, which a browser allows only on a cross-origin isolated page: every answer
carries Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy (and a resource policy, so the
page's workers may load them). Every answer is revalidated (no-cache): a new build is seen at once,
and the service worker, not the HTTP cache, is what keeps the page for offline play.

    tools/web/serve.py --dir build-web/web [--host 127.0.0.1] [--port 8080]

Port 0 takes a free port. The first line printed is the page's address. SIGINT and SIGTERM end it
with status 0.
"""
import argparse
import http.server
import signal
import sys
from functools import partial
from pathlib import Path

HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "Cache-Control": "no-cache",
    "X-Content-Type-Options": "nosniff",
}

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".gz": "application/gzip",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES
    # Keep-alive: the page loads a dozen files, and its workers more.
    protocol_version = "HTTP/1.1"

    def end_headers(self):
        for name, value in HEADERS.items():
            self.send_header(name, value)
        super().end_headers()

    # The folder is the page, not a file browser.
    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None


def stop(signum, frame):
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, help="the page folder (build-web/web)")
    parser.add_argument("--host", default="127.0.0.1", help="the address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="the port (default 8080; 0 takes a free one)")
    args = parser.parse_args()

    folder = Path(args.dir)
    if not (folder / "index.html").is_file():
        print(f"serve: no page at {folder} (build it first: scripts/web.sh build)", file=sys.stderr)
        return 2
    handler = partial(PageHandler, directory=str(folder))
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as error:
        print(f"serve: cannot listen on {args.host}:{args.port}: {error.strerror}", file=sys.stderr)
        return 2
    server.daemon_threads = True
    # SIGINT too: a server started in the background of a script inherits it ignored.
    for signum in (signal.SIGINT, signal.SIGTERM):
        signal.signal(signum, stop)
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"http://{shown}:{port}/", flush=True)
    if host not in ("127.0.0.1", "::1", "localhost"):
        print(f"serve: listening on {host}: other machines on the network can open the page", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

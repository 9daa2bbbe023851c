#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 as a plain static host would, with the types a
web page of the game needs (.wasm as application/wasm for streaming compilation), and prints
its address.
  web-serve.py [--port N] [--quiet] DIR      N=0 (default 8080) takes any free port."""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".html": "text/html; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False

    def end_headers(self):
        # Revalidate every file: a rebuilt page is seen on the next load.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--quiet", action="store_true")
    p.add_argument("dir")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"web-serve: {a.dir}/index.html does not exist: build the page first (scripts/web)")
    Handler.quiet = a.quiet
    handler = functools.partial(Handler, directory=a.dir)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot listen on 127.0.0.1:{a.port}: {e.strerror}")
    print(f"serving {a.dir} at http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

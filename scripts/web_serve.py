#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1, its files precompressed.

Usage: python3 scripts/web_serve.py FOLDER [PORT]

Each file the build compressed (NAME.br, NAME.gz beside NAME: web/WebFiles.cmake) goes out as
the best the browser accepts (brotli, then gzip), with Content-Encoding and Vary:
Accept-Encoding; every file with its Content-Type (application/wasm for the WebAssembly,
application/manifest+json for the manifest), an ETag and Cache-Control: no-cache, so that the
browser asks again each time and is answered 304 Not Modified when it holds the file already
(the service worker keeps the game for offline play). Only the page's own files are served.
"""
import email.utils
import http.server
import os
import re
import sys

# The page's own files: the build folder holds more (the node runner, the build's tools).
PAGE_FILE = re.compile(r"^(supplylines\.(html|js|wasm|data|files\.json|webmanifest)|sw\.js|icon-\d+\.png)$")

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    server_version = "SupplyLines"

    def send_file(self, head_only):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = path.lstrip("/") or "supplylines.html"
        ext = os.path.splitext(name)[1]
        plain = os.path.join(self.folder, name)
        if not PAGE_FILE.match(name) or ext not in TYPES or not os.path.isfile(plain):
            self.send_error(404, "not found")
            return
        accepted = [p.split(";")[0].strip() for p in self.headers.get("Accept-Encoding", "").split(",")]
        chosen, encoding = plain, None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            packed = plain + suffix
            if enc in accepted and os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(plain):
                chosen, encoding = packed, enc
                break
        st = os.stat(chosen)
        etag = '"%x-%x%s"' % (st.st_size, int(st.st_mtime_ns // 1000), "-" + encoding if encoding else "")
        headers = {
            "Content-Type": TYPES[ext],
            "Cache-Control": "no-cache",
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(st.st_mtime, usegmt=True),
        }
        if os.path.isfile(plain + ".gz") or os.path.isfile(plain + ".br"):
            headers["Vary"] = "Accept-Encoding"
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k, v in headers.items():
                self.send_header(k, v)
            self.end_headers()
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        if head_only:
            return
        with open(chosen, "rb") as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                self.wfile.write(chunk)

    def do_GET(self):
        self.send_file(False)

    def do_HEAD(self):
        self.send_file(True)

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write("usage: python3 scripts/web_serve.py FOLDER [PORT]\n")
        return 2
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "supplylines.html")):
        sys.stderr.write("web_serve.py: %s holds no supplylines.html (build it: bash scripts/web.sh --build-only)\n" % folder)
        return 1
    try:
        port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
        if not 1 <= port <= 65535:
            raise ValueError
    except ValueError:
        sys.stderr.write("web_serve.py: the port must be a number from 1 to 65535, not %r\n" % sys.argv[2])
        return 2
    Handler.folder = folder
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

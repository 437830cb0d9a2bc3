#!/usr/bin/env python3
"""A scripted HTTP server for the synchronizer's tests, on a loopback address only.

davstub.py HOST PORT_FILE LOG_FILE ROUTES_FILE

Listens on HOST (127.0.0.1 or 127.0.0.2) on a free port, writes the port to PORT_FILE, and appends one
JSON line per request to LOG_FILE: method, path, whether an Authorization header came, the body's size.
ROUTES_FILE is a JSON list of routes, the first that matches answers:
  {"method": "PROPFIND", "path": "/cal/", "contains": "sync-collection",
   "status": 207, "headers": {"Location": "..."}, "body": "...",
   "mode": "normal" | "trickle" | "endless"}
"trickle" sends the head, then one byte of the body every "interval" seconds; "endless" sends a
multistatus that never ends. Both stop after "limit_seconds" (default 60), so the server never outlives
a test that forgot it. Unmatched requests get 404.
"""
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

host, port_file, log_file, routes_file = sys.argv[1:5]
log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with log_lock, open(log_file, "a") as log:
            log.write(json.dumps({"method": self.command, "path": self.path,
                                  "authorization": "Authorization" in self.headers,
                                  "body_bytes": len(body)}) + "\n")
        with open(routes_file) as f:
            routes = json.load(f)
        text = body.decode("utf-8", "replace")
        for route in routes:
            if route.get("method", self.command) != self.command:
                continue
            if route.get("path", self.path) != self.path:
                continue
            if route.get("contains", "") not in text:
                continue
            self.serve(route)
            return
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def serve(self, route):
        data = route.get("body", "").encode()
        mode = route.get("mode", "normal")
        deadline = time.monotonic() + float(route.get("limit_seconds", 60))
        self.send_response(int(route.get("status", 200)))
        for name, value in route.get("headers", {}).items():
            self.send_header(name, value)
        if mode == "endless":
            self.send_header("Content-Type", "application/xml; charset=utf-8")
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = b"<d:response><d:href>/cal/x.ics</d:href><d:status>HTTP/1.1 200 OK</d:status></d:response>" * 700
            self.wfile.write(b'<?xml version="1.0"?><d:multistatus xmlns:d="DAV:">')
            try:
                while time.monotonic() < deadline:
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
            return
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if mode == "trickle":
            interval = float(route.get("interval", 1))
            try:
                for i in range(len(data)):
                    if time.monotonic() >= deadline:
                        break
                    self.wfile.write(data[i:i + 1])
                    self.wfile.flush()
                    time.sleep(interval)
            except OSError:
                pass
            self.close_connection = True
            return
        self.wfile.write(data)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = do_MKCALENDAR = answer


server = ThreadingHTTPServer((host, 0), Handler)
server.daemon_threads = True
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()

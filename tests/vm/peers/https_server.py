#!/usr/bin/python3
"""The update server for tests: HTTPS with the certificate it is given, and
plain HTTP beside it, serving the files of one folder.

Paths are served as they stand; three prefixes change the framing of the
same file: /chunked/ sends it in chunks, /close/ ends it with the connection
(HTTP/1.0, no length), /cut/ announces the whole file and ends the
connection half-way. Every request line goes to the log file, one a line.
When a port is 0 the kernel picks one; the ports in use are printed as
"https <port> http <port>" on one line once both listen.
"""

import argparse
import http.server
import os
import ssl
import sys
import threading


def make_handler(root, log_path, log_lock):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *args):  # noqa: A002 - the base class's name
            pass

        def note(self):
            with log_lock, open(log_path, "a", encoding="ascii", errors="replace") as log:
                log.write(self.requestline + "\n")

        def do_GET(self):  # noqa: N802 - the base class's name
            self.note()
            framing, path = "length", self.path
            for prefix in ("chunked", "close", "cut"):
                if path.startswith("/" + prefix + "/"):
                    framing, path = prefix, path[len(prefix) + 1 :]
            file = os.path.normpath(os.path.join(root, path.lstrip("/")))
            if not file.startswith(os.path.abspath(root) + os.sep) or not os.path.isfile(file):
                self.send_error(404)
                return
            with open(file, "rb") as source:
                body = source.read()
            if framing == "close":
                self.protocol_version = "HTTP/1.0"
                self.close_connection = True
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if framing == "chunked":
                self.send_header("Transfer-Encoding", "chunked")
            elif framing != "close":
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if framing == "chunked":
                for at in range(0, len(body), 1000):
                    part = body[at : at + 1000]
                    self.wfile.write(b"%x;part\r\n%s\r\n" % (len(part), part))
                self.wfile.write(b"0\r\n\r\n")
            elif framing == "cut":
                self.wfile.write(body[: len(body) // 2])
                self.close_connection = True
            else:
                self.wfile.write(body)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", help="certificate chain (PEM); without it the HTTPS port speaks plain HTTP")
    parser.add_argument("--key")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--https-port", type=int, default=0)
    parser.add_argument("--http-port", type=int, default=0)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()

    lock = threading.Lock()
    handler = make_handler(args.root, args.log, lock)
    secure = http.server.ThreadingHTTPServer((args.bind, args.https_port), handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
    plain = http.server.ThreadingHTTPServer((args.bind, args.http_port), handler)
    open(args.log, "a").close()
    for server in (secure, plain):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("https", secure.server_address[1], "http", plain.server_address[1], flush=True)
    sys.stdout.close()
    threading.Event().wait()


if __name__ == "__main__":
    main()

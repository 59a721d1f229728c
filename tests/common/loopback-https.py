# A loopback HTTPS server for the download tests (tests/common/LoopbackHttps.h
# and the window tests): serves the files of a folder on 127.0.0.1 under the
# given certificate and prints its port. GET /share/...?Paper=P answers the
# file P of the folder (404 when missing), GET /P the same; P "big" announces
# and streams BIG bytes; P "slow" (or a path to "SLOW.PNG") announces a
# megabyte and sends a byte every 200 ms, for a minute at most. With LOG,
# each request's path is added to that file as it arrives.
#   loopback-https.py CERT KEY ROOT BIG [LOG]
import http.server, os, socketserver, ssl, sys, time, urllib.parse
cert, key, root, big = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
log = sys.argv[5] if len(sys.argv) > 5 else None
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if log:
            with open(log, "a") as f:
                f.write(self.path + "\n")
        query = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
        # Without the query key, a plain path below the folder.
        name = query.get("Paper", [""])[0] or urllib.parse.urlparse(self.path).path.lstrip("/")
        if os.path.splitext(os.path.basename(name))[0].lower() == "slow":
            self.send_response(200)
            self.send_header("Content-Length", str(1 << 20))
            self.end_headers()
            try:
                for _ in range(300):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                pass
            return
        if name == "big":
            self.send_response(200)
            self.send_header("Content-Length", str(big))
            self.end_headers()
            try:
                for _ in range(0, big, 65536):
                    self.wfile.write(bytes(65536))
            except OSError:
                pass
            return
        path = os.path.join(root, name)
        if not name or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
server = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()

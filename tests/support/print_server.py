"""A print system on a unix socket, with the printers "office" (the default), "annexe" and "jammed", which takes no job.

Usage: print_server.py SOCKET FOLDER. A job is kept as FOLDER/<printer>.pdf.
"""
import http.server
import re
import socketserver
import struct
import sys

CREATE_JOB, SEND_DOCUMENT, GET_PRINTER, GET_DEFAULT, GET_PRINTERS = 5, 6, 11, 0x4001, 0x4002
NOT_ACCEPTING_JOBS = 0x506


def attribute(kind, name, value):
    return struct.pack(">BH", kind, len(name)) + name + struct.pack(">H", len(value)) + value


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def body(self):
        if "Content-Length" in self.headers:
            return self.rfile.read(int(self.headers["Content-Length"]))
        chunks = []
        while not chunks or chunks[-1]:
            chunks.append(self.rfile.read(int(self.rfile.readline(), 16) + 2)[:-2])
        return b"".join(chunks)

    def do_POST(self):
        request = self.body()
        operation = int.from_bytes(request[2:4], "big")
        named = re.search(rb"/printers/(office|annexe|jammed)", request)
        printer = named[1] if named else b"office"
        names = {GET_PRINTERS: [b"annexe", b"jammed", b"office"], GET_DEFAULT: [printer], GET_PRINTER: [printer]}
        groups = b"".join(
            b"\4" + attribute(0x42, b"printer-name", name)
            + attribute(0x45, b"printer-uri-supported", b"ipp://localhost/printers/" + name)
            for name in names.get(operation, []))
        status = NOT_ACCEPTING_JOBS if operation == CREATE_JOB and printer == b"jammed" else 0
        if operation == CREATE_JOB and not status:
            groups = b"\2" + attribute(0x21, b"job-id", struct.pack(">I", 1))
        if operation == SEND_DOCUMENT:
            with open(f"{sys.argv[2]}/{printer.decode()}.pdf", "wb") as job:
                job.write(request[request.index(b"%PDF"):])
        answer = request[:2] + struct.pack(">H", status) + request[4:8] + groups + b"\3"
        self.send_response_only(200)
        self.send_header("Content-Type", "application/ipp")
        self.send_header("Content-Length", len(answer))
        self.end_headers()
        self.wfile.write(answer)


server = socketserver.ThreadingUnixStreamServer(sys.argv[1], Handler)
print("ready", flush=True)
server.serve_forever()

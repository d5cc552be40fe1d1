#!/usr/bin/env python3
"""Hostile traffic against a live dibo-records on 127.0.0.1.

Starts the service on a free loopback port with a fresh SQLite file, stores a few records the
normal way, and then sends at least --requests malformed and hostile requests from several
threads: random bytes, requests cut off anywhere, oversized and lying bodies, JSON of the wrong
types, deep nesting, invalid UTF-8 in bodies, queries and paths, header floods and broken chunked
encoding, wrong methods and paths, while slow clients hold connections open byte by byte.
Meanwhile a prober asks the normal questions and times the answers.

It passes when the service never crashed, never said yes to a hostile request, answered every
well-formed bad request with a 4xx and a reason, kept the stored records exactly as they were,
answered every probe (p99 within --probe-p99-ms), and still takes a normal write afterwards.
Everything is bounded: the request count, a deadline, and every socket's time-out.
"""

import argparse
import hashlib
import json
import os
import random
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HOST = "127.0.0.1"
GUID = "0f8fad5b-d9cb-469f-a165-70867728950e"
KEYS = ["Level", "UserId", "EntryName", "RecordFrame", "InvadeNum", "Version"]


def user_id(n):
    return "7b2d4f3e-0000-4000-8000-%012d" % n


def clear_body(level, user, frame, name="GOOD"):
    return json.dumps({"Level": level, "UserId": user, "EntryName": name, "RecordFrame": frame,
                       "InvadeNum": 9, "Version": "1.0.0"}, separators=(",", ":"))


# --- one HTTP exchange over a socket --------------------------------------------------------


def connect(timeout=3.0):
    s = socket.create_connection((HOST, PORT), timeout=timeout)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def reset_close(s):
    # An abrupt close leaves no TIME_WAIT behind, so a hundred thousand connections never run
    # out of local ports; to the service it is one more client vanishing mid-way.
    try:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    s.close()


def read_response(s):
    """(status, headers, body) of one response, or None when the service closed first."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            return None
        data += chunk
        if len(data) > 1 << 20:
            raise ValueError("response headers never end")
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        k, _, v = line.partition(b":")
        headers[k.strip().lower().decode("latin-1")] = v.strip().decode("latin-1")
    length = int(headers.get("content-length", "0"))
    while len(rest) < length:
        chunk = s.recv(65536)
        if not chunk:
            break
        rest += chunk
    return status, headers, rest[:length]


def request_bytes(method, path, body=None, headers=None, version="HTTP/1.1"):
    lines = ["%s %s %s" % (method, path, version), "Host: 127.0.0.1"]
    for k, v in (headers or {}).items():
        lines.append("%s: %s" % (k, v))
    raw_body = body if isinstance(body, bytes) else (body or "").encode("utf-8", "surrogateescape")
    if body is not None and not any(k.lower() == "content-length" for k in (headers or {})):
        lines.append("Content-Length: %d" % len(raw_body))
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1", "surrogateescape") + raw_body


class Session:
    """A kept-alive connection for well-formed requests; reconnects when the service closes it."""

    def __init__(self):
        self.s = None

    def send(self, raw):
        for attempt in range(2):
            try:
                if self.s is None:
                    self.s = connect()
                self.s.sendall(raw)
                answer = read_response(self.s)
                if answer is None:
                    raise ConnectionError("closed")
                if answer[1].get("connection", "").lower() == "close":
                    self.close()
                return answer
            except (OSError, ConnectionError, ValueError):
                self.close()
                if attempt == 1:
                    raise
        return None

    def close(self):
        if self.s is not None:
            reset_close(self.s)
            self.s = None


# --- the hostile requests ------------------------------------------------------------------


def invalid_utf8(rng):
    return rng.choice([b"\xff", b"\xc0\xaf", b"\xe0\x80\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
                       b"\xc3", b"\x80", b"\xf8\x88\x80\x80\x80", b"\xfe\xfe"])


def bad_body(rng, clear=True):
    """A body for putClear (or putGameOver) that is wrong in at least one way; never one the
    service may store."""
    good = {"Level": 2, "UserId": GUID, "EntryName": "ABCD", "RecordFrame": 900, "InvadeNum": 3,
            "Version": "1.0.0"}
    if not clear:
        del good["EntryName"]
    keys = list(good)
    kind = rng.randrange(12)
    if kind == 0:  # a value of the wrong type
        key = rng.choice(keys)
        good[key] = rng.choice(["3", -1, 1.5, 1e3, None, True, [], {}, "", -0.0, 2 ** 64, "1.0.0", [1]])
        if key in ("UserId", "EntryName", "Version") and isinstance(good[key], str):
            good[key] = 7  # a string is right for these: make it wrong
        return json.dumps(good).encode()
    if kind == 1:  # out of range or malformed values
        # (An entry name on a game-over body is an unknown key: wrong too.)
        key, value = rng.choice([("Level", 0), ("Level", 5), ("Level", 4294967297), ("RecordFrame", 4294967296),
                                 ("InvadeNum", -5), ("EntryName", "abcd"), ("EntryName", "ABCDE"),
                                 ("EntryName", "AB"), ("UserId", GUID[:-1]), ("UserId", GUID + "0"),
                                 ("UserId", GUID.replace("-", "_")), ("Version", "1..0"), ("Version", ".1"),
                                 ("Version", "1." * 20 + "1"), ("Version", "v1"), ("EntryName", "AB\u00c9D")])
        good[key] = value
        return json.dumps(good, ensure_ascii=rng.random() < 0.5).encode()
    if kind == 2:  # a key missing, an unknown one, or one twice
        choice = rng.randrange(3)
        if choice == 0:
            del good[rng.choice(keys)]
            return json.dumps(good).encode()
        if choice == 1:
            good["Extra" + str(rng.randrange(100))] = 1
            return json.dumps(good).encode()
        text = json.dumps(good)
        return (text[:-1] + ',"Level":3}').encode()
    if kind == 3:  # deep nesting, inside and outside the size limit
        depth = rng.choice([64, 512, 2000, 2047, 4000, 20000])
        opener, closer = rng.choice([("[", "]"), ('{"a":', "}")])
        inner = opener * depth + "1" + closer * depth
        if rng.random() < 0.5:
            good["Level"] = "@"
            return json.dumps(good).replace('"@"', inner).encode()
        return inner.encode()
    if kind == 4:  # invalid UTF-8 inside a string, or raw
        text = json.dumps(good).encode()
        at = text.index(b'"1.0.0"') + 1 + rng.randrange(5)
        return text[:at] + invalid_utf8(rng) + text[at + 1:]
    if kind == 5:  # escapes that decode to text the checks must refuse
        good["EntryName"] = rng.choice(["\u0000BCD", "A\ud800CD", "\u0041\u0042\u0043\u0064", "ＡＢＣＤ"])
        return json.dumps(good).encode("utf-8", "surrogatepass")
    if kind == 6:  # cut off
        text = json.dumps(good).encode()
        return text[:rng.randrange(len(text))]
    if kind == 7:  # not an object
        return rng.choice([b"[]", b"null", b"1", b'"text"', b"", b" ", b"{}", b"[" + json.dumps(good).encode() + b"]"])
    if kind == 8:  # JSON with garbage after it, comments, or single quotes
        text = json.dumps(good)
        return rng.choice([text + "x", text + "{}", "/*c*/" + text, text.replace('"', "'"), text + "\x00"]).encode()
    if kind == 9:  # huge numbers and strings
        good[rng.choice(["RecordFrame", "InvadeNum"])] = "@"
        text = json.dumps(good).replace('"@"', "9" * rng.choice([20, 400, 3000]))
        return text.encode()
    if kind == 10:  # random bytes
        return bytes(rng.randrange(256) for _ in range(rng.randrange(1, 300)))
    # mutated good bodies: flip, drop or insert bytes
    text = bytearray(json.dumps(good).encode())
    for _ in range(rng.randrange(1, 6)):
        at = rng.randrange(len(text))
        op = rng.randrange(3)
        if op == 0:
            text[at] = rng.randrange(256)
        elif op == 1:
            del text[at]
        else:
            text.insert(at, rng.randrange(256))
    body = bytes(text)
    try:
        parsed = json.loads(body)
        # A mutation can land on a body that is still valid: never send those.
        if isinstance(parsed, dict) and sorted(parsed) == sorted(keys) and parsed.get("Level") in (1, 2, 3, 4):
            return b'{"Level":"mutated"}'
    except ValueError:
        pass
    return body


def bad_query(rng):
    route = rng.choice(["/Prod/queryAll", "/Prod/queryUser", "/Prod/isCurrentVersion"])
    values = [
        "", "0", "5", "-1", "1.0", "01", "+1", "1%20", "%31%20", "1%00", "%ff", "%c0%af", "%ed%a0%80", "a" * 3000,
        "1&Level=2", GUID[:-1], GUID.upper() + "0", "..%2f..%2f", "%", "%zz", "1e0", "\u00e9".encode().hex(),
    ]
    kind = rng.randrange(4)
    if kind == 0:
        query = "Level=%s" % rng.choice(values)
        if route.endswith("queryUser"):
            query += "&UserId=" + rng.choice([GUID, GUID[:-1], "%ff" * 36])
        if route.endswith("isCurrentVersion"):
            query = "Version=" + rng.choice(["1..0", ".1", "1" * 40, "%ff", "1.0.0%00", "a"])
    elif kind == 1:  # missing or repeated parameters
        # (A parameter repeated with the same value is one parameter to the HTTP layer: not here.)
        query = rng.choice(["", "Level=", "Level=1&Level=3", "UserId=" + GUID, "Version=1&Version=2",
                            "level=1", "Level", "&&&", "=1"])
    elif kind == 2:  # many parameters
        query = "&".join("p%d=%d" % (i, i) for i in range(rng.choice([100, 1000])))
    else:  # raw invalid UTF-8 and control bytes in the query itself
        query = "Level=" + rng.choice(["\xff", "\x00", "\x7f", "1\r\nX-Injected: 1"]).encode("latin-1").decode("latin-1")
    path = route + "?" + query
    if "\r\n" in path:
        path = path.replace("\r\n", "%0d%0a")
    return request_bytes("GET", path)


def wrong_route(rng):
    kind = rng.randrange(5)
    if kind == 0:
        method = rng.choice(["DELETE", "POST", "PATCH", "OPTIONS", "GET", "PUT"])
        path = rng.choice(["/Prod/putClear", "/Prod/putGameOver", "/Prod/queryAll?Level=1", "/healthz"])
        if (method, path.split("?")[0]) in (("PUT", "/Prod/putClear"), ("PUT", "/Prod/putGameOver"),
                                           ("GET", "/Prod/queryAll"), ("GET", "/healthz")):
            method = "DELETE"
        return request_bytes(method, path, body="{}" if method in ("POST", "PATCH", "PUT") else None)
    if kind == 1:
        path = rng.choice(["/../../etc/passwd", "/Prod/../Prod/queryAll?Level=1", "/%2e%2e/%2e%2e/etc/passwd",
                           "//Prod//queryAll?Level=1", "/Prod/queryAll/", "/PROD/QUERYALL?Level=1",
                           "/Prod/queryAll%00?Level=1", "/\u00e9", "/" + "a" * rng.choice([100, 7000]),
                           "/Prod/putClear;x", "/index.html"])
        return request_bytes("GET", path)
    if kind == 2:
        return request_bytes(rng.choice(["BREW", "TRACE", "CONNECT", "PROPFIND", "get"]), "/healthz")
    if kind == 3:  # a write route without a length, or with a length that lies about an empty body
        return request_bytes("PUT", "/Prod/putClear", body=b"", headers={"Content-Length": "0"})
    return request_bytes("PUT", "/Prod/putGameOver", body=bad_body(rng, clear=False),
                         headers={"Content-Type": rng.choice(["text/plain", "application/xml", "\xff"])})


def raw_abuse(rng):
    """Bytes for a fresh connection: garbage, header floods, lying lengths, broken chunking."""
    kind = rng.randrange(10)
    if kind == 0:
        return bytes(rng.randrange(256) for _ in range(rng.randrange(1, 2000)))
    if kind == 1:
        return b"GET /healthz HTTP/1.1\r\n" + b"".join(b"X-%d: %s\r\n" % (i, b"v" * 50) for i in range(300)) + b"\r\n"
    if kind == 2:
        return b"GET /healthz HTTP/1.1\r\nX-Long: " + b"a" * rng.choice([9000, 70000]) + b"\r\n\r\n"
    if kind == 3:
        return request_bytes("PUT", "/Prod/putClear", body=b"{" * 100,
                             headers={"Content-Length": rng.choice(["-1", "abc", "99999999999999999999",
                                                                    "1000000000", "4097", " 5", "0x10"])})
    if kind == 4:
        chunks = rng.choice([b"zz\r\n{}\r\n0\r\n\r\n", b"ffffffffffffffff\r\n{}", b"5\r\n{}\r\n0\r\n\r\n",
                             b"1000\r\n" + b"a" * 4096 + b"\r\n1000\r\n" + b"a" * 4096 + b"\r\n0\r\n\r\n",
                             b"-1\r\n\r\n", b"2;ext=\xff\r\n{}\r\n0\r\n\r\n"])
        return (b"PUT /Prod/putClear HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks)
    if kind == 5:  # both a length and chunking: a smuggling attempt
        return (b"PUT /Prod/putClear HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n"
                b"0\r\n\r\nPUT /Prod/putClear HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}")
    if kind == 6:
        return rng.choice([b"GET / HTTP/9.9\r\n\r\n", b"GET\r\n\r\n", b"GET /healthz\r\n", b"\r\n\r\n\r\n",
                           b"GET /healthz HTTP/1.1\n\n", b"GET /healthz HTTP/1.1\r\nHost\r\n\r\n",
                           b"GET /\x00 HTTP/1.1\r\n\r\n", b" GET /healthz HTTP/1.1\r\n\r\n",
                           b"GET http://evil.example/ HTTP/1.1\r\n\r\n"])
    if kind == 7:  # a valid write cut off anywhere
        whole = request_bytes("PUT", "/Prod/putClear", body=clear_body(1, GUID, 100))
        return whole[:rng.randrange(1, len(whole) - 1)]
    if kind == 8:  # an oversized body that is really sent
        return request_bytes("PUT", "/Prod/putClear", body=b'{"Level":' + b" " * rng.choice([4097, 20000, 300000]))
    return request_bytes("PUT", "/Prod/putClear", body=b"{}", headers={"Content-Length": "2", "Expect": "100-continue"})


# --- the run -------------------------------------------------------------------------------


class Tally:
    def __init__(self):
        self.lock = threading.Lock()
        self.sent = 0
        self.statuses = {}
        self.accepted = []  # hostile requests that got a 2xx: must stay empty
        self.server_errors = []  # well-formed bad requests that got a 5xx
        self.no_reason = []  # 4xx without a JSON reason
        self.errors = 0

    def add(self, label, raw, answer, well_formed):
        with self.lock:
            self.sent += 1
            if answer is None:
                self.statuses["closed"] = self.statuses.get("closed", 0) + 1
                return
            status, headers, body = answer
            self.statuses[status] = self.statuses.get(status, 0) + 1
            if 200 <= status < 300:
                self.accepted.append((label, raw[:300]))
            elif status >= 500 and well_formed:
                self.server_errors.append((label, status, raw[:300], body[:200]))
            elif 400 <= status < 500 and well_formed:
                try:
                    reason = json.loads(body).get("error")
                except ValueError:
                    reason = None
                if not reason:
                    self.no_reason.append((label, status, raw[:200], body[:200]))


def hostile_worker(seed, quota, deadline, tally):
    rng = random.Random(seed)
    session = Session()
    done = 0
    while done < quota and time.monotonic() < deadline:
        pick = rng.random()
        try:
            if pick < 0.45:
                clear = rng.random() < 0.5
                raw = request_bytes("PUT", "/Prod/putClear" if clear else "/Prod/putGameOver",
                                    body=bad_body(rng, clear))
                answer = session.send(raw)
                tally.add("body", raw, answer, True)
            elif pick < 0.65:
                raw = bad_query(rng)
                tally.add("query", raw, session.send(raw), True)
            elif pick < 0.80:
                raw = wrong_route(rng)
                tally.add("route", raw, session.send(raw), True)
            else:
                raw = raw_abuse(rng)
                s = connect()
                answer = None
                try:
                    # Cut-off requests get no answer until the service's own time-out: do not wait.
                    whole = raw.endswith(b"\r\n\r\n") or b"\r\n\r\n" in raw and not raw.startswith(b"PUT")
                    s.settimeout(1.0 if whole or rng.random() < 0.2 else 0.02)
                    s.sendall(raw)
                    answer = read_response(s)
                except (OSError, ValueError):
                    pass
                finally:
                    reset_close(s)
                # Whatever these get, a 2xx would mean a broken request was taken for a good one.
                # (The HTTP layer forgives stray blanks around a request line: a health check is one.)
                if answer is not None and 200 <= answer[0] < 300 and not raw.lstrip().startswith(b"GET /healthz"):
                    with tally.lock:
                        tally.accepted.append(("raw", raw[:300]))
                with tally.lock:
                    tally.sent += 1
                    key = "raw-%s" % (answer[0] if answer else "closed")
                    tally.statuses[key] = tally.statuses.get(key, 0) + 1
        except (OSError, ConnectionError, ValueError):
            with tally.lock:
                tally.errors += 1
                tally.sent += 1
        done += 1
    session.close()


def slow_client(stop, held):
    """Opens a connection and sends a request one byte a second, for as long as the run lasts."""
    raw = request_bytes("GET", "/Prod/queryAll?Level=1", headers={"X-Slow": "x" * 4000})
    start = time.monotonic()
    try:
        s = connect(timeout=30)
    except OSError:
        return
    try:
        for byte in raw:
            if stop.wait(1.0):
                break
            s.sendall(bytes([byte]))
    except OSError:
        pass
    finally:
        held.append(time.monotonic() - start)
        reset_close(s)


def prober(stop, latencies, failures):
    rng = random.Random(99)
    while not stop.wait(0.05):
        path = rng.choice(["/Prod/queryAll?Level=%d" % rng.randrange(1, 5), "/healthz",
                           "/Prod/isCurrentVersion?Version=1.0.0", "/Prod/queryUser?Level=1&UserId=" + user_id(1)])
        start = time.monotonic()
        try:
            s = connect(timeout=5)
            try:
                s.sendall(request_bytes("GET", path, headers={"Connection": "close"}))
                answer = read_response(s)
            finally:
                s.close()
            if answer is None or answer[0] != 200:
                failures.append((path, answer[0] if answer else "closed"))
            else:
                json.loads(answer[2])
        except (OSError, ValueError) as error:
            failures.append((path, repr(error)))
            continue
        latencies.append((time.monotonic() - start) * 1000)


def snapshot(db):
    """Every row of every table, hashed: the stored records exactly, whatever the schema."""
    con = sqlite3.connect("file:%s?mode=ro" % db, uri=True, timeout=10)
    try:
        out = {}
        for (table,) in con.execute("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"):
            rows = con.execute('SELECT * FROM "%s"' % table.replace('"', '""')).fetchall()
            rows.sort(key=repr)
            out[table] = (len(rows), hashlib.sha256(repr(rows).encode()).hexdigest())
        return out
    finally:
        con.close()


def boards(session):
    seen = {}
    for level in range(1, 5):
        for path in ["/Prod/queryAll?Level=%d" % level] + [
                "/Prod/queryUser?Level=%d&UserId=%s" % (level, user_id(n)) for n in range(4)]:
            status, _, body = session.send(request_bytes("GET", path))
            assert status == 200, (path, status, body)
            seen[path] = json.loads(body)
    return seen


def percentile(values, p):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p / 100))]


def main():
    global PORT
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", help="the dibo-records program")
    parser.add_argument("--requests", type=int, default=100000)
    parser.add_argument("--deadline", type=float, default=240, help="seconds for the hostile part")
    parser.add_argument("--workers", type=int, default=24)
    parser.add_argument("--slow", type=int, default=0, help="slow clients (default: the service's threads + 16)")
    parser.add_argument("--service-threads", type=int, default=16)
    parser.add_argument("--probe-p99-ms", type=float, default=500)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="dibo-hostile-")
    db = os.path.join(work, "records.sqlite")
    service = subprocess.Popen(
        [args.binary, "--listen", HOST + ":0", "--db", "sqlite:" + db, "--threads", str(args.service_threads)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
    problems = []
    log_tail, sanitizer = [], []

    def drain():
        for line in service.stderr:
            text = line.decode("utf-8", "replace").rstrip()
            if "Sanitizer" in text or "runtime error" in text or text.startswith("error"):
                sanitizer.append(text)
            log_tail.append(text)
            del log_tail[:-50]

    threading.Thread(target=drain, daemon=True).start()
    first = service.stdout.readline().decode()
    if not first.startswith("listening on http://%s:" % HOST):
        print("hostile: the service did not start: %r" % first)
        service.kill()
        return 1
    PORT = int(first.rsplit(":", 1)[1].strip().strip("/"))
    print("hostile: dibo-records on %s:%d (%d threads), database %s" % (HOST, PORT, args.service_threads, db))

    try:
        session = Session()
        for n in range(8):
            status, _, body = session.send(request_bytes("PUT", "/Prod/putClear",
                                                         body=clear_body(1 + n % 4, user_id(n % 4), 500 + n)))
            assert status == 200, body
        baseline = []
        for _ in range(30):
            start = time.monotonic()
            session.send(request_bytes("GET", "/Prod/queryAll?Level=1"))
            baseline.append((time.monotonic() - start) * 1000)
        before_boards, before_rows = boards(session), snapshot(db)

        stop = threading.Event()
        latencies, failures, held = [], [], []
        slow_count = args.slow or args.service_threads + 16
        slow_threads = [threading.Thread(target=slow_client, args=(stop, held), daemon=True)
                        for _ in range(slow_count)]
        for t in slow_threads:
            t.start()
        time.sleep(1.5)  # the slow clients hold their connections before the rest begins
        probe = threading.Thread(target=prober, args=(stop, latencies, failures), daemon=True)
        probe.start()

        tally = Tally()
        started = time.monotonic()
        deadline = started + args.deadline
        quota = -(-args.requests // args.workers)
        workers = [threading.Thread(target=hostile_worker, args=(args.seed * 1000 + i, quota, deadline, tally))
                   for i in range(args.workers)]
        for t in workers:
            t.start()
        for t in workers:
            t.join()
        elapsed = time.monotonic() - started
        stop.set()
        probe.join()
        for t in slow_threads:
            t.join(timeout=10)

        alive = service.poll() is None
        print("hostile: %d requests in %.1f s (%.0f/s), %d slow clients held %.1f-%.1f s" %
              (tally.sent, elapsed, tally.sent / max(elapsed, 1e-9), slow_count, min(held or [0]), max(held or [0])))
        print("hostile: answers %s, %d broken off by the client's own socket error" %
              (json.dumps({str(k): v for k, v in sorted(tally.statuses.items(), key=str)}), tally.errors))
        print("hostile: probes %d, failed %d, p50 %.1f ms, p99 %.1f ms, max %.1f ms (before the run: p50 %.1f ms)" %
              (len(latencies), len(failures), percentile(latencies, 50), percentile(latencies, 99),
               max(latencies or [0]), percentile(baseline, 50)))

        if not alive:
            problems.append("the service died (exit %s)" % service.returncode)
        if tally.sent < args.requests:
            problems.append("only %d of %d requests before the deadline" % (tally.sent, args.requests))
        if tally.accepted:
            problems.append("%d hostile requests were answered 2xx, e.g. %r" % (len(tally.accepted), tally.accepted[:3]))
        if tally.server_errors:
            problems.append("%d bad requests got a 5xx, e.g. %r" % (len(tally.server_errors), tally.server_errors[:3]))
        if tally.no_reason:
            problems.append("%d refusals without a reason, e.g. %r" % (len(tally.no_reason), tally.no_reason[:3]))
        if failures:
            problems.append("%d normal requests failed during the run, e.g. %r" % (len(failures), failures[:5]))
        if not latencies:
            problems.append("no probe was answered")
        elif percentile(latencies, 99) > args.probe_p99_ms:
            problems.append("probe p99 %.0f ms is above %.0f ms" % (percentile(latencies, 99), args.probe_p99_ms))
        if alive:
            session = Session()
            after_boards, after_rows = boards(session), snapshot(db)
            if after_boards != before_boards:
                problems.append("the boards changed")
            if after_rows != before_rows:
                problems.append("the stored rows changed: %r -> %r" % (before_rows, after_rows))
            status, _, body = session.send(request_bytes("PUT", "/Prod/putClear", body=clear_body(2, user_id(9), 321)))
            if status != 200:
                problems.append("a normal write after the run got %d %r" % (status, body))
            session.close()
        if sanitizer:
            problems.append("the service reported errors: %r" % sanitizer[:5])
    finally:
        if service.poll() is None:
            service.send_signal(signal.SIGTERM)
            try:
                code = service.wait(timeout=20)
                if code != 0:
                    problems.append("the service stopped with exit %d" % code)
            except subprocess.TimeoutExpired:
                service.kill()
                problems.append("the service did not stop on SIGTERM")
        for name in os.listdir(work):
            os.unlink(os.path.join(work, name))
        os.rmdir(work)

    for p in problems:
        print("hostile: FAIL: " + p)
    if problems:
        print("hostile: last lines of the service's log:\n  " + "\n  ".join(log_tail[-15:]))
        return 1
    print("hostile: passed")
    return 0


PORT = 0
if __name__ == "__main__":
    sys.exit(main())

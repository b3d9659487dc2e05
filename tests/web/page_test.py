#!/usr/bin/python3
"""The web build played in headless Chromium, as on a phone: an 844x390
touch screen. A new game is started by touch, the first room walked with
the joystick past its save point, the page reloaded, and the game continued
from the save. Screenshots of the title and of the game must not be blank.

    page_test.py WEB_BIN_DIR [--shots DIR] [--lang zh|en] [--measure]

The page is opened with the game's trace and layout report in its console,
so the test touches the buttons where the game drew them and reads the
scenes, saves and restores the game reports. Exit code 77 (CTest's skip)
when the page is not built or Chromium cannot start.
"""
import argparse
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77
CSS_W, CSS_H, SCALE = 844, 390, 2


def skip(why):
    print(f"page_test: skipped: {why}")
    sys.exit(SKIP)


try:
    import websocket  # python3-websocket
except ImportError:
    skip("python3-websocket is not installed")


class Page:
    """One DevTools page session: commands, and the console lines it printed."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == wanted:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self.event(msg)

    def event(self, msg):
        if msg.get("method") == "Runtime.consoleAPICalled":
            args = msg["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif msg.get("method") == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))

    def pump(self, seconds):
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self.event(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return r.get("result", {}).get("value")

    def wait_for(self, what, test, timeout):
        end = time.time() + timeout
        while time.time() < end:
            if test():
                return
            self.pump(0.2)
        tail = "\n  ".join(self.console[-25:])
        raise AssertionError(f"timed out waiting for {what}; the console's last lines:\n  {tail}")

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, rect):
        x, y = centre(rect)
        self.touch("touchStart", x, y)
        self.pump(0.15)
        self.touch("touchEnd", x, y)
        self.pump(0.3)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path


def centre(rect):
    """A layout rect (drawable pixels) as a CSS point."""
    x, y, w, h = rect
    return (x + w / 2) / SCALE, (y + h / 2) / SCALE


class Game:
    """What the game itself reports in the console: its trace events (scene,
    save, restore) and, every few frames, where it drew each button."""

    def __init__(self, page):
        self.page = page

    def events(self, kind, since=0):
        out = []
        for line in self.page.console[since:]:
            if line.startswith("{") and f'"event":"{kind}"' in line:
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass
        return out

    def scene_is(self, name, since=0):
        scenes = self.events("scene", since)
        return bool(scenes) and scenes[-1].get("name") == name

    def rect(self, path, since=0):
        """The latest place `path` was drawn after console line `since`."""
        for line in reversed(self.page.console[since:]):
            if line.startswith('{"event":"layout"') and f'"path":"{path}"' in line:
                return json.loads(line)["rect"]
        return None

    def wait_rect(self, path, timeout=60):
        since = len(self.page.console)
        self.page.wait_for(f"the button {path}", lambda: self.rect(path, since) is not None, timeout)
        return self.rect(path, since)

    def press(self, path, timeout=60):
        self.page.tap(self.wait_rect(path, timeout))


def blank(png_path):
    """True when the picture is one colour (nothing drawn), read without
    any imaging library: the PNG's pixel rows, inflated."""
    import struct
    import zlib
    with open(png_path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(colour, 4)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * channels + 1
    seen = set()
    # Unfiltered bytes differ with the filter; sample whole rows' raw bytes.
    for row in range(0, height, max(1, height // 40)):
        line = raw[row * stride + 1:(row + 1) * stride]
        seen.update(line[::channels * 7])
        if len(seen) > 8:
            return False
    return True


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def start_chromium(binary, profile):
    port = free_port()
    args = [binary, "--headless=new", f"--remote-debugging-port={port}", f"--user-data-dir={profile}",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--autoplay-policy=user-gesture-required", "--window-size=844,390", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    end = time.time() + 30
    while time.time() < end:
        if proc.poll() is not None:
            skip("Chromium cannot start: " + proc.stderr.read()[-400:].strip())
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json", timeout=2) as r:
                targets = json.load(r)
            pages = [t for t in targets if t.get("type") == "page"]
            if pages:
                return proc, pages[0]["webSocketDebuggerUrl"]
        except OSError:
            pass
        time.sleep(0.2)
    proc.kill()
    skip("Chromium started but its DevTools never answered")


def start_server(web_dir):
    port = free_port()
    serve = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "web", "serve.py")
    proc = subprocess.Popen([sys.executable, serve, web_dir, str(port)], stdout=subprocess.PIPE, text=True)
    proc.stdout.readline()
    return proc, f"http://127.0.0.1:{port}/quorvale.html"


def frame_time(page, seconds=5):
    """Milliseconds between the page's paints over `seconds`, median and 95th."""
    script = f"""new Promise(done => {{
      const t = []; const end = performance.now() + {seconds * 1000};
      function f(now) {{ t.push(now); if (now < end) requestAnimationFrame(f); else done(t); }}
      requestAnimationFrame(f); }})"""
    t = page.evaluate(script)
    d = sorted(b - a for a, b in zip(t, t[1:]))
    return d[len(d) // 2], d[int(len(d) * 0.95)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("web_dir")
    ap.add_argument("--shots", default=None)
    ap.add_argument("--lang", default="zh")
    ap.add_argument("--measure", action="store_true")
    a = ap.parse_args()
    if not os.path.exists(os.path.join(a.web_dir, "quorvale.html")):
        skip(f"no web build in {a.web_dir} (scripts/web builds it)")
    chromium = find_chromium()
    if not chromium:
        skip("no Chromium installed (apt-get install chromium)")

    work = tempfile.mkdtemp(prefix="qv-page-")
    shots = a.shots or work
    os.makedirs(shots, exist_ok=True)
    server, url = start_server(a.web_dir)
    browser, ws_url = start_chromium(chromium, os.path.join(work, "profile"))
    # The trace and a layout every 20 frames, into the console.
    url += "?arg=--trace&arg=-&arg=--layout&arg=-&arg=--watch-every&arg=20"
    failed = 0
    try:
        page = Page(ws_url)
        game = Game(page)
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=CSS_W, height=CSS_H, deviceScaleFactor=SCALE,
                  mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        # The first visit sets the language as a player's settings page
        # would; the visit after the reload does not, so what it shows is
        # what the browser kept.
        first = url + ("" if a.lang == "zh" else f"&arg=--pref&arg=语言={a.lang}")
        started = time.time()
        page.call("Page.navigate", url=first)
        # A new player meets the brightness panel over the title first.
        ok = game.wait_rect("亮度校准/面板/确定", 120)
        load_seconds = time.time() - started
        page.pump(1.0)
        assert not blank(page.screenshot(os.path.join(shots, f"title-{a.lang}.png"))), "the title is blank"
        page.tap(ok)
        game.press("界面/主菜单/无存档/新游戏")
        game.press("界面/教学面板/直接开始")
        game.press("字幕/跳过", 120)
        since = len(page.console)
        page.wait_for("the first level", lambda: game.scene_is("主线1"), 120)
        stick = game.wait_rect("画布/摇杆")
        page.pump(1.0)

        # North along the first room with the joystick, over its save point.
        x0, y0 = (stick[0] + stick[2] * 0.3) / SCALE, (stick[1] + stick[3] * 0.6) / SCALE
        page.touch("touchStart", x0, y0)
        for step in range(1, 9):
            page.touch("touchMove", x0, y0 - 7 * step)
            page.pump(0.03)
        page.wait_for("a save on the way", lambda: game.events("save", since), 30)
        page.touch("touchEnd", x0, y0 - 56)
        page.pump(1.5)
        saves = game.events("save", since)
        assert all("failed" not in json.dumps(e) for e in saves), f"a save failed: {saves}"
        assert not blank(page.screenshot(os.path.join(shots, f"level-{a.lang}.png"))), "the level is blank"
        if a.measure:
            median, p95 = frame_time(page)
            print(f"page_test: frame time in the level {median:.1f} ms median, {p95:.1f} ms 95th")

        # The save outlives the page: after a reload the title goes on from it.
        since = len(page.console)
        page.call("Page.navigate", url=url)
        cont = None
        end = time.time() + 120
        while time.time() < end and cont is None:
            page.pump(0.3)
            for line in page.console[since:]:
                if line.startswith('{"event":"layout"') and '"path":"界面/主菜单/' in line and "继续" in line:
                    drawn = json.loads(line)
                    if drawn.get("kind") == "button":
                        cont = drawn
        assert cont, "the title after the reload offers no way to go on from the save"
        # The settings came back too: the brightness panel, done once, stays
        # away, and the words are in the language chosen.
        assert game.rect("亮度校准/面板/确定", since) is None, "the brightness panel came back"
        words = " ".join(cont.get("lines", []))
        english = all(ord(c) < 128 for c in words.replace("主线1", ""))
        assert english == (a.lang == "en"), f"the continue button reads {words!r} in a {a.lang} game"
        page.pump(0.5)
        page.screenshot(os.path.join(shots, f"title-saved-{a.lang}.png"))
        since = len(page.console)
        page.tap(cont["rect"])
        page.wait_for("the saved level", lambda: game.scene_is("主线1", since), 120)
        page.pump(2.0)
        restored = game.events("restore", since)
        assert restored, "the level came back without its save"
        assert not blank(page.screenshot(os.path.join(shots, f"continued-{a.lang}.png"))), "the game is blank"

        # Turned upright, the game lays itself out for the new screen.
        since = len(page.console)
        page.call("Emulation.setDeviceMetricsOverride", width=CSS_H, height=CSS_W, deviceScaleFactor=SCALE,
                  mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
        page.wait_for("the upright layout", lambda: (game.rect("画布/摇杆", since) or [0, 0, 0, 0])[1] >
                      CSS_H * SCALE, 30)
        page.pump(0.5)
        assert not blank(page.screenshot(os.path.join(shots, f"upright-{a.lang}.png"))), "upright is blank"
        print(f"page_test: load to the title {load_seconds:.1f} s")
        print(f"page_test: passed ({a.lang}); screenshots in {shots}")
    except AssertionError as e:
        print(f"page_test: FAILED: {e}")
        failed = 1
    finally:
        browser.kill()
        server.kill()
        browser.wait()
        server.wait()
        if not a.shots:
            shutil.rmtree(work, ignore_errors=True)
    return failed


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Whole-process speed and memory: what a user waits for, from exec to exit.

Spawns orvex-cli (and the window, under its own Xvfb) again and again and
prints the median of each figure beside its target, with the peak memory of
the largest renders. The figures depend on the machine and its load, so this
is a benchmark to run by hand, never a test. Run from the project root after
a Release build:

    bench/whole_process.py [--runs N] [--cli PATH] [--app PATH] [--no-window]

The rich seal is the golden case tests/golden/cases/rich (the scene the Cairo
yardstick ../shared/peer-cairo/compare.sh draws).
"""
import argparse
import datetime
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RICH_CASE = os.path.join(ROOT, "tests", "golden", "cases", "rich", "design.txt")


def edits_of(case_file):
    with open(case_file, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def run(cmd, cwd, env=None):
    """Wall time in seconds and peak resident memory in KiB of one process."""
    start = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(p.pid, 0)
    elapsed = time.perf_counter() - start
    err = p.stderr.read().decode(errors="replace")
    p.stderr.close()
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit("%s failed (%d): %s" % (" ".join(cmd), p.returncode, err))
    return elapsed, usage.ru_maxrss


class Figures:
    def __init__(self):
        self.rows = []

    def add(self, name, value, unit, target=None, ok=None):
        self.rows.append((name, value, unit, target, ok))

    def show(self):
        width = max(len(r[0]) for r in self.rows)
        failed = 0
        for name, value, unit, target, ok in self.rows:
            verdict = "" if ok is None else ("ok" if ok else "MISSED")
            failed += ok is False
            digits = 2 if unit == "x" else 1  # a ratio's second decimal decides its target
            print("%-*s %9.*f %-4s %-14s %s" % (width, name, digits, value, unit, target or "", verdict))
        return failed


def measure_cli(cli, runs, work, figures, floor=None):
    start = os.path.join(work, "start.rvx")
    rich = os.path.join(work, "rich.rvx")
    run([cli, "new", start], work)
    run([cli, "set", start, rich] + edits_of(RICH_CASE), work)

    quick = {
        "orvex-cli new": ([cli, "new", os.path.join(work, "n.rvx")], 10),
        "orvex-cli dump": ([cli, "dump", start], 10),
        "orvex-cli set": ([cli, "set", start, os.path.join(work, "s.rvx"), "ringMmPerPt=0.18"], 10),
        "orvex-cli render --size 250": ([cli, "render", "--size", "250", os.path.join(work, "s.bmp")], 20),
    }
    times = {name: [] for name in quick}
    for cmd, _ in quick.values():
        run(cmd, work)  # warm the page cache
    for _ in range(runs):
        for name, (cmd, _) in quick.items():
            times[name].append(run(cmd, work)[0])
    for name, (_, target) in quick.items():
        ms = 1000 * statistics.median(times[name])
        figures.add(name, ms, "ms", "<= %d ms" % target, ms <= target)

    # The three picture formats in turn, so the ratios hold on a busy machine.
    big = {ext: [cli, "render", "--design", rich, "--size", "2800", os.path.join(work, "o." + ext)]
           for ext in ("bmp", "png", "jpg")}
    t = {ext: [] for ext in big}
    peak = {ext: 0 for ext in big}
    for cmd in big.values():
        run(cmd, work)
    for _ in range(runs):
        for ext, cmd in big.items():
            elapsed, rss = run(cmd, work)
            t[ext].append(elapsed)
            peak[ext] = max(peak[ext], rss)
    bmp = statistics.median(t["bmp"])
    figures.add("rich seal 2800 px .bmp", 1000 * bmp, "ms")
    if floor and os.path.exists(floor):
        # The same save of a white bitmap with no drawing: what no drawing
        # engine can go below on this machine.
        saves = [run([floor, os.path.join(work, "floor.bmp")], work)[0] for _ in range(runs)]
        figures.add("  white 2800 px .bmp saved, no drawing", 1000 * statistics.median(saves), "ms")
    for ext, limit in (("png", 1.0), ("jpg", 1.0)):
        ratio = statistics.median(a / b for a, b in zip(t[ext], t["bmp"]))
        figures.add("rich seal 2800 px .%s" % ext, 1000 * statistics.median(t[ext]), "ms")
        figures.add("  .%s / .bmp (median of pairs)" % ext, ratio, "x", "<= %.1f x" % limit, ratio <= limit)
    for ext in peak:
        mib = peak[ext] / 1024
        figures.add("peak memory, 2800 px .%s" % ext, mib, "MiB", "<= 24 MiB", mib <= 24)

    # The Cairo yardstick of ../shared/peer-cairo draws the same seal and saves
    # it as durably; run in turn with orvex-cli, the median of the pairs' ratios.
    peer_build = os.path.join(ROOT, "..", "shared", "peer-cairo", "build.sh")
    if os.path.exists(peer_build):
        peer = subprocess.run([peer_build], capture_output=True, text=True, check=True).stdout.strip()
        ours, theirs = big["bmp"], [peer, "2800", os.path.join(work, "peer.bmp")]
        run(ours, work)
        run(theirs, work)
        pairs = []
        for _ in range(runs):
            a = run(ours, work)[0]
            pairs.append(a / run(theirs, work)[0])
        ratio = statistics.median(pairs)
        figures.add("  .bmp / Cairo yardstick (median of pairs)", ratio, "x", "<= 0.5 x", ratio <= 0.5)
    else:
        print("no ../shared/peer-cairo: the ratio to the Cairo yardstick left out", file=sys.stderr)


# Qt reports, with its own clock, when the X server mapped the main window and
# when the window's first frame was painted and handed to the server.
QT_PATTERN = "%{time yyyy-MM-ddTHH:mm:ss.zzz} %{category} %{message}"
QT_RULES = "qt.qpa.events.debug=true;qt.widgets.painting=true"
STAMP = re.compile(r"^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}) (\S+) (.*)$")


def qt_time(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%f").timestamp()


def window_start(app, work, display, timeout=20):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_MESSAGE_PATTERN=QT_PATTERN,
               QT_LOGGING_RULES=QT_RULES, TMPDIR=work)
    found = {}
    done = threading.Event()

    def read(stream):
        for line in stream:
            m = STAMP.match(line)
            if not m:
                continue
            stamp, category, message = m.groups()
            if category == "qt.qpa.events" and "XCB_MAP_NOTIFY" in message:
                found.setdefault("mapped", qt_time(stamp))
            if category == "qt.widgets.painting" and "Painting and flushing dirty top level" in message:
                found.setdefault("painted", qt_time(stamp))
            if len(found) == 2:
                done.set()
        done.set()

    begun = time.time()
    p = subprocess.Popen([app], cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    reader = threading.Thread(target=read, args=(p.stderr,))
    reader.start()
    done.wait(timeout)
    p.send_signal(signal.SIGTERM)
    p.wait()
    reader.join()
    p.stderr.close()
    if len(found) != 2:
        sys.exit("the window did not report its first frame within %d s" % timeout)
    return found["mapped"] - begun, found["painted"] - begun


def start_xvfb():
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        return None, None
    r, w = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(w), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                              pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    return server, ":" + number


def measure_window(app, runs, work, display, figures):
    window_start(app, work, display)  # warm the page cache
    mapped, painted = [], []
    for _ in range(runs):
        m, p = window_start(app, work, display)
        mapped.append(m)
        painted.append(p)
    m, p = statistics.median(mapped), statistics.median(painted)
    figures.add("window mapped after start", 1000 * m, "ms", "<= 300 ms", m <= 0.3)
    figures.add("window's first frame painted", 1000 * p, "ms", "<= 400 ms", p <= 0.4)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "bin", "orvex-cli"))
    parser.add_argument("--app", default=os.path.join(ROOT, "build", "bin", "orvex"))
    parser.add_argument("--floor", default=os.path.join(ROOT, "build", "bench", "bench_save_floor"),
                        help="the save-only program timed beside the 2800 px render")
    parser.add_argument("--no-window", action="store_true", help="leave out the window's start-up")
    args = parser.parse_args()

    figures = Figures()
    work = tempfile.mkdtemp(prefix="orvex-bench-")
    server = None
    try:
        measure_cli(os.path.abspath(args.cli), args.runs, work, figures, os.path.abspath(args.floor))
        if not args.no_window:
            server, display = start_xvfb()
            if server is None:
                print("no Xvfb: window start-up left out", file=sys.stderr)
            else:
                measure_window(os.path.abspath(args.app), args.runs, work, display, figures)
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("medians of %d runs, whole processes" % args.runs)
    return 1 if figures.show() else 0


if __name__ == "__main__":
    sys.exit(main())

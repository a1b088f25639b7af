#!/usr/bin/python3
"""tarvolex as a person runs it, timed from outside the process, on dictionaries of 1,000 to
120,000 synthetic entries, headless and with the SDL presenter on an Xvfb display:

  start      from the process's start to its first idle moment (the table painted)
  search     from Enter in the panel's phrase field to the repainted table, for "apple"
             (one entry in a hundred) and for "e" (most entries)
  page       one click on the table's scroll bar below its thumb (a page down, repainted)

Each is timed by the harness: the program's automation script touches a file after the step
before it has been handled and painted, and the harness notes when each file appears. It also
runs the in-process benchmarks bench_perf_table (the orderings, which nothing a person does can
start, and search with gathering) and bench_perf_presenter (a frame, headless and on Xvfb).

The plots need matplotlib (python3-matplotlib). Run by hand, never in the test run:

    bench/perf_programs.py --bin build/bin            # results and plots into bench/
    bench/perf_programs.py --plot bench/perf_results.json   # the plots again from results
"""

import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import perf_plot  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = [1000, 4000, 16000, 32767, 64000, 120000]
START_SIZES = [10, 120000, 1000000]
PAGES = 20
SCROLL_BAR_POINT = (617, 300)   # the table's vertical scroll bar, below its thumb


# ---- data -----------------------------------------------------------------------------------

def synthetic_lines(count, seed=20240601):
    """English of one to three of 2,000 made-up words (one entry in a hundred holds "apple"),
    Chinese of two to five characters from Big5's frequent characters (A440-C67E)."""
    rnd = random.Random(seed)
    words = ["".join(chr(97 + rnd.randrange(26)) for _ in range(3 + rnd.randrange(6)))
             for _ in range(2000)]
    lines = []
    for _ in range(count):
        english = " ".join(rnd.choice(words) for _ in range(1 + rnd.randrange(3)))
        if rnd.randrange(100) == 0:
            english += " apple"
        chinese = ""
        while len(chinese) < 2 + rnd.randrange(4):
            lead = 0xA4 + rnd.randrange(0xC6 - 0xA4 + 1)
            trail = rnd.randrange(157)
            trail = 0x40 + trail if trail < 63 else 0xA1 + trail - 63
            if lead == 0xC6 and trail > 0x7E:
                continue
            try:
                chinese += bytes([lead, trail]).decode("cp950")
            except UnicodeDecodeError:
                pass
        lines.append(english + "#" + chinese)
    return lines


class Dictionary:
    """A platform root with tarvolex and a general file of `count` entries in C:\\DICT."""

    def __init__(self, bin_dir, count):
        self.root = tempfile.mkdtemp(prefix="w16perf-")
        self.folder = os.path.join(self.root, "c", "DICT")
        self.work = os.path.join(self.root, "work")
        os.makedirs(self.folder)
        os.makedirs(self.work)
        os.makedirs(os.path.join(self.root, "c", "WINDOWS"))
        self.exe = os.path.join(self.folder, "tarvolex")
        shutil.copy2(os.path.join(bin_dir, "tarvolex"), self.exe)
        plain = os.path.join(self.work, "general.txt")
        with open(plain, "w", encoding="utf-8") as f:
            f.write("\n".join(synthetic_lines(count)) + "\n")
        try:
            subprocess.run([os.path.join(bin_dir, "tvl"), "pack", plain,
                            os.path.join(self.folder, "tarvolex.tvl")], check=True)
        except Exception:
            self.remove()
            raise
        # The panel small, at the bottom right, clear of the table's rows and scroll bar.
        with open(os.path.join(self.root, "c", "WINDOWS", "WIN.INI"), "w", newline="") as f:
            f.write("[tvlook]\r\ntvx=330\r\ntvy=360\r\ntvxl=300\r\ntvyl=110\r\n")

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


# ---- running and timing ---------------------------------------------------------------------

def program_environment(root, display):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("W16_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["W16_ROOT"] = root
    env["W16_GLOBAL_LIMIT_MB"] = "64"   # a million entries take a 32 MB entry block
    if display:
        env.update(W16_PRESENTER="sdl", DISPLAY=display, SDL_VIDEODRIVER="x11")
    else:
        env["W16_PRESENTER"] = "headless"
    return env


def timed_run(dic, display, steps, marks, timeout=300):
    """Runs tarvolex with the script `steps`, in which "touch NAME" marks a moment; the seconds
    from the start of the process to each mark in `marks`."""
    for name in marks:
        path = os.path.join(dic.work, name)
        if os.path.exists(path):
            os.remove(path)
    script = os.path.join(dic.work, "perf.script")
    with open(script, "w") as f:
        f.write("\n".join(steps) + "\n")
    env = program_environment(dic.root, display)
    env["W16_SCRIPT"] = script
    seen = {}
    pending = list(marks)
    start = time.perf_counter()
    proc = subprocess.Popen([dic.exe], cwd=dic.work, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while pending and time.perf_counter() - start < timeout:
        now = time.perf_counter()
        for name in list(pending):
            if os.path.exists(os.path.join(dic.work, name)):
                seen[name] = now - start
                pending.remove(name)
        if proc.poll() is not None and pending:
            break
        time.sleep(0.0002)
    try:
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    if pending:
        raise RuntimeError("marks never made: %s" % pending)
    return seen


def measure(dic, display):
    steps = ["touch painted",
             "click-id 6", "type apple", "touch s1", "key Return", "touch s2",
             "key End shift+Home BackSpace", "type e", "touch s3", "key Return", "touch s4",
             "touch p0"]
    steps += ["click %d %d" % SCROLL_BAR_POINT] * PAGES
    steps += ["touch p1", "exit 0"]
    t = timed_run(dic, display, steps, ["painted", "s1", "s2", "s3", "s4", "p0", "p1"])
    return {"start": t["painted"], "search apple": t["s2"] - t["s1"],
            "search e": t["s4"] - t["s3"], "page": (t["p1"] - t["p0"]) / PAGES}


class Xvfb:
    def __init__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def run_benchmark(exe, env=None, extra=()):
    if not os.path.exists(exe):
        print("missing", exe, "- build it first", file=sys.stderr)
        return []
    out = subprocess.run([exe, "--benchmark_format=json", *extra], check=True, env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return json.loads(out)["benchmarks"]


# ---- the report -----------------------------------------------------------------------------

def plots(results, out_dir):
    thousands = lambda n: n / 1000.0  # noqa: E731
    progs = results["programs"]

    def series(metric, presenters=("headless", "sdl"), scale=1000.0):
        return [(p, [(thousands(int(n)), progs[p][n][metric]["median"] * scale)
                     for n in progs.get(p, {})]) for p in presenters if p in progs]

    perf_plot.line_chart(os.path.join(out_dir, "perf_start.png"),
                         "tarvolex: start to the painted table", "entries (thousands)", "ms",
                         series("start"))
    perf_plot.line_chart(os.path.join(out_dir, "perf_search.png"),
                         "Search: Enter to the repainted table", "entries (thousands)", "ms",
                         [("%s %s" % (p, q), pts) for q in ("apple", "e")
                          for p, pts in series("search " + q)])
    perf_plot.line_chart(os.path.join(out_dir, "perf_page.png"),
                         "A page down on the scroll bar, repainted", "entries (thousands)", "ms",
                         series("page"))
    names = {"0": "305 subject", "1": "306 English", "2": "307 Chinese", "4": "308 length"}
    order = {}
    for b in results["table"]:
        parts = dict(p.split(":") for p in b["name"].split("/")[1:] if ":" in p)
        if b["name"].startswith("OrderByColumn") and "column" in parts:
            order.setdefault(names[parts["column"]], []).append(
                (thousands(int(parts["entries"])), b["real_time"]))
    perf_plot.line_chart(os.path.join(out_dir, "perf_ordering.png"),
                         "Ordering the table (in process)", "entries (thousands)", "ms",
                         sorted(order.items()))


def summary(results):
    lines = []
    progs = results["programs"]
    for p in progs:
        lines.append("%s:" % p)
        lines.append("  %8s %10s %14s %10s %10s" % ("entries", "start", "search apple",
                                                     "search e", "page"))
        for n, m in progs[p].items():
            lines.append("  %8s %8.1f ms %11.1f ms %7.1f ms %7.1f ms" % (
                n, m["start"]["median"] * 1000, m["search apple"]["median"] * 1000,
                m["search e"]["median"] * 1000, m["page"]["median"] * 1000))
    for b in results["table"] + results["presenter"]:
        lines.append("%-60s %10.3f %s" % (b["name"], b["real_time"], b["time_unit"]))
    return "\n".join(lines)


def start_report(bin_dir, repeat):
    """Start and search at 10, 120,000 and 1,000,000 entries, headless, the sizes in turn in each
    round so that the machine's drift touches all alike; each start against the 10-entry one."""
    dics = []
    try:
        for n in START_SIZES:
            dics.append(Dictionary(bin_dir, n))
        runs = {n: [] for n in START_SIZES}
        for _ in range(repeat):
            for n, dic in zip(START_SIZES, dics):
                runs[n].append(measure(dic, None))
    finally:
        for dic in dics:
            dic.remove()
    report = {str(n): {metric: statistics.median(r[metric] for r in runs[n]) for metric in runs[n][0]}
              for n in START_SIZES}
    base = report[str(START_SIZES[0])]["start"]
    print("%9s %10s %8s %14s %10s" % ("entries", "start", "÷ 10", "search apple", "search e"))
    for n in START_SIZES:
        m = report[str(n)]
        print("%9d %7.1f ms %7.2fx %11.1f ms %7.1f ms" % (
            n, m["start"] * 1000, m["start"] / base, m["search apple"] * 1000,
            m["search e"] * 1000))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", default=os.path.join(HERE, "..", "build", "bin"))
    parser.add_argument("--sizes", default=",".join(map(str, SIZES)))
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--out", default=HERE)
    parser.add_argument("--no-display", action="store_true", help="headless runs only")
    parser.add_argument("--plot", metavar="RESULTS", help="only draw the plots of a results file")
    parser.add_argument("--start", action="store_true",
                        help="only start and search at 10, 120,000 and 1,000,000 entries")
    args = parser.parse_args()
    if args.plot:
        with open(args.plot) as f:
            plots(json.load(f), args.out)
        return
    bin_dir = os.path.abspath(args.bin)
    if args.start:
        start_report(bin_dir, args.repeat)
        return
    sizes = [int(s) for s in args.sizes.split(",")]

    xvfb = None if args.no_display or not shutil.which("Xvfb") else Xvfb()
    presenters = [("headless", None)] + ([("sdl", xvfb.display)] if xvfb else [])
    results = {"programs": {}, "table": [], "presenter": []}
    try:
        for n in sizes:
            dic = Dictionary(bin_dir, n)
            try:
                for name, display in presenters:
                    runs = [measure(dic, display) for _ in range(args.repeat)]
                    results["programs"].setdefault(name, {})[str(n)] = {
                        metric: {"median": statistics.median(r[metric] for r in runs),
                                 "min": min(r[metric] for r in runs)}
                        for metric in runs[0]}
                    print(n, name, {k: round(v["median"] * 1000, 1)
                                    for k, v in results["programs"][name][str(n)].items()},
                          flush=True)
            finally:
                dic.remove()
        results["table"] = run_benchmark(os.path.join(bin_dir, "bench_perf_table"))
        presenter = os.path.join(bin_dir, "bench_perf_presenter")
        for name, display in presenters:
            root = tempfile.mkdtemp(prefix="w16perf-")
            try:
                for b in run_benchmark(presenter, program_environment(root, display)):
                    b["name"] = "%s/%s" % (name, b["name"])
                    results["presenter"].append(b)
            finally:
                shutil.rmtree(root, ignore_errors=True)
    finally:
        if xvfb:
            xvfb.stop()

    with open(os.path.join(args.out, "perf_results.json"), "w") as f:
        json.dump(results, f, indent=1)
    plots(results, args.out)
    print(summary(results))


if __name__ == "__main__":
    main()

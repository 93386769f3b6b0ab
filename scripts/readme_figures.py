#!/usr/bin/env python3
"""Measures the figures the README gives and writes them into it, so that they come from a run
and not from memory.

    scripts/readme_figures.py [--jobs N] [--bench-only]

Without --bench-only it clones the repository's HEAD into a temporary folder and times there,
as a newcomer would see them, `scripts/run.sh --version` (set-up and the program's build) and
then `scripts/test.sh` (every build and test); both at low priority. Then it runs the README's
benchmarks (in that clone's build, or with --bench-only in build/ of this tree, which must have
them built) and rewrites the README's marked places:

    <!-- figure:NAME -->...<!-- /figure -->

--jobs N limits the builds to N jobs (CMAKE_BUILD_PARALLEL_LEVEL), for a machine shared with
other work. It takes as long as the test command and then the benchmarks, about a minute.
"""

import argparse
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
README = os.path.join(ROOT, "README.md")

# (program in build/bench, benchmark, what the README calls it)
BENCHMARKS = [
    ("demo_window", "BM_DemoFullRepaint", "the whole window repainted"),
    ("demo_window", "BM_DemoNextMonth", 'a release on ">" through to the edit box and the repaint'),
    ("demo_window", "BM_DemoClockTick", "a tick of the clock, to the screen"),
    ("demo_window", "BM_DemoStartToFirstFrame", "start to the first frame"),
    ("calendar_navigation", "BM_CalendarNextMonth", 'one calendar: a release on ">"'),
    ("calendar_cells", "BM_CalendarCellsFrame/min_time:1.000", "the calendars' 300 day cells drawn"),
    ("clock_tick", "BM_ClockTick", "the clock's tick alone"),
    ("edit_typing", "BM_TypeOneCharacter/32766", "a character typed into a full edit box"),
    ("toolkit_paint", "BM_FullRepaint", "the toolkit: a form of sixty children repainted"),
]
REPETITIONS = 5


def run_timed(command, cwd, env, log):
    """Runs command at low priority; (wall seconds, CPU seconds of it and its children)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    with open(log, "w") as out:
        result = subprocess.run(["nice", "-n", "10"] + command, cwd=cwd, env=env, stdout=out, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0:
        sys.exit(f"readme_figures: {' '.join(command)} failed (status {result.returncode}); see {log}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def duration(seconds):
    seconds = round(seconds)
    if seconds < 60:
        return f"{seconds} s"
    return f"{seconds // 60} min {seconds % 60} s" if seconds % 60 else f"{seconds // 60} min"


def machine(jobs):
    cores = os.cpu_count()
    load = os.getloadavg()[0]
    text = f"a {cores}-core machine"
    if load > 1.5:
        text += f" busy with other work (load about {round(load)})"
    if jobs:
        text += f", {jobs} build jobs"
    return text


def benchmark_medians(bench_dir):
    """{(program, benchmark): (median real time, unit)}."""
    medians = {}
    for program in sorted({p for p, _, _ in BENCHMARKS}):
        names = [re.escape(b) for p, b, _ in BENCHMARKS if p == program]
        command = [os.path.join(bench_dir, program), f"--benchmark_filter=^({'|'.join(names)})$",
                   f"--benchmark_repetitions={REPETITIONS}", "--benchmark_report_aggregates_only=true",
                   "--benchmark_format=json"]
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"readme_figures: {program} failed: {result.stderr[-2000:]}")
        for b in json.loads(result.stdout)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[(program, b["run_name"])] = (b["real_time"], b["time_unit"])
    return medians


def shown_time(value, unit):
    in_us = value * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[unit]
    if in_us >= 1000:
        return f"{in_us / 1000:.3g} ms"
    return f"{in_us:.3g} µs"


def bench_table(medians, where):
    lines = [f"Medians of {REPETITIONS} runs each, on {where}, {time.strftime('%Y-%m-%d')}:", "",
             "| program | benchmark | what | median |", "|---|---|---|---|"]
    for program, bench, what in BENCHMARKS:
        value, unit = medians[(program, bench)]
        lines.append(f"| `{program}` | `{bench.split('/min_time')[0]}` | {what} | {shown_time(value, unit)} |")
    return "\n" + "\n".join(lines) + "\n"


def rewrite(figures):
    with open(README, encoding="utf-8") as f:
        text = f.read()
    for name, value in figures.items():
        pattern = re.compile(r"(<!-- figure:" + re.escape(name) + r" -->)(.*?)(<!-- /figure -->)", re.S)
        if not pattern.search(text):
            sys.exit(f"readme_figures: the README has no place marked figure:{name}")
        text = pattern.sub(lambda m: m.group(1) + value + m.group(3), text)
    with open(README, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jobs", type=int, help="build jobs (CMAKE_BUILD_PARALLEL_LEVEL)")
    parser.add_argument("--bench-only", action="store_true", help="only the benchmarks, from build/")
    args = parser.parse_args()
    env = dict(os.environ)
    if args.jobs:
        env["CMAKE_BUILD_PARALLEL_LEVEL"] = str(args.jobs)

    figures = {}
    work = None
    bench_dir = os.path.join(ROOT, "build", "bench")
    try:
        if not args.bench_only:
            work = tempfile.mkdtemp(prefix="readme_figures_")
            clone = os.path.join(work, "clone")
            subprocess.run(["git", "clone", "--quiet", "--no-local", ROOT, clone], check=True)
            where = machine(args.jobs)
            wall, cpu = run_timed(["scripts/run.sh", "--version"], clone, env, os.path.join(work, "run.log"))
            figures["run"] = f"{duration(wall)} and {duration(cpu)} of CPU time on {where}"
            where = machine(args.jobs)
            wall, cpu = run_timed(["scripts/test.sh"], clone, env, os.path.join(work, "test.log"))
            figures["test"] = f"{duration(wall)} and {duration(cpu)} of CPU time on {where}"
            bench_dir = os.path.join(clone, "build", "bench")
        figures["bench"] = bench_table(benchmark_medians(bench_dir), machine(None))
        rewrite(figures)
    finally:
        if work:
            shutil.rmtree(work, ignore_errors=True)
    for name, value in figures.items():
        print(f"{name}: {value.strip()}")


if __name__ == "__main__":
    main()

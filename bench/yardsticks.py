#!/usr/bin/env python3
"""The catalogue export against its yardsticks, side by side, in one table.

For each catalogue size and profile it runs one export in the development
host (bench/export_yardstick, release build) and, on the same store files,
copies the document it wrote (cp) and runs the Python exporter
(bench/python_exporter.py). It prints the export's wall time (store loading
included), the document's time, the store's loading, peak memory and the
ratios. The action's fixed part, measured on a catalogue of ten products, is
printed beside each time per element, and the time per element without it.
The document's time is that of a process's second export; the first, which
also pays for what a process takes in once, is printed beside it. Each
measurement is the best of its runs over --repeat rounds, in which all the
measurements take turns; a round runs a measurement once, and again while
the round has taken less than its share of --min-seconds.
See docs/benchmarks.md.

    python3 bench/yardsticks.py [--build build/release] [--sizes 10000,100000,1000000]
"""
import argparse
import json
import math
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROFILES = [(0, "standard", "standard"), (5, "profile 5", "photos"), (198, "collected", "collected")]


def wall(command, **kwargs):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
    return time.perf_counter() - start


def refused_port():
    """A loopback port nobody listens on: the export's upload fails at once."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def set_ini(root, profile, port):
    path = os.path.join(root, "EWIKLO.INI")
    with open(path, encoding="latin-1") as ini:
        text = ini.read()
    for key, value in (("Profil", profile), ("HostFTP", "127.0.0.1"), ("PortFTP", port)):
        text = re.sub(r"(?m)^%s=.*$" % key, "%s=%s" % (key, value), text)
    with open(path, "w", encoding="latin-1") as ini:
        ini.write(text)


def make_catalogue(devhost, root, size):
    if not os.path.exists(os.path.join(root, "store", "products.txt")):
        shutil.rmtree(root, ignore_errors=True)
        warehouses = max(2, math.ceil(size / 62500))
        subprocess.run([devhost, "create-catalogue", root, "--products", str(size), "--warehouses",
                        str(warehouses)], check=True, stdout=subprocess.DEVNULL)


def merge(best, measured):
    """`measured` taken into `best`: each time the best of its own (a run's
    load and its document vary apart), each peak the largest."""
    if best is None:
        return measured
    for key in ("load_seconds", "first_export_seconds", "export_seconds"):
        best[key] = min(best[key], measured[key])
    for key in ("store_peak_kb", "plugin_peak_bytes"):
        best[key] = max(best[key], measured[key])
    return best


def rotated(cells, turn):
    """`cells` in the order of a round: each size's profiles in turn first,
    since the first large process after smaller ones pays for memory the
    machine has to hand out afresh (on a virtual machine, 0.3 to 0.4 s for a
    store of a million products)."""
    order = []
    for size in sorted(set(cell[0] for cell in cells)):
        group = [cell for cell in cells if cell[0] == size]
        shift = turn % len(group)
        order += group[shift:] + group[:shift]
    return order


def export_round(yardstick, root, profile, seconds, result_file, best):
    """One round of a measurement: one run, and more while the round has
    taken less than `seconds` (the shortest runs are the most disturbed by a
    busy machine, and the cheapest to repeat)."""
    set_ini(root, profile, refused_port())
    spent = 0.0
    while best is None or spent < seconds:
        spent += wall([yardstick, root, str(profile), result_file], cwd=root)
        with open(result_file) as result:
            best = merge(best, json.load(result))
        if spent >= seconds:
            break
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the release build directory")
    parser.add_argument("--sizes", default="10000,100000,1000000")
    parser.add_argument("--work", default=None, help="where the catalogues are made (kept between runs)")
    parser.add_argument("--repeat", type=int, default=3, help="rounds of every measurement; the best run counts")
    parser.add_argument("--min-seconds", type=float, default=3.0,
                        help="further runs of a measurement, over its rounds, while its runs have taken less")
    parser.add_argument("--perf", action="store_true",
                        help="afterwards, profile the export of the largest size (standard profile) with perf and "
                             "print the top of the profile (Debian's linux-perf)")
    args = parser.parse_args()
    binaries = os.path.join(os.path.abspath(args.build), "bin")
    devhost = os.path.join(binaries, "devhost")
    yardstick = os.path.join(binaries, "export_yardstick")
    for program in (devhost, yardstick):
        if not os.path.exists(program):
            sys.exit("%s is missing: cmake --preset release && cmake --build --preset release" % program)
    work = args.work or os.path.join(tempfile.gettempdir(), "shoplink-yardsticks")
    os.makedirs(work, exist_ok=True)

    header = ("products", "profile", "elements", "doc MB", "load s", "doc s", "1st doc s", "export s", "copy s", "python s",
              "doc/copy", "python/export", "us/elem", "fixed ms", "net us/elem", "us/prod", "plugin MB", "plugin/doc",
              "store KB/prod")
    result_file = os.path.join(work, "result.json")
    # The action's fixed part: what it takes for a catalogue of ten products.
    tiny = os.path.join(work, "catalogue_10")
    make_catalogue(devhost, tiny, 10)
    cells = [(10, tiny, profile, name, mode) for profile, name, mode in PROFILES]
    for size in [int(s) for s in args.sizes.split(",")]:
        root = os.path.join(work, "catalogue_%d" % size)
        make_catalogue(devhost, root, size)
        cells += [(size, root, profile, name, mode) for profile, name, mode in PROFILES]
    # The measurements take turns, round by round, so that a spell of other
    # work on the machine weighs on every size alike rather than on the few
    # measured while it lasts.
    best = {}
    copy = {}
    body = {}
    rounds = max(args.repeat, 5)
    for turn in range(rounds):
        for cell in rotated(cells, turn):
            size, root, profile, name, _ = cell
            if size != 10 and turn >= args.repeat:
                continue
            key = (size, profile)
            best[key] = export_round(yardstick, root, profile, args.min_seconds / args.repeat, result_file,
                                     best.get(key))
            if size == 10:
                continue
            document = os.path.join(root, "data.xml")
            if key not in body:
                with open(document, "rb") as written:
                    body[key] = written.read()
            copied = wall(["cp", document, os.path.join(work, "copy.xml")])
            copy[key] = min(copy.get(key, copied), copied)
        print("  round %d of %d measured" % (turn + 1, rounds), file=sys.stderr)
    fixed = {profile: best[(10, profile)]["export_seconds"] for profile, _, _ in PROFILES}
    rows = []
    for size, root, profile, name, mode in cells:
        if size == 10:
            continue
        key = (size, profile)
        measured = best[key]
        elements = body[key].count(b"<produkt ")
        python = min(wall([sys.executable, os.path.join(HERE, "python_exporter.py"), os.path.join(root, "store"),
                           os.path.join(work, "python.xml"), "--mode", mode]) for _ in range(min(args.repeat, 2)))
        export = measured["load_seconds"] + measured["export_seconds"]
        rows.append((size, name, elements, "%.1f" % (len(body[key]) / 1e6), "%.3f" % measured["load_seconds"],
                     "%.4f" % measured["export_seconds"], "%.4f" % measured["first_export_seconds"], "%.3f" % export,
                     "%.4f" % copy[key], "%.2f" % python, "%.1f" % (measured["export_seconds"] / copy[key]),
                     "%.1f" % (python / export), "%.2f" % (measured["export_seconds"] * 1e6 / max(elements, 1)),
                     "%.2f" % (fixed[profile] * 1e3),
                     "%.2f" % ((measured["export_seconds"] - fixed[profile]) * 1e6 / max(elements, 1)),
                     "%.2f" % (export * 1e6 / size), "%.1f" % (measured["plugin_peak_bytes"] / 1e6),
                     "%.2f" % (measured["plugin_peak_bytes"] / max(len(body[key]), 1)),
                     "%.2f" % (measured["store_peak_kb"] / size * 1.024)))
        print("  Python exporter run on %d products, %s" % (size, name), file=sys.stderr)
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(cell).rjust(width) for cell, width in zip(row, widths)))
    if args.perf:
        if shutil.which("perf") is None:
            sys.exit("perf is missing: apt-get install linux-perf")
        set_ini(root, 0, refused_port())
        data = os.path.join(work, "perf.data")
        # Stamped with the clock the yardstick reports the action's moments
        # on, so that the profile is cut to the action (the document).
        subprocess.run(["perf", "record", "-F", "40000", "-k", "CLOCK_MONOTONIC", "-o", data, yardstick, root, "0", result_file],
                       check=True, cwd=root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(result_file) as result:
            measured = json.load(result)
        window = "%.6f,%.6f" % (measured["export_from"], measured["export_to"])
        report = subprocess.run(["perf", "report", "-i", data, "--no-children", "--stdio", "--percent-limit", "1.5",
                                 "--time", window], check=True, capture_output=True, text=True).stdout
        print("\nTop of the profile of the export action (the document), %d products, standard profile:" % size)
        # A piece's format spelled out as the compiler names it, char by char,
        # is shortened to its length.
        spelled = re.compile(r"\{char \[\d+\]\{[^}]*\}\}")
        print("\n".join(spelled.sub("", line) for line in report.splitlines() if line.strip()[:1].isdigit()))
    return 0


if __name__ == "__main__":
    sys.exit(main())

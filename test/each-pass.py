"""Runs each pass alone, and canonicalize, on every chunk of every lit input and
example, with the verifier off between passes:

    python3 test/each-pass.py [RYL-OPT]

A run must end either in a located error or in IR that verifies when it is read
back. The runs that do neither are listed, and the script then fails.
"""

import concurrent.futures
import os
import pathlib
import re
import sys

from chunks import SPLIT, report, run_each, tally

ROOT = pathlib.Path(__file__).resolve().parent.parent
OPT = sys.argv[1] if len(sys.argv) > 1 else "ryl-opt"
PASSES = """verify-ryl-connections ryl-connect-services ryl-appid-hier
    ryl-build-manifest ryl-clean-metadata lower-ryl-to-physical lower-ryl-bundles
    lower-ryl-ports lower-ryl-to-vek lower-ryl-types canonicalize""".split()
# The manifest passes need a top module: the design's @Top, else its last one.
NEEDS_TOP = {"ryl-appid-hier", "ryl-build-manifest"}


def flags_for(name, chunk):
    if name not in NEEDS_TOP:
        return [f"--{name}", "--verify-each=0"]
    modules = re.findall(r"vek\.module(?:\.extern)? @([\w$.]+)", chunk)
    top = "Top" if "Top" in modules else (modules or [""])[-1]
    return [f"--{name}=top={top}", "--verify-each=0"]


def check(path, name):
    """Returns a line for each chunk of the file that the pass leaves badly."""
    # Comments go: expected diagnostics in them would be checked and reported.
    chunks = [
        re.sub(r"(?m)^\s*//.*\n| //.*", "", chunk)
        for chunk in path.read_text(encoding="latin-1").split(SPLIT)
    ]
    faults, printed = [], []
    groups = {}
    for index, chunk in enumerate(chunks):
        groups.setdefault(tuple(flags_for(name, chunk)), []).append(index)
    results = [None] * len(chunks)
    for flags, indices in groups.items():
        ran = run_each(OPT, [chunks[i] for i in indices], list(flags))
        for i, result in zip(indices, ran):
            results[i] = result

    where = lambda i: f"{path.relative_to(ROOT)} chunk {i + 1}, --{name}"
    for i, result in enumerate(results):
        if result is None:
            faults.append(f"{where(i)}: the driver crashed or hung")
        elif result[0] and result[1]:
            faults.append(f"{where(i)}: printed IR and reported an error")
        elif not result[0] and not result[1]:
            faults.append(f"{where(i)}: failed without a located error")
        elif result[0]:
            printed.append(i)

    again = run_each(OPT, [results[i][0] + "\n" for i in printed], [])
    for i, result in zip(printed, again):
        if not result or not result[0]:
            faults.append(f"{where(i)}: printed IR that does not verify")
    return len(chunks), faults


def main():
    inputs = sorted([*ROOT.glob("test/**/*.mlir"), *ROOT.glob("examples/**/*.mlir")])
    jobs = [(path, name) for path in inputs for name in PASSES]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        report(*tally(pool.map(lambda job: check(*job), jobs)))


if __name__ == "__main__":
    main()

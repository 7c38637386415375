"""Runs ryl-opt on the chunks of a split input file and tells, for each chunk,
what the driver printed and whether an error pointed into that chunk."""

import re
import subprocess
import sys
import tempfile

SPLIT = "// -----\n"


def run(opt, chunks, flags):
    """Returns (output, has a located error) for each chunk, or None if the driver died."""
    with tempfile.TemporaryDirectory() as scratch:
        try:
            result = subprocess.run(
                [opt, "--split-input-file", "--mlir-print-op-on-diagnostic=0", *flags],
                input=SPLIT.join(chunks),
                cwd=scratch,
                capture_output=True,
                encoding="latin-1",
                timeout=20 + len(chunks) / 2,
            )
        except subprocess.TimeoutExpired:
            return None
    outputs = result.stdout.split(SPLIT)
    reports = re.search("Sanitizer|runtime error|LLVM ERROR", result.stderr)
    if result.returncode not in (0, 1) or reports or len(outputs) != len(chunks):
        return None

    lines = {int(n) for n in re.findall(r"(?m)^<stdin>:(\d+):\d+: error", result.stderr)}
    before, results = 0, []
    for chunk, output in zip(chunks, outputs):
        after = before + chunk.count("\n") + 1
        # An error on the implicit top module lies on the separator before it.
        inside = any(before < n < after for n in lines)
        on_edge = not output.strip() and bool(lines & {before, after})
        results.append((output.strip(), inside or on_edge))
        before = after
    return results


def run_each(opt, chunks, flags):
    """Like run, but halves the batch until None stands for single chunks."""
    results = run(opt, chunks, flags) if chunks else []
    if results is not None or len(chunks) == 1:
        return results or [None] * len(chunks)
    half = len(chunks) // 2
    return run_each(opt, chunks[:half], flags) + run_each(opt, chunks[half:], flags)


def tally(results, faults=()):
    """Adds up pairs of (runs, faults) into one, after the `faults` given."""
    runs, found = 0, list(faults)
    for count, more in results:
        runs += count
        found += more
    return runs, found


def report(runs, faults):
    """Prints each fault and the closing count of `runs`, then exits, failing
    if there is a fault."""
    for fault in faults:
        print(fault)
    print(f"{runs - len(faults)} passed, {len(faults)} failed")
    sys.exit(bool(faults))

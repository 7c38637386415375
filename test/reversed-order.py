"""Runs each pass alone, and the whole lowering, on every chunk of every lit
input and example, once as written and once with the bodies of the top module,
of each vek.module and of each ryl.pure_module in reverse order:

    python3 test/reversed-order.py [RYL-OPT [INPUT...]]

A module body is a graph region, so its order must not change the verdict: both
forms must succeed, or both end in a located error, and when they succeed they
must hold as many operations of each name. The chunks that differ are listed,
and the script then fails. Chunks that do not read back are passed over.
"""

import collections
import concurrent.futures
import os
import pathlib
import re
import runpy
import sys

from chunks import SPLIT, report, run_each, tally

ROOT = pathlib.Path(__file__).resolve().parent.parent
OPT = sys.argv[1] if len(sys.argv) > 1 else "ryl-opt"
OPT = str(pathlib.Path(OPT).resolve()) if os.sep in OPT else OPT
EACH = runpy.run_path(str(ROOT / "test/each-pass.py"))

# The passes of scripts/lower in its order; it quotes the top and the platform.
PIPELINE = re.findall(
    r"(?m)^\s+(--(?!mlir-)[\w-]+\S*) \\$", (ROOT / "scripts/lower").read_text()
)
# A pure module's ports follow its input, output and param operations, so these
# keep their order among themselves; everything else in its body turns round.
PORTS = {"ryl.pure_module.input", "ryl.pure_module.output", "ryl.pure_module.param"}


def name_of(line):
    return re.match(r'\s*(?:%[^=]*= )?"?([\w.$]+)', line).group(1)


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def items(lines, indent):
    """Splits a printed block into its operations, each with its regions."""
    found = []
    for line in lines:
        if indent_of(line) == indent and not line.lstrip().startswith("}"):
            found.append([line])
        else:
            found[-1].append(line)
    return found


def turn(lines, indent, owner):
    """Rewrites a printed block at the indent given, turning it round when it is
    the body of a module."""
    ops = [nested(op, indent) for op in items(lines, indent)]
    if owner == "vek.module" and ops and name_of(ops[-1][0]) == "vek.output":
        ops = ops[-2::-1] + ops[-1:]
    elif owner == "ryl.pure_module":
        ports = iter([op for op in ops if name_of(op[0]) in PORTS])
        ops = [next(ports) if name_of(op[0]) in PORTS else op for op in ops[::-1]]
    elif owner == "builtin.module":
        ops = ops[::-1]
    return [line for op in ops for line in op]


def nested(op, indent):
    """Rewrites the regions of one printed operation; they close at its indent."""
    owner = name_of(op[0])
    owner = owner if owner in ("vek.module", "ryl.pure_module") else None
    result, region = [op[0]], []
    for line in op[1:]:
        if indent_of(line) > indent:
            region.append(line)
            continue
        result += turn(region, indent + 2, owner) + [line]
        region = []
    return result + region


def reverse(text):
    """Turns round the printed chunk: only the top module stands at indent 0."""
    lines = text.split("\n")
    start = next(i for i, line in enumerate(lines) if re.match(r"module\b", line))
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith("}"))
    body = turn(lines[start + 1 : end], 2, "builtin.module")
    return "\n".join(lines[: start + 1] + body + lines[end:])


def counts(output):
    """Counts the operations of each name in generic output."""
    return collections.Counter(re.findall(r'(?m)^\s*(?:%[^=]*= )?"([\w.$]+)"\(', output))


def outcome(result):
    if result is None:
        return "a crash or a hang"
    output, located = result
    if output:
        return "printed IR and an error" if located else "success"
    return "a located error" if located else "an error without a place"


def differences(forward, backward):
    """Returns what differs between the results of the two forms, or None."""
    if outcome(forward) != outcome(backward):
        return f"{outcome(forward)} as written, {outcome(backward)} reversed"
    if outcome(forward) != "success":
        return None
    before, after = counts(forward[0]), counts(backward[0])
    changed = sorted(n for n in before.keys() | after.keys() if before[n] != after[n])
    if not changed:
        return None
    return "counts differ: " + ", ".join(f"{n} {before[n]} -> {after[n]}" for n in changed)


def runs_for(chunk):
    """Each pass alone as each-pass.py runs it, then the whole lowering."""
    for name in EACH["PASSES"]:
        yield f"--{name}", EACH["flags_for"](name, chunk)
    # The top found in the chunk as written: reversed, its last module differs.
    top = EACH["flags_for"]("ryl-appid-hier", chunk)[0].split("=top=")[1]
    values = {"top": top, "platform": "cosim"}
    quoted = lambda flag: re.sub(r'\\"\$(\w+)\\"', lambda m: values[m[1]], flag)
    yield "the whole lowering", [quoted(flag).replace('"', "") for flag in PIPELINE]


def shown(path):
    return path.relative_to(ROOT) if path.is_relative_to(ROOT) else path


def prepare(path):
    """Returns the file's chunks that read back, printed and reversed."""
    chunks = [
        re.sub(r"(?m)^\s*//.*\n| //.*", "", chunk)
        for chunk in path.read_text(encoding="latin-1").split(SPLIT)
    ]
    printed = run_each(OPT, chunks, [])
    kept, faults = [], []
    for index, (chunk, result) in enumerate(zip(chunks, printed)):
        if result and result[0] and not result[1]:
            kept.append((index, chunk, result[0] + "\n"))
    where = lambda i: f"{shown(path)} chunk {i + 1}"
    cases = []
    for index, chunk, text in kept:
        try:
            reversed_text = reverse(text)
        except (StopIteration, AttributeError, IndexError):
            faults.append(f"{where(index)}: the printed form could not be turned round")
            continue
        if reverse(reversed_text) != text:
            faults.append(f"{where(index)}: turned round twice, it differs")
            continue
        cases.append((index, chunk, text, reversed_text))
    again = run_each(OPT, [case[3] for case in cases], [])
    for case, result in zip(cases, again):
        if not result or not result[0]:
            faults.append(f"{where(case[0])}: reversed, it does not read back")
    return cases, faults


def check(path, cases, run):
    """Returns a line for each chunk whose two forms end apart under one run."""
    groups = {}
    for case in cases:
        label, flags = list(runs_for(case[1]))[run]
        groups.setdefault((label, tuple(flags)), []).append(case)
    faults = []
    for (label, flags), group in groups.items():
        flags = [*flags, "--mlir-print-op-generic"]
        forward = run_each(OPT, [case[2] for case in group], flags)
        backward = run_each(OPT, [case[3] for case in group], flags)
        for case, first, second in zip(group, forward, backward):
            found = differences(first, second)
            if found:
                faults.append(f"{shown(path)} chunk {case[0] + 1}, {label}: {found}")
    return len(cases), faults


def main():
    paths = [pathlib.Path(p).resolve() for p in sys.argv[2:]] or sorted(
        [*ROOT.glob("test/**/*.mlir"), *ROOT.glob("examples/**/*.mlir")]
    )
    runs = len(list(runs_for("")))
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        prepared = list(pool.map(prepare, paths))
        faults = [fault for _, found in prepared for fault in found]
        jobs = [
            (path, cases, run)
            for path, (cases, _) in zip(paths, prepared)
            for run in range(runs)
            if cases
        ]
        report(*tally(pool.map(lambda job: check(*job), jobs), faults))


if __name__ == "__main__":
    main()

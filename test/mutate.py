"""Feeds ryl-opt mutations of the examples and tests. This is not part of CI:

    python3 test/mutate.py build-sanitize/bin/ryl-opt 20000

Each mutant that verifies goes through each pass alone and through the pipeline.
Every run must end in IR that reads back or in a located error. The mutants that
do not are left in the working directory.
"""

import multiprocessing
import pathlib
import random
import re
import sys

from chunks import SPLIT, run_each

ROOT = pathlib.Path(__file__).resolve().parent.parent
OPT = str(pathlib.Path(sys.argv[1]).resolve())
BATCH = 200
PIPELINE = """--verify-ryl-connections --ryl-connect-services --ryl-appid-hier=top=Top
    --ryl-build-manifest=top=Top --ryl-clean-metadata --lower-ryl-to-physical
    --lower-ryl-bundles --lower-ryl-ports --lower-ryl-to-vek=platform=cosim
    --lower-ryl-types""".split()
# The verifier stays off between passes, so that a pass that leaves invalid IR
# shows as output that does not read back.
RUNS = [[flag, "--verify-each=0"] for flag in [*PIPELINE, "--canonicalize"]]
RUNS.append([*PIPELINE, "--verify-each=0"])

TOKENS = {
    r"%[\w.]+(?:#\d+)?": [],
    r"@\w+": ["@Cosim_CycleCount", "@Cosim_Manifest", "@__RYL_Manifest_ROM"],
    r'"[^"]*"': ['""', '"cosim"', '"zov_mem"', '"last"', r'"\FF"'],
    r"(?<![\w%#.])-?\d+\b": ["0", "1", "-1", "3", str(2**63 - 1), str(2**64 - 1)],
    r"\b(?:to|from|input|output|FIFO|ValidOnly|ValidReady)\b": [],
    r"\b(?:ryl|vek|zov|gald|plim)\.[\w.]+": [],
    r"#ryl\.appid<[^>]*>|\[[^][]*\]|\{[^{}\n]*\}": ["unit", "[]", "{}", "1 : i8"],
}
TYPES = """i0;ui1;i16777215;f32;index;none;!ryl.any;!plim.clock;!vek.struct<>
!ryl.list<T>;!vek.array<T, 0>;!vek.array<T, 2>;!vek.struct<a: T>;!vek.alias<@a::@b, T>
!ryl.channel<T>;!ryl.channel<T, FIFO>;!ryl.channel<T, ValidOnly(1)>
!ryl.channel<T, ValidReady(2)>;!vek.int<#vek.param_ref<"W", i32>>
!vek.unpacked_array<T, 2>;!ryl.window<"w", !vek.struct<a: T>, [<"", [<"a">]>]>"""
# Designs that simply ask for something enormous.
ENORMOUS = r"stages = \d{6}|channel<[^\n%]*, \d{6,}>|(\d : i16777215, -?\d*){8}"
# A channel as it is written, behind an alias of the dialect, or behind an alias
# of the text (a name in the set that the match is given).
CHANNEL = r"!ryl\.channel<|!vek\.alias<[^,]*, (?:!ryl\.channel<|(?:{})(?![\w.]))"


def is_channel(element, names):
    known = "|".join(map(re.escape, names)) or "(?!)"
    return re.match(CHANNEL.format(known), element) or element in names


def is_enormous(text):
    """True for a design that asks for something enormous, such as an array of a
    million channels or more, whose channels the port lowering makes wires of one
    by one."""
    if re.search(ENORMOUS, text):
        return True
    names, found = set(), True
    while found:
        found = False
        for name, body in re.findall(r"(?m)^(![\w.]+) = (.*)$", text):
            if name not in names and is_channel(body.strip(), names):
                names.add(name)
                found = True
    for match in re.finditer(r"(?<!\w)array<", text):
        end, depth = match.end(), 0
        while end < len(text) and (depth or text[end] not in ",\n"):
            depth += {"<": 1, ">": -1}.get(text[end], 0)
            end += 1
        element = text[match.end() : end].strip()
        size = re.match(r", (\d{7,})>", text[end:])
        if size and is_channel(element, names):
            return True
    return False


def find_types(text):
    for match in re.finditer(r"![\w.]+|\b[su]?i\d+\b", text):
        end, depth = match.end(), 0
        while end < len(text) and (depth or text[end] == "<"):
            depth += {"<": 1, ">": -1}.get(text[end], 0)
            end += 1
        yield match.start(), end


def mutate(text, rng):
    kind = rng.random()
    if kind < 0.25:
        lines = text.splitlines(keepends=True)
        line = lines.pop(rng.randrange(len(lines))) if lines else ""
        for _ in range(rng.choice([0, 0, 1, 2])):
            lines.insert(rng.randrange(len(lines) + 1), line)
        return "".join(lines)

    if kind < 0.55:
        spans, extra = list(find_types(text)), re.split("[;\n]", TYPES)
    else:
        pattern = rng.choice([*TOKENS, *list(TOKENS)[:1] * 3])
        spans = [match.span() for match in re.finditer(pattern, text)]
        extra = TOKENS[pattern]
    if not spans:
        return text
    index = rng.randrange(len(spans))
    start, end = spans[index]
    old = text[start:end]
    if extra and rng.random() < 0.6:
        new = re.sub(r"\bT\b", lambda _: old, rng.choice(extra))
    else:
        new = text[slice(*rng.choice(spans[max(0, index - 8) : index + 8]))]
    # Changing every occurrence keeps more of the mutants valid.
    if old[0] != "%" and rng.random() < 0.6:
        return re.sub(rf"(?<![\w%]){re.escape(old)}(?!\w)", lambda _: new, text)
    return text[:start] + new + text[end:]


def check(chunks, flags, faults):
    """Records the chunks that end badly and returns those that succeed."""
    passed = []
    for chunk, result in zip(chunks, run_each(OPT, chunks, flags)):
        if result is None:
            faults.append(("crash or hang", flags, chunk))
        elif bool(result[0]) == bool(result[1]):
            faults.append(("neither IR nor a located error, or both", flags, chunk))
        # MLIR prints a reference to an empty name as text that it cannot read.
        elif result[0] and "INVALID EMPTY SYMBOL" not in result[0]:
            passed.append((chunk, result[0]))
    again = run_each(OPT, [output + "\n" for _, output in passed], [])
    for (chunk, _), result in zip(passed, again):
        if not result or not result[0]:
            faults.append(("does not read back", flags, chunk))
    return [chunk for chunk, _ in passed]


def load_seeds():
    sources = []
    for path in sorted([*ROOT.glob("test/**/*.mlir"), *ROOT.glob("examples/**/*.mlir")]):
        for chunk in path.read_text(encoding="latin-1").split(SPLIT):
            chunk = re.sub(r"(?m)^\s*//.*\n| //.*", "", chunk)
            sources.append(chunk if "@Top" in chunk else re.sub(r"@M\b", "@Top", chunk))

    seeds = set()
    for count in range(len(PIPELINE)):
        for form in [], ["--mlir-print-op-generic"]:
            flags = PIPELINE[:count] + form + ["--mlir-print-local-scope"]
            outputs = [r[0] + "\n" for r in run_each(OPT, sources, flags) if r and r[0]]
            # Locations that are written out would point errors at other chunks.
            seeds.update(re.sub(r"portLocs = \[.*?\], ", "", ir) for ir in outputs)
    return sources + sorted(seeds)


def run_batch(number):
    rng, mutants, faults = random.Random(number), set(), []
    while len(mutants) < BATCH:
        seed = text = rng.choice(SEEDS)
        for _ in range(rng.choice([1, 1, 1, 2, 3])):
            text = mutate(text, rng)
        if text != seed and not is_enormous(text):
            mutants.add(text.rstrip("\n") + "\n")
    valid = check(sorted(mutants), [], faults)
    for flags in RUNS:
        check(valid, flags, faults)
    return len(valid), faults


if __name__ == "__main__":
    SEEDS = load_seeds()
    batches = range(int(sys.argv[2]) // BATCH)
    num_valid = num_faults = 0
    with multiprocessing.get_context("fork").Pool() as pool:
        for valid, faults in pool.imap_unordered(run_batch, batches):
            num_valid += valid
            for reason, flags, chunk in faults:
                num_faults += 1
                name = f"fault-{num_faults}.mlir"
                header = f"// {reason}: ryl-opt {' '.join(flags)}\n"
                pathlib.Path(name).write_text(header + chunk, encoding="latin-1")
                print(name, header, end="", flush=True)
    print(f"{len(batches) * BATCH} mutants, {num_valid} valid, {num_faults} faults")
    sys.exit(bool(num_faults))

"""Checks that a file of IR comes back as it is written, comments and line
breaks aside, through the custom form, the generic form and bytecode."""

import difflib
import re
import subprocess
import sys


def opt(ir, *flags):
    return subprocess.run(
        ["ryl-opt", *flags], input=ir, stdout=subprocess.PIPE, check=True
    ).stdout


def words(ir):
    return re.findall(r"[^\s(]+|\(", re.sub(r"(?m)^\s*//.*$", "", ir.decode()))


with open(sys.argv[1], "rb") as file:
    source = file.read()
expected = ["module", "{", *words(source), "}"]

for flags in [], ["--mlir-print-op-generic"], ["--emit-bytecode"]:
    actual = words(opt(opt(source, *flags)))
    if actual != expected:
        diff = difflib.unified_diff(expected, actual, lineterm="")
        sys.exit(f"changed by ryl-opt {' '.join(flags)}:\n" + "\n".join(diff))

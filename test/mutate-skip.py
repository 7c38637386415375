"""Checks which designs the mutation script passes over as enormous: arrays of
a million channels or more, however the channel is written, and nothing else of
that size."""

import pathlib
import sys

sys.argv[1:] = ["ryl-opt"]
sys.path.insert(0, str(pathlib.Path(__file__).parent))
from mutate import is_enormous  # noqa: E402

BIG = 2**63 - 1
CASES = [
    (f"!vek.array<!ryl.channel<i8>, {BIG}>", True),
    (f"!vek.array<!ryl.channel<!vek.struct<a: i8, b: i8>>, {BIG}>", True),
    (f"!vek.array<!vek.alias<@t::@C, !ryl.channel<i8>>, {BIG}>", True),
    (f"!C = !ryl.channel<i8>\n%x : !vek.array<!C, {BIG}>", True),
    (f"!C = !vek.alias<@t::@C, !ryl.channel<i8>>\n!D = !C\n%x : !vek.array<!D, {BIG}>", True),
    ("!C = !ryl.channel<i8>\n!P = !vek.array<!C, 1000000>", True),
    ("!C = !ryl.channel<i8>\n%x : !vek.array<!C, 999999>", False),
    (f"%x : !vek.array<i64, {BIG}>", False),
    (f"%x : !vek.unpacked_array<i64, {BIG}>", False),
    (f"!C = !ryl.channel<i8>\n%x : !vek.unpacked_array<!C, {BIG}>", False),
    (f"!C = !ryl.channel<i8>\n%x : !vek.array<!CC, {BIG}>", False),
    (f"!C = !ryl.channel<i8>\n%x : !vek.array<!vek.array<!C, 2>, {BIG}>", False),
    (f"zov.reg %a : !vek.array<i8, {BIG}>, !ryl.channel<i8>", False),
]

failed = [text for text, expected in CASES if bool(is_enormous(text)) != expected]
for text in failed:
    print("wrongly judged:", repr(text))
sys.exit(bool(failed))

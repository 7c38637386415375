"""Checks that the two manifest files in the working directory and the blob in
a file of IR hold the same JSON document."""

import base64
import json
import pathlib
import re
import sys
import zlib

text = pathlib.Path("ryl_system_manifest.json").read_bytes()
compressed = pathlib.Path("ryl_system_manifest.json.zlib").read_bytes()
ir = pathlib.Path(sys.argv[1]).read_text()
(blob,) = re.findall(r'ryl\.manifest\.compressed <"(.*)">', ir)

json.loads(text.decode("utf-8"))
assert zlib.decompress(compressed) + b"\n" == text
assert base64.b64decode(blob) == compressed

import os

import lit.formats

config.name = "ryl"
config.test_format = lit.formats.ShTest()
config.suffixes = [".mlir", ".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)

root = os.path.dirname(config.test_source_root)
config.environment["PATH"] = os.pathsep.join(
    [config.driver_dir, config.llvm_tools_dir, config.environment["PATH"]]
)
config.environment["RYL_OPT"] = os.path.join(config.driver_dir, "ryl-opt")
config.environment["FILECHECK_OPTS"] = "--enable-var-scope"

# Expansion goes in order, so an entry may use the ones after it.
config.substitutions += [
    # For what writes the manifest files into the working directory.
    ("%in-scratch", "rm -rf %t.dir && mkdir %t.dir && cd %t.dir"),
    ("%roundtrip", f'%python "{root}/test/roundtrip.py"'),
    ("%lower", f'"{root}/scripts/lower"'),
    ("%examples", f'"{root}/examples"'),
    ("%python", f'"{config.python}"'),
]

if os.path.exists("/dev/full"):
    config.available_features.add("dev-full")

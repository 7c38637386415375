// REQUIRES: dev-full

// A file that cannot be written fails the pass, but the rest is still done.

// RUN: %in-scratch
// RUN: mkdir ryl_system_manifest.json
// RUN: ln -s /dev/full ryl_system_manifest.json.zlib
// RUN: not ryl-opt %s --ryl-build-manifest=top=Top 2>&1 | FileCheck %s
// CHECK: error: Failed to open file for writing: Is a directory
// CHECK: error: Failed to write compressed file: No space left on device
// RUN: not ryl-opt %s --ryl-build-manifest=top=Top --mlir-print-ir-after-failure \
// RUN:   2>&1 | grep ryl.manifest.compressed

vek.module @Top() {}
ryl.manifest.hier_root @Top {}

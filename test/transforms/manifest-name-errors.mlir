// RUN: not ryl-opt %s --split-input-file --lower-ryl-to-vek=platform=cosim 2>&1 \
// RUN:   | FileCheck %s

// The manifest that ryl-build-manifest adds has no location, so the error goes
// to the symbol that is in its way.

// CHECK: .mlir:[[@LINE+1]]:1: error: 'vek.module' op takes the name '__RYL_Manifest_ROM', which the manifest needs
vek.module @__RYL_Manifest_ROM() {
  ryl.manifest.compressed <""> loc(unknown)
}

// -----

// CHECK: .mlir:[[@LINE+1]]:1: error: 'vek.module' op takes the name 'Cosim_Manifest', which the manifest needs
vek.module @Cosim_Manifest() {
  ryl.manifest.compressed <""> loc(unknown)
}

// -----

// Outside a module there is no place for the instance that feeds the manifest
// to the simulation.

// CHECK: .mlir:[[@LINE+1]]:1: error: 'ryl.manifest.compressed' op must stand inside a module, where the instance that hands the manifest to the simulation goes
ryl.manifest.compressed <"">
vek.module @Top() {}

// -----

// CHECK: .mlir:[[@LINE+1]]:1: error: 'ryl.manifest.compressed' op must stand inside a module
module {
  ryl.manifest.compressed <""> loc(unknown)
}

// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-to-vek=platform=cosim

// A symbol of the design in the way of what the manifest becomes is refused
// at the symbol, once, whether or not the manifest has a location.

// expected-error @+1 {{'vek.module' op takes the name '__RYL_Manifest_ROM', which the manifest needs}}
vek.module @__RYL_Manifest_ROM() {
  ryl.manifest.compressed <""> loc(unknown)
}

// -----

// expected-error @+1 {{'vek.module' op takes the name 'Cosim_Manifest', which the manifest needs}}
vek.module @Cosim_Manifest() {
  ryl.manifest.compressed <""> loc(unknown)
}

// -----

vek.module @Top() {
  ryl.manifest.compressed <"">
}
// expected-error @+1 {{'vek.module.extern' op takes the name '__RYLManifest', which the manifest needs}}
vek.module.extern @__RYLManifest()

// -----

// Outside a module there is no place for the instance that feeds the manifest
// to the simulation.

// expected-error @+1 {{'ryl.manifest.compressed' op must stand inside a module, where the instance that hands the manifest to the simulation goes}}
ryl.manifest.compressed <"">
vek.module @Top() {}

// -----

// expected-error @+1 {{'ryl.manifest.compressed' op must stand inside a module}}
module {
  ryl.manifest.compressed <""> loc(unknown)
}

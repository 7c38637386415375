// A design has room for one manifest in each module, as the ROM that the
// manifest becomes has one name. Through the whole pipeline, on both platforms,
// the design's own manifest meets the one that ryl-build-manifest adds at the
// end of Top, without a location of its own.

// RUN: %in-scratch
// DEFINE: %{platform} =
// DEFINE: %{pipeline} = ryl-opt %s --split-input-file --verify-diagnostics \
// DEFINE:   --verify-ryl-connections --ryl-connect-services \
// DEFINE:   --ryl-appid-hier=top=Top --ryl-build-manifest=top=Top \
// DEFINE:   --ryl-clean-metadata --lower-ryl-to-physical --lower-ryl-bundles \
// DEFINE:   --lower-ryl-ports --lower-ryl-to-vek=platform=%{platform} \
// DEFINE:   --lower-ryl-types
// REDEFINE: %{platform} = cosim
// RUN: %{pipeline}
// REDEFINE: %{platform} = fpga
// RUN: %{pipeline}

// The design's manifest is the first, and the added one the second.
vek.module.extern @E()
// expected-error @+1 {{a 'ryl.manifest.compressed' op in this operation, without a location of its own, is a second manifest in the design, which has room for one manifest ROM}}
vek.module @Top() {
  vek.instance "e" of @E () {ryl.appid = #ryl.appid<"e">}
  // expected-note @+1 {{the first manifest is here}}
  ryl.manifest.compressed <"AQID">
}

// -----

// Here the added one comes first.
vek.module.extern @E()
// expected-note @+1 {{the first manifest, without a location of its own, is inside this operation}}
vek.module @Top() {
  vek.instance "e" of @E () {ryl.appid = #ryl.appid<"e">}
}
vek.module @After() {
  // expected-error @+1 {{'ryl.manifest.compressed' op is a second manifest in the design, which has room for one manifest ROM}}
  ryl.manifest.compressed <"AQID">
}

// -----

// Two manifests that the design wrote, whichever comes first.
vek.module @Top() {
  // expected-note @+1 {{the first manifest is here}}
  ryl.manifest.compressed <"AQID">
  // expected-error @+1 {{'ryl.manifest.compressed' op is a second manifest in the design}}
  ryl.manifest.compressed <"">
}

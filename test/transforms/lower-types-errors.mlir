// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-types

!W = !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
vek.module @M() {
  // expected-error @+1 {{failed to legalize}}
  %w = ryl.window.wrap %s : !W
  %s = ryl.window.unwrap %w : !W
}

// -----

// A window inside a window is not lowered.
!W = !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
// expected-error @+1 {{failed to legalize}}
vek.module.extern @M(input p: !ryl.window<"outer", !vek.struct<w: !W>, [<"", [<"w">]>]>)

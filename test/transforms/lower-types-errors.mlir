// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-types

!W = !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
vek.module @M() {
  // expected-error @+1 {{failed to legalize}}
  %w = ryl.window.wrap %s : !W
  %s = ryl.window.unwrap %w : !W
}

// -----

// Windows inside a window are reached through a cast, which needs a width.
!Inner = !ryl.window<"inner", !vek.struct<a: none>, [<"", [<"a">]>]>
!Outer = !ryl.window<"outer", !vek.struct<w: !Inner>, [<"", [<"w">]>]>
// expected-error @+1 {{failed to legalize unresolved materialization}}
vek.module @M(input %outer: !Outer) {
  // expected-note @+2 {{see existing live user here}}
  // expected-error @+1 {{failed to legalize operation 'ryl.window.unwrap'}}
  %0 = ryl.window.unwrap %outer : !Outer
}

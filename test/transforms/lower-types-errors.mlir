// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-types

!W = !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
vek.module @M() {
  // expected-error @+1 {{failed to legalize}}
  %w = ryl.window.wrap %s : !W
  %s = ryl.window.unwrap %w : !W
}

// -----

// Windows inside a window are reached through a cast, which needs a width. The
// pass stops there: the unwrap that it could not lower is not reported again.
!Inner = !ryl.window<"inner", !vek.struct<a: none>, [<"", [<"a">]>]>
!Outer = !ryl.window<"outer", !vek.struct<w: !Inner>, [<"", [<"w">]>]>
// expected-error @+1 {{failed to legalize unresolved materialization}}
vek.module @M(input %outer: !Outer) {
  // expected-note @+1 {{see existing live user here}}
  %0 = ryl.window.unwrap %outer : !Outer
}

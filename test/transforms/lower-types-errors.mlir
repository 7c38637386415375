// RUN: ryl-opt %s --verify-diagnostics --lower-ryl-types

!W = !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
vek.module @M() {
  // expected-error @+1 {{failed to legalize}}
  %w = ryl.window.wrap %s : !W
  %s = ryl.window.unwrap %w : !W
}

// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-bundles

// expected-error @+1 {{PackBundleOp should have been canonicalized away by now}}
vek.module @M(input %unused: !ryl.bundle<[]>) {}

// -----

// A bundle that leaves through a port is unpacked there, and an unpack must be
// the only use of its bundle: through an output or into an instance.
!B = !ryl.bundle<[!ryl.channel<i8> to "x"]>
ryl.service.decl @S { ryl.service.port @p : !B }
vek.module.extern @Sink(input b: !B)
vek.module @M(output a: !B, output b: !B, output c: !B) {
  // expected-error @+1 {{bundles must have exactly one use}}
  %twice = ryl.service.req <@S::@p>(#ryl.appid<"twice">) : !B
  // expected-error @+1 {{bundles must have exactly one use}}
  %mixed = ryl.service.req <@S::@p>(#ryl.appid<"mixed">) : !B
  // expected-note @+1 {{bundle used here}}
  vek.instance "sink" of @Sink (b: !B = %mixed)
  // expected-note @+1 {{bundle used here}}
  vek.output %twice, %twice, %mixed : !B, !B, !B
}

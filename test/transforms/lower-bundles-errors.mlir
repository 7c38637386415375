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

// -----

// Once the carriers fold, a bundle that goes out through a port may still
// have another reader: here both gets take the port's one bundle.
!B = !ryl.bundle<[!ryl.channel<i8> to "x"]>
!AB = !vek.array<!B, 1>
vek.module.extern @Sink(input b: !B)
vek.module @M(input %all: !AB, output b: !B) {
  %zero = vek.constant 0 : i0
  // expected-error @+1 {{bundles must have exactly one use}}
  %g0 = vek.array_get %all[%zero] : !AB, i0
  // expected-error @+1 {{bundles must have exactly one use}}
  %g1 = vek.array_get %all[%zero] : !AB, i0
  // expected-note @+1 {{bundle used here}}
  vek.instance "sink" of @Sink (b: !B = %g0)
  // expected-note @+1 {{bundle used here}}
  vek.output %g1 : !B
}

// -----

// The unpack at an instance takes the channels that the instance hands back,
// which only a graph region lets it use before they are defined.
!B = !ryl.bundle<[!ryl.channel<i8> to "x", !ryl.channel<i8> from "y"]>
!A = !vek.alias<@t::@A, !B>
vek.module.extern @Sink(input b: !B)
vek.module.extern @AliasedSink(input b: !A)
vek.module @M(input %b: !B) {
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %n = ryl.null : !ryl.channel<!B>
    %t = vek.constant true
    %x:2 = ryl.unwrap.vr %n, %t : !B
    // expected-error @+1 {{cannot lower the bundle ports of an instance outside a graph region}}
    vek.instance "sink" of @Sink (b: !B = %x#0)
    %m = ryl.null : !ryl.channel<!A>
    %y:2 = ryl.unwrap.vr %m, %t : !A
    // expected-error @+1 {{cannot lower the bundle ports of an instance outside a graph region}}
    vek.instance "aliased" of @AliasedSink (b: !A = %y#0)
  }
  %y = ryl.bundle.unpack %c from %b : !B
  %c = ryl.null : !ryl.channel<i8>
}

// -----

// A pair whose unpack hands the pack's own channel back, through casts to an
// alias and back, feeds itself and stays: the casts fold first.
!C = !ryl.channel<i8>
!N = !vek.alias<@t::@C, !ryl.channel<i8>>
!B = !ryl.bundle<[!C to "a", !C from "b"]>
vek.module @M(input %d: i8, input %v: i1) {
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{PackBundleOp should have been canonicalized away by now}}
  %b, %f = ryl.bundle.pack %c : !B
  %n = vek.bitcast %f : !C to !N
  %back = vek.bitcast %n : !N to !C
  %x:2 = ryl.unwrap.vr %back, %x#1 : i8
  %t = ryl.bundle.unpack %back from %b : !B
}

// RUN: ryl-opt %s --verify-ryl-connections --verify-diagnostics
// RUN: ryl-opt %s --verify-diagnostics \
// RUN:   --pass-pipeline='builtin.module(vek.module(verify-ryl-connections))'

!B = !ryl.bundle<[]>
!C = !ryl.channel<i8>
vek.module.extern @Source(output b: !B)
vek.module.extern @Sink(input a: !B, input b: !B)

vek.module @Top(input %port: !B, output a: !C, output b: !C) {
  // expected-error @+1 {{bundles must have exactly one use}}
  %unused = vek.instance "unused" of @Source () -> (b: !B)
  // expected-error @+1 {{bundles must have exactly one use}}
  %twice = vek.instance "twice" of @Source () -> (b: !B)
  %once = vek.instance "once" of @Source () -> (b: !B)
  // expected-note @+1 {{bundle used here}}
  vek.instance "a" of @Sink (a: !B = %twice, b: !B = %port)
  // expected-note @+1 {{bundle used here}}
  vek.instance "b" of @Sink (a: !B = %twice, b: !B = %port)
  ryl.bundle.unpack from %once : !B

  %snooped = ryl.null : !C
  %1:3 = ryl.snoop.vr %snooped : !C
  // expected-error @+1 {{'ryl.null' op channels must have at most one consumer}}
  %forked = ryl.null : !C
  // expected-note @+1 {{channel used here}}
  %2 = vek.array_create %forked : !C
  // expected-note @+1 {{channel used here}}
  vek.output %snooped, %forked : !C, !C
}

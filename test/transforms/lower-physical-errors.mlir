// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-to-physical

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8, ValidReady(1)>) {
  // expected-error @+2 {{currently only supports input channels with zero data delay}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.buffer %clk, %rst, %c : !ryl.channel<i8, ValidReady(1)> -> !ryl.channel<i8>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8, FIFO(1)>) {
  // expected-error @+2 {{currently only supports input channels with zero data delay}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8, FIFO(1)> -> <i8>
}

// -----

// The conversion has done other work when it fails, and must undo it cleanly.
ryl.pure_module @Pure {
  %a = ryl.pure_module.input "a" : i1
  ryl.pure_module.output "y", %a : i1
}
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>) {
  // expected-error @+2 {{cannot build a ValidOnly channel with a data delay}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8, ValidOnly(1)>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>) {
  // expected-error @+2 {{data delay is too large for a read latency}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8, FIFO(9223372036854775808)>
}

// -----

// expected-note @+1 {{value defined here}}
%0 = vek.constant true
// expected-error @+1 {{cannot use a value from outside its body}}
ryl.pure_module @M {
  ryl.pure_module.output "y", %0 : i1
}

// -----

// A valid-ready wrap takes the FIFO's place, and may have only one consumer.
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %0 = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  %1:3 = ryl.snoop.vr %0 : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  vek.output %0, %0 : !ryl.channel<i8>, !ryl.channel<i8>
}


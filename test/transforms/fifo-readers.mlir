// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-to-physical
// RUN: sed 's|// expected-.*||' %s \
// RUN:   | not ryl-opt --split-input-file --lower-ryl-to-physical \
// RUN:       --mlir-print-op-on-diagnostic=0 2>&1 \
// RUN:   | FileCheck %s --implicit-check-not=error: --implicit-check-not=note:

// A FIFO's channel may have only one consumer, which the conversion would
// count twice where it has already replaced the reader. Each of these designs
// is refused once, with one note at each of its two readers, whichever of the
// three operations stands first.

// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %q : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// The wrap that takes the FIFO's place puts its channel into the array, whose
// element may have only one consumer too.
// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK: note: the channel at index 0
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  %x = vek.array_get %array[%i] : !vek.array<!ryl.channel<i8>, 1>, i1
  %y = vek.array_get %array[%i] : !vek.array<!ryl.channel<i8>, 1>, i1
  // expected-note @+1 {{the channel at index 0}}
  %array = vek.array_create %q : !ryl.channel<i8>
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  %i = vek.constant 0 : i1
  // expected-note @+1 {{channel used here}}
  vek.output %x, %y : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// A cast to the channel's own type, and an array inside an array, fold away
// and leave their readers to the wrap.

// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %same : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %same : !ryl.channel<i8> -> !ryl.channel<i8>
  %same = vek.bitcast %q : !ryl.channel<i8> to !ryl.channel<i8>
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

!A = !vek.array<!ryl.channel<i8>, 1>
!AA = !vek.array<!A, 1>
// CHECK: error: 'ryl.fifo' op channels must have at most one consumer
// CHECK: note: the channel at index 0
// CHECK-COUNT-2: note: channel used here
vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>, output a: !ryl.channel<i8>, output b: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %a = ryl.buffer %clk, %rst, %x : !ryl.channel<i8> -> !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %b = ryl.buffer %clk, %rst, %y : !ryl.channel<i8> -> !ryl.channel<i8>
  %x = vek.array_get %ix[%i] : !A, i1
  %y = vek.array_get %iy[%i] : !A, i1
  %ix = vek.array_get %outer[%i] : !AA, i1
  %iy = vek.array_get %outer[%i] : !AA, i1
  %outer = vek.array_create %inner : !A
  // expected-note @+1 {{the channel at index 0}}
  %inner = vek.array_create %q : !ryl.channel<i8>
  // expected-error @+1 {{'ryl.fifo' op channels must have at most one consumer}}
  %q = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i8>
  %i = vek.constant 0 : i1
  vek.output %a, %b : !ryl.channel<i8>, !ryl.channel<i8>
}

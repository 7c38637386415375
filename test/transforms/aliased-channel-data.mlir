// RUN: ryl-opt %s --lower-ryl-bundles | FileCheck %s --check-prefix=BUNDLES
// RUN: ryl-opt %s --lower-ryl-ports | FileCheck %s --check-prefix=PORTS
// RUN: %in-scratch
// RUN: %lower %s Top | FileCheck %s --check-prefix=LOWER

// A channel whose data is a channel lowers alike whether an alias names that
// data or not, as long as no port carries it: the alias then stays on every
// side of it, in bundles too. A port of it is refused.

!A = !vek.alias<@t::@A, !ryl.channel<i8>>
!B = !ryl.bundle<[!ryl.channel<!A> to "x", !ryl.channel<!ryl.channel<i8>> to "y"]>

// BUNDLES-LABEL: vek.module @Top(
// BUNDLES-SAME: input %in: !ryl.channel<i8>, output out: !ryl.channel<i8>)
// BUNDLES-NEXT: vek.output %in : !ryl.channel<i8>

// PORTS-LABEL: vek.module @Top(
// PORTS-SAME: input %in: i8, input %in_valid: i1, output in_ready: i1, input %out_ready: i1, output out: i8, output out_valid: i1)
// PORTS: %[[A:.*]] = ryl.null : !ryl.channel<!vek.alias<@t::@A, !ryl.channel<i8>>>
// PORTS: %[[P:.*]] = ryl.null : !ryl.channel<!ryl.channel<i8>>
// PORTS: %[[B:.*]] = ryl.bundle.pack %[[A]], %[[P]] : !ryl.bundle<[!ryl.channel<!vek.alias<@t::@A, !ryl.channel<i8>>> to "x", !ryl.channel<!ryl.channel<i8>> to "y"]>
// PORTS: ryl.bundle.unpack from %[[B]] : !ryl.bundle<[!ryl.channel<!vek.alias<@t::@A, !ryl.channel<i8>>> to "x", !ryl.channel<!ryl.channel<i8>> to "y"]>

// LOWER-LABEL: vek.module @Top(
// LOWER-SAME: input %in: i8, input %in_valid: i1, output in_ready: i1, input %out_ready: i1, output out: i8, output out_valid: i1)
// LOWER-NEXT: vek.output %out_ready, %in, %in_valid : i1, i8, i1
vek.module @Top(input %in: !ryl.channel<i8>, output out: !ryl.channel<i8>) {
  %a = ryl.null : !ryl.channel<!A>
  %p = ryl.null : !ryl.channel<!ryl.channel<i8>>
  %b = ryl.bundle.pack %a, %p : !B
  %x, %y = ryl.bundle.unpack from %b : !B
  vek.output %in : !ryl.channel<i8>
}

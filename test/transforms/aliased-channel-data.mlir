// RUN: ryl-opt %s --split-input-file --lower-ryl-bundles \
// RUN:   | ryl-opt --split-input-file | FileCheck %s --check-prefix=BUNDLES
// RUN: ryl-opt %s --split-input-file --lower-ryl-ports \
// RUN:   | ryl-opt --split-input-file | FileCheck %s --check-prefix=PORTS
// RUN: ryl-opt %s --split-input-file --verify-diagnostics \
// RUN:   --lower-ryl-to-physical --lower-ryl-bundles --lower-ryl-ports \
// RUN:   --lower-ryl-to-vek --lower-ryl-types | FileCheck %s --check-prefix=LOWER

// A channel whose data is a channel lowers alike whether an alias names that
// data or not, as long as no port carries it: the alias is seen through on
// every side of it, in bundles too. A port of it is refused.

!A = !vek.alias<@t::@A, !ryl.channel<i8>>

// BUNDLES-LABEL: vek.module @Aliased(
// BUNDLES-NEXT: vek.output %in :
// PORTS-LABEL: vek.module @Aliased(
// PORTS: %[[N:.*]] = ryl.null : !ryl.channel<!ryl.channel<i8>>
// PORTS: %[[B:.*]] = ryl.bundle.pack %[[N]] : !ryl.bundle<[!ryl.channel<!ryl.channel<i8>> to "x"]>
// PORTS: ryl.bundle.unpack from %[[B]] : !ryl.bundle<[!ryl.channel<!ryl.channel<i8>> to "x"]>
// LOWER-LABEL: vek.module @Aliased(
// LOWER-SAME: input %in: i8, input %in_valid: i1, output in_ready: i1, input %out_ready: i1, output out: i8, output out_valid: i1)
// LOWER-NEXT: vek.output %out_ready, %in, %in_valid : i1, i8, i1
vek.module @Aliased(input %in: !ryl.channel<i8>, output out: !ryl.channel<i8>) {
  %n = ryl.null : !ryl.channel<!A>
  %b = ryl.bundle.pack %n : !ryl.bundle<[!ryl.channel<!A> to "x"]>
  %x = ryl.bundle.unpack from %b : !ryl.bundle<[!ryl.channel<!A> to "x"]>
  vek.output %in : !ryl.channel<i8>
}

// BUNDLES-LABEL: vek.module @Plain(
// BUNDLES-NEXT: vek.output %in :
// PORTS-LABEL: vek.module @Plain(
// PORTS: %[[N:.*]] = ryl.null : !ryl.channel<!ryl.channel<i8>>
// PORTS: %[[B:.*]] = ryl.bundle.pack %[[N]] : !ryl.bundle<[!ryl.channel<!ryl.channel<i8>> to "x"]>
// PORTS: ryl.bundle.unpack from %[[B]] : !ryl.bundle<[!ryl.channel<!ryl.channel<i8>> to "x"]>
// LOWER-LABEL: vek.module @Plain(
// LOWER-SAME: input %in: i8, input %in_valid: i1, output in_ready: i1, input %out_ready: i1, output out: i8, output out_valid: i1)
// LOWER-NEXT: vek.output %out_ready, %in, %in_valid : i1, i8, i1
vek.module @Plain(input %in: !ryl.channel<i8>, output out: !ryl.channel<i8>) {
  %n = ryl.null : !ryl.channel<!ryl.channel<i8>>
  %b = ryl.bundle.pack %n : !ryl.bundle<[!ryl.channel<!ryl.channel<i8>> to "x"]>
  %x = ryl.bundle.unpack from %b : !ryl.bundle<[!ryl.channel<!ryl.channel<i8>> to "x"]>
  vek.output %in : !ryl.channel<i8>
}

// -----

// The data that comes out of such a channel is a channel of its own: the
// passes before the last agree on its type, and the last reports it.

!A = !vek.alias<@t::@A, !ryl.channel<i8>>

// PORTS-LABEL: vek.module @Aliased(
// PORTS: %[[N:.*]] = ryl.null : !ryl.channel<!ryl.channel<i8>>
// PORTS: %[[D:.*]], %{{.*}} = ryl.unwrap.vr %[[N]], %{{.*}} : !ryl.channel<i8>
// PORTS: ryl.unwrap.vr %[[D]], %out_ready : i8
// expected-error @+1 {{lower-ryl-to-vek left behind a channel operation}}
vek.module @Aliased(output out: !A) {
  // expected-error @+1 {{lower-ryl-to-vek left behind a channel-typed value}}
  %n = ryl.null : !ryl.channel<!A>
  %r = vek.constant true
  %d, %v = ryl.unwrap.vr %n, %r : !A
  vek.output %d : !A
}

// PORTS-LABEL: vek.module @Plain(
// PORTS: %[[N:.*]] = ryl.null : !ryl.channel<!ryl.channel<i8>>
// PORTS: %[[D:.*]], %{{.*}} = ryl.unwrap.vr %[[N]], %{{.*}} : !ryl.channel<i8>
// PORTS: ryl.unwrap.vr %[[D]], %out_ready : i8
// expected-error @+1 {{lower-ryl-to-vek left behind a channel operation}}
vek.module @Plain(output out: !ryl.channel<i8>) {
  // expected-error @+1 {{lower-ryl-to-vek left behind a channel-typed value}}
  %n = ryl.null : !ryl.channel<!ryl.channel<i8>>
  %r = vek.constant true
  %d, %v = ryl.unwrap.vr %n, %r : !ryl.channel<i8>
  vek.output %d : !ryl.channel<i8>
}

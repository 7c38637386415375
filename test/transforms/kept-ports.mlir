// RUN: ryl-opt %s --lower-ryl-bundles --lower-ryl-ports | FileCheck %s
// RUN: ryl-opt %s --verify-diagnostics --lower-ryl-to-physical \
// RUN:   --lower-ryl-bundles --lower-ryl-ports --lower-ryl-to-vek
// RUN: %in-scratch
// RUN: sed 's|//.*||' %s > design.mlir
// RUN: not %lower design.mlir Top 2>&1 | FileCheck %s --check-prefix=LOWER \
// RUN:   --implicit-check-not=error:

// The port lowering makes wires of a channel and of an array of channels, and
// of nothing else: a struct that holds a channel and an array of bundles keep
// their types, and the final check names them, port by port.

!C = !ryl.channel<i8>
!S = !vek.alias<@t::@S, !vek.struct<c: !C, d: i8>>
!Bs = !vek.array<!ryl.bundle<[!C to "x"]>, 2>

// CHECK-LABEL: vek.module.extern @Ext(
// CHECK-SAME: input s: !vek.struct<c: !ryl.channel<i8>, d: i8>, input bs: !vek.array<!ryl.bundle<[!ryl.channel<i8> to "x"]>, 2>, input c: i8, input c_valid: i1, output c_ready: i1)
// LOWER: design.mlir:[[# @LINE + 6]]:1: error: lower-ryl-to-vek left behind a channel-typed value
// LOWER: design.mlir:[[# @LINE + 5]]:24: note: port 's' still holds a channel: '!vek.struct<c: !ryl.channel<i8>, d: i8>'
// LOWER: design.mlir:[[# @LINE + 4]]:37: note: port 'bs' still holds a channel: '!vek.array<!ryl.bundle<[!ryl.channel<i8> to "x"]>, 2>'
// expected-error @+3 {{lower-ryl-to-vek left behind a channel-typed value}}
// expected-note @+2 {{port 's' still holds a channel}}
// expected-note @+1 {{port 'bs' still holds a channel}}
vek.module.extern @Ext(input s: !S, input bs: !Bs, input c: !C)

// CHECK-LABEL: vek.module @Top(
// CHECK-SAME: input %s: !vek.struct<c: !ryl.channel<i8>, d: i8>, input %bs: !vek.array<!ryl.bundle<[!ryl.channel<i8> to "x"]>, 2>, input %c: i8, input %c_valid: i1, output c_ready: i1)
// CHECK: %[[C:.*]], %[[READY:.*]] = ryl.wrap.vr %c, %c_valid
// CHECK: %[[D:.*]], %[[V:.*]] = ryl.unwrap.vr %[[C]], %[[R:.*]] : i8
// CHECK: %[[R]] = vek.instance "ext" of @Ext (s: !vek.struct<c: !ryl.channel<i8>, d: i8> = %s, bs: !vek.array<!ryl.bundle<[!ryl.channel<i8> to "x"]>, 2> = %bs, c: i8 = %[[D]], c_valid: i1 = %[[V]]) -> (c_ready: i1)
// CHECK: vek.output %[[READY]] : i1
// LOWER: design.mlir:[[# @LINE + 9]]:3: error: lower-ryl-to-vek left behind a channel-typed value
// LOWER: design.mlir:[[# @LINE + 6]]:1: error: lower-ryl-to-vek left behind a channel-typed value
// LOWER: design.mlir:[[# @LINE + 5]]:17: note: port 's'
// LOWER: design.mlir:[[# @LINE + 4]]:31: note: port 'bs'
// expected-error @+3 {{lower-ryl-to-vek left behind a channel-typed value}}
// expected-note @+2 {{port 's' still holds a channel}}
// expected-note @+1 {{port 'bs' still holds a channel}}
vek.module @Top(input %s: !S, input %bs: !Bs, input %c: !C) {
  // expected-error @+1 {{lower-ryl-to-vek left behind a channel-typed value}}
  vek.instance "ext" of @Ext (s: !S = %s, bs: !Bs = %bs, c: !C = %c) -> ()
}

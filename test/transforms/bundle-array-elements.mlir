// RUN: ryl-opt %s --lower-ryl-bundles --lower-ryl-ports | FileCheck %s
// RUN: not ryl-opt %s --lower-ryl-bundles --lower-ryl-ports --lower-ryl-to-vek \
// RUN:   2>&1 | FileCheck %s --check-prefix=LOWER \
// RUN:   --implicit-check-not='failed to legalize' --implicit-check-not='<unknown>'

// An array of bundles keeps its type through the port lowering, and so does an
// element taken out of it, whether the body unpacks it or hands it to an
// instance's bundle port. The final check names the port that holds them.

!C = !ryl.channel<i8>
!B = !ryl.bundle<[!C to "x"]>

vek.module @Sub(input %b: !B, output x: !C) {
  %x = ryl.bundle.unpack from %b : !B
  vek.output %x : !C
}

// CHECK-LABEL: vek.module @Top(
// CHECK-SAME: input %bs: !vek.array<!ryl.bundle<[!ryl.channel<i8> to "x"]>, 2>,
// CHECK: %[[B:.*]] = vek.array_get %bs
// CHECK-NEXT: ryl.bundle.unpack from %[[B]]
// CHECK: %[[E:.*]] = vek.array_get %bs
// CHECK-NEXT: ryl.bundle.unpack from %[[E]]
// LOWER: .mlir:[[# @LINE + 2]]:1: error: lower-ryl-to-vek left behind a channel-typed value
// LOWER: .mlir:[[# @LINE + 1]]:17: note: port 'bs' still holds a channel
vek.module @Top(input %bs: !vek.array<!B, 2>, output x: !C, output y: !C) {
  %z = vek.constant 0 : i1
  %o = vek.constant 1 : i1
  %b = vek.array_get %bs[%z] : !vek.array<!B, 2>, i1
  %x = ryl.bundle.unpack from %b : !B
  %e = vek.array_get %bs[%o] : !vek.array<!B, 2>, i1
  %y = vek.instance "sub" of @Sub (b: !B = %e) -> (x: !C)
  vek.output %x, %y : !C, !C
}

// RUN: ryl-opt %s --canonicalize --verify-each=0 | ryl-opt -o /dev/null
// RUN: ryl-opt %s --lower-ryl-bundles --verify-each=0 | ryl-opt -o /dev/null
// RUN: ryl-opt %s --ryl-clean-metadata --verify-each=0 | ryl-opt -o /dev/null
// RUN: ryl-opt %s --lower-ryl-bundles --lower-ryl-to-vek | ryl-opt | FileCheck %s

// These verify, in both orders of the body, and each pass alone leaves them
// valid: a wrap whose channel only a snoop watches reads nothing once the
// snoop goes, a get behind a cast that nothing reads is dead, and a bundle read
// once through an array or a cast reaches its one unpack.

!B = !ryl.bundle<[!ryl.channel<i8> to "req"]>
!AB = !vek.array<!B, 1>
!PB = !vek.array<!B, 2>

// The snoop shows the outer wrap's valid, and its ready is true: nothing
// consumes the outer channel, so it takes every message.
// CHECK-LABEL: vek.module @SnoopedData(
// CHECK-SAME: input %[[D:[^:]+]]: i8, input %[[V:[^:]+]]: i1, input %{{[^:]+}}: i1,
// CHECK-NEXT: %[[TRUE:.*]] = vek.constant true
// CHECK-NEXT: vek.output %[[V]], %[[TRUE]], %[[D]], %[[V]] :
vek.module @SnoopedData(input %d: i8, input %v: i1, input %rdy: i1, output sv: i1, output sr: i1, output ud: i8, output uv: i1) {
  %c, %r = ryl.wrap.vr %d, %v : i8
  %outer, %r2 = ryl.wrap.vr %c, %v : !ryl.channel<i8>
  %s:3 = ryl.snoop.vr %outer : !ryl.channel<!ryl.channel<i8>>
  %u:2 = ryl.unwrap.vr %s#2, %rdy : i8
  vek.output %s#0, %s#1, %u#0, %u#1 : i1, i1, i8, i1
}
// CHECK-LABEL: vek.module @SnoopedDataReadersFirst(
// CHECK-SAME: input %[[D:[^:]+]]: i8, input %[[V:[^:]+]]: i1, input %{{[^:]+}}: i1,
// CHECK-NEXT: %[[TRUE:.*]] = vek.constant true
// CHECK-NEXT: vek.output %[[V]], %[[TRUE]], %[[D]], %[[V]] :
vek.module @SnoopedDataReadersFirst(input %d: i8, input %v: i1, input %rdy: i1, output sv: i1, output sr: i1, output ud: i8, output uv: i1) {
  %u:2 = ryl.unwrap.vr %s#2, %rdy : i8
  %s:3 = ryl.snoop.vr %outer : !ryl.channel<!ryl.channel<i8>>
  %outer, %r2 = ryl.wrap.vr %c, %v : !ryl.channel<i8>
  %c, %r = ryl.wrap.vr %d, %v : i8
  vek.output %s#0, %s#1, %u#0, %u#1 : i1, i1, i8, i1
}

// CHECK-LABEL: vek.module @DeadGetBehindCast(
// CHECK-SAME: input %[[D:[^:]+]]: i8, input %[[V:[^:]+]]: i1, input %[[RDY:[^:]+]]: i1,
// CHECK-NEXT: vek.output %[[D]], %[[V]], %[[RDY]] :
vek.module @DeadGetBehindCast(input %d: i8, input %v: i1, input %rdy: i1, output ud: i8, output uv: i1, output r: i1) {
  %zero = vek.constant 0 : i1
  %n = ryl.null : !ryl.channel<i8>
  %c, %r = ryl.wrap.vr %d, %v : i8
  %x = vek.array_create %n, %c : !ryl.channel<i8>
  %e = vek.array_get %x[%zero] : !vek.array<!ryl.channel<i8>, 2>, i1
  %u:2 = ryl.unwrap.vr %e, %rdy : i8
  %any = vek.array_get %x[%v] : !vek.array<!ryl.channel<i8>, 2>, i1
  %k = vek.bitcast %any : !ryl.channel<i8> to !ryl.channel<i8>
  vek.output %u#0, %u#1, %r : i8, i1, i1
}
// CHECK-LABEL: vek.module @DeadGetBehindCastReadersFirst(
// CHECK-SAME: input %[[D:[^:]+]]: i8, input %[[V:[^:]+]]: i1, input %[[RDY:[^:]+]]: i1,
// CHECK-NEXT: vek.output %[[D]], %[[V]], %[[RDY]] :
vek.module @DeadGetBehindCastReadersFirst(input %d: i8, input %v: i1, input %rdy: i1, output ud: i8, output uv: i1, output r: i1) {
  %k = vek.bitcast %any : !ryl.channel<i8> to !ryl.channel<i8>
  %any = vek.array_get %x[%v] : !vek.array<!ryl.channel<i8>, 2>, i1
  %u:2 = ryl.unwrap.vr %e, %rdy : i8
  %e = vek.array_get %x[%zero] : !vek.array<!ryl.channel<i8>, 2>, i1
  %x = vek.array_create %n, %c : !ryl.channel<i8>
  %c, %r = ryl.wrap.vr %d, %v : i8
  %n = ryl.null : !ryl.channel<i8>
  %zero = vek.constant 0 : i1
  vek.output %u#0, %u#1, %r : i8, i1, i1
}

// CHECK-LABEL: vek.module @BundleCarried(
// CHECK-SAME: input %[[D0:[^:]+]]: i8, input %[[V0:[^:]+]]: i1, input %[[D1:[^:]+]]: i8, input %[[V1:[^:]+]]: i1, input %[[RDY:[^:]+]]: i1,
// CHECK-NEXT: vek.output %[[D0]], %[[V0]], %[[RDY]], %[[D1]], %[[V1]], %[[RDY]] :
vek.module @BundleCarried(input %d0: i8, input %v0: i1, input %d1: i8, input %v1: i1, input %rdy: i1, output x0: i8, output xv0: i1, output r0: i1, output x1: i8, output xv1: i1, output r1: i1) {
  %zero = vek.constant 0 : i1
  %c0, %r0 = ryl.wrap.vr %d0, %v0 : i8
  %b0 = ryl.bundle.pack %c0 : !B
  %a = vek.array_create %b0 : !B
  %g = vek.array_get %a[%zero] : !AB, i1
  %t0 = ryl.bundle.unpack from %g : !B
  %u0:2 = ryl.unwrap.vr %t0, %rdy : i8
  %c1, %r1 = ryl.wrap.vr %d1, %v1 : i8
  %b1 = ryl.bundle.pack %c1 : !B
  %k = vek.bitcast %b1 : !B to !B
  %t1 = ryl.bundle.unpack from %k : !B
  %u1:2 = ryl.unwrap.vr %t1, %rdy : i8
  vek.output %u0#0, %u0#1, %r0, %u1#0, %u1#1, %r1 : i8, i1, i1, i8, i1, i1
}
// CHECK-LABEL: vek.module @BundleCarriedReadersFirst(
// CHECK-SAME: input %[[D0:[^:]+]]: i8, input %[[V0:[^:]+]]: i1, input %[[D1:[^:]+]]: i8, input %[[V1:[^:]+]]: i1, input %[[RDY:[^:]+]]: i1,
// CHECK-NEXT: vek.output %[[D0]], %[[V0]], %[[RDY]], %[[D1]], %[[V1]], %[[RDY]] :
vek.module @BundleCarriedReadersFirst(input %d0: i8, input %v0: i1, input %d1: i8, input %v1: i1, input %rdy: i1, output x0: i8, output xv0: i1, output r0: i1, output x1: i8, output xv1: i1, output r1: i1) {
  %u1:2 = ryl.unwrap.vr %t1, %rdy : i8
  %t1 = ryl.bundle.unpack from %k : !B
  %k = vek.bitcast %b1 : !B to !B
  %b1 = ryl.bundle.pack %c1 : !B
  %c1, %r1 = ryl.wrap.vr %d1, %v1 : i8
  %u0:2 = ryl.unwrap.vr %t0, %rdy : i8
  %t0 = ryl.bundle.unpack from %g : !B
  %g = vek.array_get %a[%zero] : !AB, i1
  %a = vek.array_create %b0 : !B
  %b0 = ryl.bundle.pack %c0 : !B
  %c0, %r0 = ryl.wrap.vr %d0, %v0 : i8
  %zero = vek.constant 0 : i1
  vek.output %u0#0, %u0#1, %r0, %u1#0, %u1#1, %r1 : i8, i1, i1, i8, i1, i1
}

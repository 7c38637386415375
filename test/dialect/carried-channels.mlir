// RUN: ryl-opt %s --canonicalize --lower-ryl-to-vek | ryl-opt | FileCheck %s

// What carries a channel to one reader folds away, and the reader takes the
// producer's signals: a channel that is the data of another, a bundle in an
// array, and two elements of one array that reach two readers, one of them
// moved into another array first. Snoops read nothing, and nor does a get that
// nothing reads.

!B = !ryl.bundle<[!ryl.channel<i8> to "req"]>
!AB = !vek.array<!B, 1>
!P = !vek.array<!ryl.channel<i8>, 2>

// CHECK-LABEL: vek.module @OneReader(
// CHECK-SAME: input %[[D0:[^:]+]]: i8, input %[[V0:[^:]+]]: i1, input %[[R0:[^:]+]]: i1,
// CHECK-SAME: input %[[D1:[^:]+]]: i8, input %[[V1:[^:]+]]: i1, input %[[R1:[^:]+]]: i1,
// CHECK-SAME: input %[[D2:[^:]+]]: i8, input %[[V2:[^:]+]]: i1, input %[[R2:[^:]+]]: i1,
// CHECK-SAME: input %[[D3:[^:]+]]: i8, input %[[V3:[^:]+]]: i1, input %[[R3:[^:]+]]: i1,
// CHECK-NOT: ryl.
// CHECK-NOT: vek.array
// CHECK: vek.output %[[D0]], %[[V0]], %[[R0]], %[[D1]], %[[V1]], %[[R1]], %[[D2]], %[[V2]], %[[R2]], %[[D3]], %[[V3]], %[[R3]] :
vek.module @OneReader(input %d0: i8, input %v0: i1, input %r0: i1,
                      input %d1: i8, input %v1: i1, input %r1: i1,
                      input %d2: i8, input %v2: i1, input %r2: i1,
                      input %d3: i8, input %v3: i1, input %r3: i1,
                      output d0: i8, output v0: i1, output r0: i1,
                      output d1: i8, output v1: i1, output r1: i1,
                      output d2: i8, output v2: i1, output r2: i1,
                      output d3: i8, output v3: i1, output r3: i1) {
  %data0, %valid0 = ryl.unwrap.vr %x#0, %r0 : i8
  %x:2 = ryl.unwrap.vr %outer, %true : !ryl.channel<i8>
  %w:2 = ryl.snoop.xact %outer : !ryl.channel<!ryl.channel<i8>>
  %outer, %unused = ryl.wrap.vr %c0, %true : !ryl.channel<i8>
  %c0, %ready0 = ryl.wrap.vr %d0, %v0 : i8

  %data1, %valid1 = ryl.unwrap.vr %t, %r1 : i8
  %t = ryl.bundle.unpack from %g : !B
  %g = vek.array_get %a[%z] : !AB, i0
  %a = vek.array_create %b : !B
  %b = ryl.bundle.pack %c1 : !B
  %c1, %ready1 = ryl.wrap.vr %d1, %v1 : i8

  %data2, %valid2 = ryl.unwrap.vr %p, %r2 : i8
  %p = vek.array_get %pair[%zero] : !P, i1
  %data3, %valid3 = ryl.unwrap.vr %q, %r3 : i8
  %q = vek.array_get %back[%one] : !P, i1
  %back = vek.array_create %q1, %n : !ryl.channel<i8>
  %q1 = vek.array_get %pair[%one] : !P, i1
  %pair = vek.array_create %c3, %c2 : !ryl.channel<i8>
  %unread = vek.array_get %pair[%v3] : !P, i1
  %s:3 = ryl.snoop.vr %c2 : !ryl.channel<i8>
  %c2, %ready2 = ryl.wrap.vr %d2, %v2 : i8
  %c3, %ready3 = ryl.wrap.vr %d3, %v3 : i8
  %n = ryl.null : !ryl.channel<i8>

  %true = vek.constant true
  %z = vek.constant 0 : i0
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  vek.output %data0, %valid0, %ready0, %data1, %valid1, %ready1,
      %data2, %valid2, %ready2, %data3, %valid3, %ready3
      : i8, i1, i1, i8, i1, i1, i8, i1, i1, i8, i1, i1
}

// A pattern that reports a change it did not make keeps the driver from
// converging, which fails the run.
// RUN: ryl-opt %s --canonicalize=test-convergence=true | FileCheck %s
// RUN: ryl-opt %s --canonicalize="top-down=false test-convergence=true" \
// RUN:   | FileCheck %s

!Fifo = !ryl.channel<i8, FIFO>
!Only = !ryl.channel<i8, ValidOnly>

// Each pair in both orders, with inputs of its own so that a swapped wire shows.
// CHECK-LABEL: @WrapFirst(
// CHECK-NEXT: vek.output %d0, %v0, %r0, %d1, %e1, %r1, %d2, %v2 :
vek.module @WrapFirst(input %d0: i8, input %v0: i1, input %r0: i1,
                      input %d1: i8, input %e1: i1, input %r1: i1,
                      input %d2: i8, input %v2: i1,
                      output d0: i8, output v0: i1, output r0: i1,
                      output d1: i8, output e1: i1, output r1: i1,
                      output d2: i8, output v2: i1) {
  %c, %ready = ryl.wrap.vr %d0, %v0 : i8
  %data0, %valid0 = ryl.unwrap.vr %c, %r0 : i8
  %fifo, %rden = ryl.wrap.fifo %d1, %e1 : !Fifo
  %data1, %empty = ryl.unwrap.fifo %fifo, %r1 : !Fifo
  %only = ryl.wrap.vo %d2, %v2 : i8
  %data2, %valid2 = ryl.unwrap.vo %only : !Only
  vek.output %data0, %valid0, %ready, %data1, %empty, %rden, %data2, %valid2
      : i8, i1, i1, i8, i1, i1, i8, i1
}

// CHECK-LABEL: @UnwrapFirst(
// CHECK-NEXT: vek.output %d0, %v0, %r0, %d1, %e1, %r1, %d2, %v2 :
vek.module @UnwrapFirst(input %d0: i8, input %v0: i1, input %r0: i1,
                        input %d1: i8, input %e1: i1, input %r1: i1,
                        input %d2: i8, input %v2: i1,
                        output d0: i8, output v0: i1, output r0: i1,
                        output d1: i8, output e1: i1, output r1: i1,
                        output d2: i8, output v2: i1) {
  %data0, %valid0 = ryl.unwrap.vr %c, %r0 : i8
  %c, %ready = ryl.wrap.vr %d0, %v0 : i8
  %data1, %empty = ryl.unwrap.fifo %fifo, %r1 : !Fifo
  %fifo, %rden = ryl.wrap.fifo %d1, %e1 : !Fifo
  %data2, %valid2 = ryl.unwrap.vo %only : !Only
  %only = ryl.wrap.vo %d2, %v2 : i8
  vek.output %data0, %valid0, %ready, %data1, %empty, %rden, %data2, %valid2
      : i8, i1, i1, i8, i1, i1, i8, i1
}

// A consumer that is ready whenever data is valid, and a producer that is empty
// whenever it is read.
// CHECK-LABEL: @Tied(
// CHECK-NEXT: vek.output %v, %r :
vek.module @Tied(input %d: i8, input %v: i1, input %r: i1,
                 output ready: i1, output empty: i1) {
  %c, %ready = ryl.wrap.vr %d, %v : i8
  %data, %valid = ryl.unwrap.vr %c, %valid : i8
  %fifo, %rden = ryl.wrap.fifo %d, %rden : !Fifo
  %data2, %empty = ryl.unwrap.fifo %fifo, %r : !Fifo
  vek.output %ready, %empty : i1, i1
}

// CHECK-LABEL: @Unread(
// CHECK-DAG: %[[ONE:.*]] = vek.constant true
// CHECK-DAG: %[[ZERO:.*]] = vek.constant false
// CHECK-NEXT: vek.output %[[ONE]], %[[ZERO]] :
vek.module @Unread(input %d: i8, input %v: i1, output ready: i1, output rden: i1) {
  %c, %ready = ryl.wrap.vr %d, %v : i8
  %fifo, %rden = ryl.wrap.fifo %d, %v : !Fifo
  %only = ryl.wrap.vo %d, %v : i8
  vek.output %ready, %rden : i1, i1
}

// A pure module can hold no constant for the signal that runs back from a
// channel nobody reads, so that wrap stays. The others go.
// CHECK-LABEL: ryl.pure_module @UnreadPure {
// CHECK-NEXT: ryl.pure_module.output "ready", %[[READY:.*]] : i1
// CHECK-NEXT: %[[D:.*]] = ryl.pure_module.input "d"
// CHECK-NEXT: %[[V:.*]] = ryl.pure_module.input "v"
// CHECK-NEXT: %{{.*}}, %[[READY]] = ryl.wrap.vr %[[D]], %[[V]] : i8
// CHECK-NEXT: }
ryl.pure_module @UnreadPure {
  ryl.pure_module.output "ready", %ready : i1
  %d = ryl.pure_module.input "d" : i8
  %v = ryl.pure_module.input "v" : i1
  %c, %ready = ryl.wrap.vr %d, %v : i8
  %fifo, %rden = ryl.wrap.fifo %d, %v : !Fifo
  %only = ryl.wrap.vo %d, %v : i8
}

// CHECK-LABEL: @LeftAlone(
vek.module @LeftAlone(input %d: i8, input %v: i1, output r: i1) {
  // CHECK-NEXT: ryl.wrap.vr
  // CHECK-NEXT: ryl.unwrap.vr
  // CHECK-NEXT: ryl.snoop.vr
  %snooped, %r0 = ryl.wrap.vr %d, %v : i8
  %0:2 = ryl.unwrap.vr %snooped, %v : i8
  %1:3 = ryl.snoop.vr %snooped : !ryl.channel<i8>

  // CHECK-NEXT: ryl.wrap.vr
  // CHECK-NEXT: ryl.unwrap.vr
  %loop, %ready = ryl.wrap.vr %d, %ready : i8
  %data, %valid = ryl.unwrap.vr %loop, %valid : i8

  // The consumer's ready is out of the producer's reach.
  // CHECK-NEXT: ryl.wrap.vr
  // CHECK: ryl.unwrap.vr
  %outer, %r = ryl.wrap.vr %d, %v : i8
  zov.if %v {
    %inner = gald.and %v, %valid : i1
    %2:2 = ryl.unwrap.vr %outer, %inner : i8
  }
  vek.output %r : i1
}

!C = !ryl.channel<i8>
!B = !ryl.bundle<[!C to "a", !C from "b", !C to "c"]>

// CHECK-LABEL: @Bundle(
// CHECK-NEXT: vek.output %x, %y, %z :
vek.module @Bundle(input %x: !C, input %y: !C, input %z: !C,
                   output a: !C, output b: !C, output c: !C) {
  %a, %c = ryl.bundle.unpack %y from %bundle : !B
  %bundle, %b = ryl.bundle.pack %x, %z : !B
  vek.output %a, %b, %c : !C, !C, !C
}

// CHECK-LABEL: @PackFirst(
// CHECK-NEXT: vek.output %x, %y, %z :
vek.module @PackFirst(input %x: !C, input %y: !C, input %z: !C,
                      output a: !C, output b: !C, output c: !C) {
  %bundle, %b = ryl.bundle.pack %x, %z : !B
  %a, %c = ryl.bundle.unpack %y from %bundle : !B
  vek.output %a, %b, %c : !C, !C, !C
}

// The channel goes out as a, comes back as b and goes out again as c.
// CHECK-LABEL: @Echo(
// CHECK-NEXT: vek.output %x :
vek.module @Echo(input %x: !C, output c: !C) {
  %bundle, %b = ryl.bundle.pack %x, %b : !B
  %a, %c = ryl.bundle.unpack %a from %bundle : !B
  vek.output %c : !C
}

// CHECK-LABEL: @BundleLoop(
// CHECK-NEXT: ryl.bundle.pack
// CHECK-NEXT: ryl.bundle.unpack
vek.module @BundleLoop(input %x: !C) {
  %bundle, %b = ryl.bundle.pack %b, %x : !B
  %a, %c = ryl.bundle.unpack %a from %bundle : !B
}

!S = !vek.struct<a: i8>
!W = !ryl.window<"w", !S, [<"", [<"a">]>]>
!Other = !ryl.window<"other", !S, [<"", [<"a">]>]>

// CHECK-LABEL: @Window(
// CHECK-NEXT: %[[FRAME:.*]] = ryl.window.unwrap %w
// CHECK-NEXT: %[[OTHER:.*]] = ryl.window.wrap %[[FRAME]] : !ryl.window<"other"
// CHECK-NEXT: vek.output %s, %w, %[[OTHER]] :
vek.module @Window(input %s: !S, input %w: !W,
                   output s: !S, output w: !W, output other: !Other) {
  %s2 = ryl.window.unwrap %wrapped : !W
  %wrapped = ryl.window.wrap %s : !W
  %frame = ryl.window.unwrap %w : !W
  %w2 = ryl.window.wrap %frame : !W
  %other = ryl.window.wrap %frame : !Other
  vek.output %s2, %w2, %other : !S, !W, !Other
}

// CHECK-LABEL: @WindowLoop(
// CHECK-NEXT: %[[W:.*]] = ryl.window.wrap %[[S:.*]] :
// CHECK-NEXT: %[[S]] = ryl.window.unwrap %[[W]]
vek.module @WindowLoop(output s: !S) {
  %w = ryl.window.wrap %s : !W
  %s = ryl.window.unwrap %w : !W
  vek.output %s : !S
}

// Channels carried through an array inside an array, a cast to their own type
// and an element moved into another array fold away, and each wrap meets the
// one unwrap that reads it: two readers of different elements are no clash.
// CHECK-LABEL: @Carried(
// CHECK-NEXT: vek.output %d0, %v0, %r0, %d1, %v1, %r1, %d2, %v2, %r2 :
!A = !vek.array<!ryl.channel<i8>, 2>
!AA = !vek.array<!A, 2>
!One = !vek.array<!ryl.channel<i8>, 1>
vek.module @Carried(input %d0: i8, input %v0: i1, input %r0: i1,
                    input %d1: i8, input %v1: i1, input %r1: i1,
                    input %d2: i8, input %v2: i1, input %r2: i1,
                    output d0: i8, output v0: i1, output r0: i1,
                    output d1: i8, output v1: i1, output r1: i1,
                    output d2: i8, output v2: i1, output r2: i1) {
  %data0, %valid0 = ryl.unwrap.vr %e0, %r0 : i8
  %e0 = vek.array_get %i0[%zero] : !A, i1
  %data1, %valid1 = ryl.unwrap.vr %e1, %r1 : i8
  %e1 = vek.array_get %i1[%one] : !A, i1
  %i0 = vek.array_get %outer[%one] : !AA, i1
  %i1 = vek.array_get %outer[%one] : !AA, i1
  %outer = vek.array_create %inner, %idle : !A
  %idle = vek.array_create %n, %n : !ryl.channel<i8>
  %inner = vek.array_create %c1, %c0 : !ryl.channel<i8>
  %data2, %valid2 = ryl.unwrap.vr %x, %r2 : i8
  %x = vek.array_get %moved[%zero] : !One, i1
  %moved = vek.array_create %same : !ryl.channel<i8>
  %same = vek.bitcast %c2 : !ryl.channel<i8> to !ryl.channel<i8>
  %c0, %ready0 = ryl.wrap.vr %d0, %v0 : i8
  %c1, %ready1 = ryl.wrap.vr %d1, %v1 : i8
  %c2, %ready2 = ryl.wrap.vr %d2, %v2 : i8
  %n = ryl.null : !ryl.channel<i8>
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  vek.output %data0, %valid0, %ready0, %data1, %valid1, %ready1,
      %data2, %valid2, %ready2 : i8, i1, i1, i8, i1, i1, i8, i1, i1
}

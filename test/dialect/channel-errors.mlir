// RUN: ryl-opt %s --split-input-file --verify-diagnostics

vek.module @M(input %d: i8, input %v: i1) {
  // expected-error @+1 {{only supports valid-ready signaling}}
  %c, %r = "ryl.wrap.vr"(%d, %v) : (i8, i1) -> (!ryl.channel<i8, FIFO>, i1)
}

// -----

vek.module @M(input %d: i8, input %v: i1) {
  // expected-error @+1 {{input and output types must match}}
  %c, %r = "ryl.wrap.vr"(%d, %v) : (i8, i1) -> (!ryl.channel<i4>, i1)
}

// -----

vek.module @M(input %d: i8, input %v: i1) {
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{channel used here}}
  %0:2 = ryl.unwrap.vr %c, %v : i8
  %1:2 = ryl.snoop.xact %c : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %2:2 = ryl.unwrap.vr %c, %v : i8
}

// -----

// Put into an array, the channel is consumed by each reader of its element:
// each get of it, and each get at an index that is not a constant. A get that
// only a snoop reads takes nothing.
vek.module @M(input %d: i8, input %v: i1, input %at: i1) {
  %zero = vek.constant 0 : i1
  %other, %r0 = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r1 = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %pair = vek.array_create %other, %c : !ryl.channel<i8>
  %watched = vek.array_get %pair[%zero] : !vek.array<!ryl.channel<i8>, 2>, i1
  %0:2 = ryl.snoop.xact %watched : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %some = vek.array_get %pair[%at] : !vek.array<!ryl.channel<i8>, 2>, i1
  %2:2 = ryl.unwrap.vr %some, %v : i8
  %again = vek.array_get %pair[%zero] : !vek.array<!ryl.channel<i8>, 2>, i1
  // expected-note @+1 {{channel used here}}
  %3:2 = ryl.unwrap.vr %again, %v : i8
}

// -----

// A channel is read by what reads it once the operations that only carry it on
// fold away: an array inside an array, a cast to its own type, and an element
// moved into another array. Each design is written wrap first and wrap last.

!A = !vek.array<!ryl.channel<i8>, 2>
!AA = !vek.array<!A, 2>
vek.module @Nested(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %n = ryl.null : !ryl.channel<i8>
  // expected-note @+1 {{the channel at index 0}}
  %inner = vek.array_create %n, %c : !ryl.channel<i8>
  %outer = vek.array_create %inner, %inner2 : !A
  %inner2 = vek.array_create %n, %n : !ryl.channel<i8>
  %i0 = vek.array_get %outer[%one] : !AA, i1
  %e0 = vek.array_get %i0[%zero] : !A, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %e0, %v : i8
  %i1 = vek.array_get %outer[%one] : !AA, i1
  %e1 = vek.array_get %i1[%zero] : !A, i1
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %e1, %v : i8
  %one = vek.constant 1 : i1
}

// -----

!A = !vek.array<!ryl.channel<i8>, 2>
!AA = !vek.array<!A, 2>
vek.module @NestedReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %e1, %v : i8
  %e1 = vek.array_get %i1[%zero] : !A, i1
  %i1 = vek.array_get %outer[%one] : !AA, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %e0, %v : i8
  %e0 = vek.array_get %i0[%zero] : !A, i1
  %i0 = vek.array_get %outer[%one] : !AA, i1
  %outer = vek.array_create %inner, %inner2 : !A
  %inner2 = vek.array_create %n, %n : !ryl.channel<i8>
  // expected-note @+1 {{the channel at index 0}}
  %inner = vek.array_create %n, %c : !ryl.channel<i8>
  %n = ryl.null : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %one = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
}

// -----

// A cast to an alias of the channel's own type folds away as well.
!Named = !vek.alias<@t::@C, !ryl.channel<i8>>
vek.module @Cast(input %d: i8, input %v: i1, output o: !Named) {
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %same = vek.bitcast %c : !ryl.channel<i8> to !ryl.channel<i8>
  %named = vek.bitcast %same : !ryl.channel<i8> to !Named
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %same, %v : i8
  // expected-note @+1 {{channel used here}}
  vek.output %named : !Named
}

// -----

vek.module @CastReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %same, %v : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %same, %v : i8
  %same = vek.bitcast %c : !ryl.channel<i8> to !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
}

// -----

!One = !vek.array<!ryl.channel<i8>, 1>
!Pair = !vek.array<!ryl.channel<i8>, 2>
vek.module @Moved(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  %n = ryl.null : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %pair = vek.array_create %n, %c : !ryl.channel<i8>
  %e = vek.array_get %pair[%zero] : !Pair, i1
  %one = vek.array_create %e : !ryl.channel<i8>
  %cast = vek.bitcast %one : !One to !One
  %x = vek.array_get %cast[%zero] : !One, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %x, %v : i8
  %y = vek.array_get %one[%zero] : !One, i1
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %y, %v : i8
}

// -----

!One = !vek.array<!ryl.channel<i8>, 1>
!Pair = !vek.array<!ryl.channel<i8>, 2>
vek.module @MovedReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %y, %v : i8
  %y = vek.array_get %one[%zero] : !One, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %x, %v : i8
  %x = vek.array_get %cast[%zero] : !One, i1
  %cast = vek.bitcast %one : !One to !One
  %one = vek.array_create %e : !ryl.channel<i8>
  %e = vek.array_get %pair[%zero] : !Pair, i1
  // expected-note @+1 {{the channel at index 0}}
  %pair = vek.array_create %n, %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %n = ryl.null : !ryl.channel<i8>
  %zero = vek.constant 0 : i1
}

// -----

// A bundle that is packed and unpacked carries its channels on both ways.
!B = !ryl.bundle<[!ryl.channel<i8> to "x", !ryl.channel<i8> from "y"]>
vek.module @Bundle(input %d: i8, input %v: i1, input %e: i8) {
  // expected-error @+1 {{channels must have at most one consumer}}
  %x, %rx = ryl.wrap.vr %d, %v : i8
  %b, %y = ryl.bundle.pack %x : !B
  %x2 = ryl.bundle.unpack %y2 from %b : !B
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %x2, %v : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %x2, %v : i8
  %y2, %ry = ryl.wrap.vr %e, %v : i8
  %w:2 = ryl.unwrap.vr %y, %v : i8
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "x", !ryl.channel<i8> from "y"]>
vek.module @BundleBack(input %d: i8, input %v: i1, input %e: i8) {
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %y, %v : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %y, %v : i8
  %b, %y = ryl.bundle.pack %x : !B
  %x2 = ryl.bundle.unpack %y2 from %b : !B
  %w:2 = ryl.unwrap.vr %x2, %v : i8
  // expected-error @+1 {{channels must have at most one consumer}}
  %y2, %ry = ryl.wrap.vr %e, %v : i8
  %x, %rx = ryl.wrap.vr %d, %v : i8
}

// -----

// A channel that is the data of another channel is read by what reads the data
// once the outer wrap and unwrap merge, for each signaling standard, and so is
// each channel of an array that is the data.
!F = !ryl.channel<!ryl.channel<i8>, FIFO>
!O = !ryl.channel<!ryl.channel<i8>, ValidOnly>
!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @Data(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %outer, %r2 = ryl.wrap.vr %c, %v : !ryl.channel<i8>
  %x:2 = ryl.unwrap.vr %outer, %v : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %x#0, %v : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %x#0, %v : i8

  // expected-error @+1 {{channels must have at most one consumer}}
  %f, %rf = ryl.wrap.vr %d, %v : i8
  %fifo, %rden = ryl.wrap.fifo %f, %v : !F
  %y:2 = ryl.unwrap.fifo %fifo, %v : !F
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %y#0, %v : i8
  // expected-note @+1 {{channel used here}}
  %u3:2 = ryl.unwrap.vr %y#0, %v : i8

  // expected-error @+1 {{channels must have at most one consumer}}
  %o, %ro = ryl.wrap.vr %d, %v : i8
  %only = ryl.wrap.vo %o, %v : !ryl.channel<i8>
  %z:2 = ryl.unwrap.vo %only : !O
  // expected-note @+1 {{channel used here}}
  %u4:2 = ryl.unwrap.vr %z#0, %v : i8
  // expected-note @+1 {{channel used here}}
  %u5:2 = ryl.unwrap.vr %z#0, %v : i8

  %n = ryl.null : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %a, %ra = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %pair = vek.array_create %n, %a : !ryl.channel<i8>
  %wrapped, %rp = ryl.wrap.vr %pair, %v : !P
  %w:2 = ryl.unwrap.vr %wrapped, %v : !P
  %e0 = vek.array_get %w#0[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u6:2 = ryl.unwrap.vr %e0, %v : i8
  %e1 = vek.array_get %w#0[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u7:2 = ryl.unwrap.vr %e1, %v : i8
}

// -----

!F = !ryl.channel<!ryl.channel<i8>, FIFO>
!O = !ryl.channel<!ryl.channel<i8>, ValidOnly>
!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @DataReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u7:2 = ryl.unwrap.vr %e1, %v : i8
  %e1 = vek.array_get %w#0[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u6:2 = ryl.unwrap.vr %e0, %v : i8
  %e0 = vek.array_get %w#0[%zero] : !P, i1
  %w:2 = ryl.unwrap.vr %wrapped, %v : !P
  %wrapped, %rp = ryl.wrap.vr %pair, %v : !P
  // expected-note @+1 {{the channel at index 0}}
  %pair = vek.array_create %n, %a : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %a, %ra = ryl.wrap.vr %d, %v : i8
  %n = ryl.null : !ryl.channel<i8>

  // expected-note @+1 {{channel used here}}
  %u5:2 = ryl.unwrap.vr %z#0, %v : i8
  // expected-note @+1 {{channel used here}}
  %u4:2 = ryl.unwrap.vr %z#0, %v : i8
  %z:2 = ryl.unwrap.vo %only : !O
  %only = ryl.wrap.vo %o, %v : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %o, %ro = ryl.wrap.vr %d, %v : i8

  // expected-note @+1 {{channel used here}}
  %u3:2 = ryl.unwrap.vr %y#0, %v : i8
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %y#0, %v : i8
  %y:2 = ryl.unwrap.fifo %fifo, %v : !F
  %fifo, %rden = ryl.wrap.fifo %f, %v : !F
  // expected-error @+1 {{channels must have at most one consumer}}
  %f, %rf = ryl.wrap.vr %d, %v : i8

  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %x#0, %v : i8
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %x#0, %v : i8
  %x:2 = ryl.unwrap.vr %outer, %v : !ryl.channel<i8>
  %outer, %r2 = ryl.wrap.vr %c, %v : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %zero = vek.constant 0 : i1
}

// -----

// A snoop's data is the data that its wrap takes, and so reads what is in it.
vek.module @SnoopData(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %seen, %v : i8
  %t, %seen = ryl.snoop.xact %outer : !ryl.channel<!ryl.channel<i8>>
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %x#0, %v : i8
  %x:2 = ryl.unwrap.vr %outer, %v : !ryl.channel<i8>
  %outer, %r2 = ryl.wrap.vr %c, %v : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
}

// -----

// A bundle carries its channels to its unpack through an array or a cast of
// the bundle too.
!B = !ryl.bundle<[!ryl.channel<i8> to "req"]>
!AB = !vek.array<!B, 1>
vek.module @BundleCarried(input %d: i8, input %v: i1) {
  %z = vek.constant 0 : i0
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %b = ryl.bundle.pack %c : !B
  %a = vek.array_create %b : !B
  %g = vek.array_get %a[%z] : !AB, i0
  %t = ryl.bundle.unpack from %g : !B
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %t, %v : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %t, %v : i8

  // expected-error @+1 {{channels must have at most one consumer}}
  %c2, %r2 = ryl.wrap.vr %d, %v : i8
  %b2 = ryl.bundle.pack %c2 : !B
  %cast = vek.bitcast %b2 : !B to !B
  %t2 = ryl.bundle.unpack from %cast : !B
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %t2, %v : i8
  // expected-note @+1 {{channel used here}}
  %u3:2 = ryl.unwrap.vr %t2, %v : i8
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "req"]>
!AB = !vek.array<!B, 1>
vek.module @BundleCarriedReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u3:2 = ryl.unwrap.vr %t2, %v : i8
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %t2, %v : i8
  %t2 = ryl.bundle.unpack from %cast : !B
  %cast = vek.bitcast %b2 : !B to !B
  %b2 = ryl.bundle.pack %c2 : !B
  // expected-error @+1 {{channels must have at most one consumer}}
  %c2, %r2 = ryl.wrap.vr %d, %v : i8

  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %t, %v : i8
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %t, %v : i8
  %t = ryl.bundle.unpack from %g : !B
  %g = vek.array_get %a[%z] : !AB, i0
  %a = vek.array_create %b : !B
  %b = ryl.bundle.pack %c : !B
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %z = vek.constant 0 : i0
}

// -----

// A loop of carriers that a channel enters: %q takes %x[1], which is %c, and
// puts it back at index 0, where %p reads it.
!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @Loop(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 1}}
  %x = vek.array_create %c, %q : !ryl.channel<i8>
  %q = vek.array_get %x[%one] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %q, %v : i8
  %p = vek.array_get %x[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %p, %v : i8
}

// -----

!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @LoopReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %p, %v : i8
  %p = vek.array_get %x[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %q, %v : i8
  %q = vek.array_get %x[%one] : !P, i1
  // expected-note @+1 {{the channel at index 1}}
  %x = vek.array_create %c, %q : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %one = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
}

// -----

// A get of its own element makes a channel that nothing produces: no fold can
// remove it, and the array would stay as a consumer of %c beside the unwrap
// that the get of %x[1] folds into. So would a cast of its own result.
!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @OwnSource(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  %c, %r = ryl.wrap.vr %d, %v : i8
  %x = vek.array_create %c, %q : !ryl.channel<i8>
  // expected-error @+1 {{'vek.array_get' op hands on a channel that nothing produces}}
  %q = vek.array_get %x[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %q, %v : i8
  %p = vek.array_get %x[%one] : !P, i1
  %u1:2 = ryl.unwrap.vr %p, %v : i8

  // expected-error @+1 {{'vek.bitcast' op hands on a channel that nothing produces}}
  %s = vek.bitcast %s : !ryl.channel<i8> to !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %s, %v : i8
}

// -----

!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @OwnSourceReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %s, %v : i8
  // expected-error @+1 {{'vek.bitcast' op hands on a channel that nothing produces}}
  %s = vek.bitcast %s : !ryl.channel<i8> to !ryl.channel<i8>

  %u1:2 = ryl.unwrap.vr %p, %v : i8
  %p = vek.array_get %x[%one] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %q, %v : i8
  // expected-error @+1 {{'vek.array_get' op hands on a channel that nothing produces}}
  %q = vek.array_get %x[%zero] : !P, i1
  %x = vek.array_create %c, %q : !ryl.channel<i8>
  %c, %r = ryl.wrap.vr %d, %v : i8
  %one = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
}

// -----

// A get that nothing reads takes nothing, even at an index that is not a
// constant.
!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @DeadGet(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  %n = ryl.null : !ryl.channel<i8>
  %c, %r = ryl.wrap.vr %d, %v : i8
  %x = vek.array_create %n, %c : !ryl.channel<i8>
  %e = vek.array_get %x[%zero] : !P, i1
  %u:2 = ryl.unwrap.vr %e, %v : i8
  %any = vek.array_get %x[%v] : !P, i1
}
vek.module @DeadGetReadersFirst(input %d: i8, input %v: i1) {
  %any = vek.array_get %x[%v] : !P, i1
  %u:2 = ryl.unwrap.vr %e, %v : i8
  %e = vek.array_get %x[%zero] : !P, i1
  %x = vek.array_create %n, %c : !ryl.channel<i8>
  %c, %r = ryl.wrap.vr %d, %v : i8
  %n = ryl.null : !ryl.channel<i8>
  %zero = vek.constant 0 : i1
}

// -----

// A record outside any module counts the readers of its channels.
ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
  %zero = vek.constant 0 : i1
  %d = vek.constant 0 : i8
  %v = vek.constant true
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %x = vek.array_create %c : !ryl.channel<i8>
  %g0 = vek.array_get %x[%zero] : !vek.array<!ryl.channel<i8>, 1>, i1
  %g1 = vek.array_get %x[%zero] : !vek.array<!ryl.channel<i8>, 1>, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %g0, %v : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %g1, %v : i8
}

// -----

// Nothing counts the readers of a wrap outside any module or record, whose
// body no verifier of ours reads: there the direct rule alone holds.
%d = vek.constant 0 : i8
%v = vek.constant true
// expected-error @+1 {{channels must have at most one consumer}}
%c, %r = ryl.wrap.vr %d, %v : i8
// expected-note @+1 {{channel used here}}
%u0:2 = ryl.unwrap.vr %c, %v : i8
// expected-note @+1 {{channel used here}}
%u1:2 = ryl.unwrap.vr %c, %v : i8

// -----

// The wrap reads its neighbours before they are verified, and so takes nothing
// of their types on trust.
vek.module @M(input %d: i8, input %v: i1) {
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{result #0 must be a bundle of channels, but got 'i0'}}
  %b:2 = "ryl.bundle.pack"(%c) : (!ryl.channel<i8>) -> (i0, !ryl.channel<i1>)
  %u = "ryl.bundle.unpack"(%b#0, %b#1) : (i0, !ryl.channel<i1>) -> !ryl.channel<i8>
}

// -----

vek.module @M(input %c: !ryl.channel<i8, FIFO>, input %r: i1) {
  // expected-error @+1 {{only supports valid-ready signaling}}
  %d, %v = "ryl.unwrap.vr"(%c, %r) : (!ryl.channel<i8, FIFO>, i1) -> (i8, i1)
}

// -----

vek.module @M(input %c: !ryl.channel<i8>, input %r: i1) {
  // expected-error @+1 {{input and output types must match}}
  %d, %v = "ryl.unwrap.vr"(%c, %r) : (!ryl.channel<i8>, i1) -> (i4, i1)
}

// -----

vek.module @M(input %d: i8, input %v: i1) {
  // expected-error @+1 {{can only wrap into FIFO type}}
  %c, %r = ryl.wrap.fifo %d, %v : !ryl.channel<i8>
}

// -----

vek.module @M(input %d: i8, input %v: i1) {
  // expected-error @+1 {{only supports FIFO signaling}}
  %c, %r = "ryl.wrap.fifo"(%d, %v) : (i8, i1) -> (!ryl.channel<i8>, i1)
}

// -----

vek.module @M(input %d: i8, input %v: i1) {
  // expected-error @+1 {{input and output types must match}}
  %c, %r = "ryl.wrap.fifo"(%d, %v) : (i8, i1) -> (!ryl.channel<i4, FIFO>, i1)
}

// -----

vek.module @M(input %c: !ryl.channel<i8>, input %r: i1) {
  // expected-error @+1 {{only supports FIFO signaling}}
  %d, %e = ryl.unwrap.fifo %c, %r : !ryl.channel<i8>
}

// -----

vek.module @M(input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{only supports ValidOnly signaling}}
  %d, %v = ryl.unwrap.vo %c : !ryl.channel<i8>
}

// -----

vek.module @M(input %c: i8) {
  // expected-error @+1 {{operand #0 must be an RYL channel, but got 'i8'}}
  %d, %v = ryl.unwrap.vo %c : i8
}

// -----

vek.module @M(input %w: i8) {
  // expected-error @+1 {{operand #0 must be a data window, but got 'i8'}}
  %f = ryl.window.unwrap %w : i8
}

// -----

vek.module @M(input %f: i8) {
  // expected-error @+1 {{Expected input type is '!vek.struct<a: i8>'}}
  %w = "ryl.window.wrap"(%f) : (i8) -> !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
vek.module @M(input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{bundle must be used}}
  %b = ryl.bundle.pack %c : !B
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
vek.module @M(input %b: !B) {
  // expected-error @+1 {{bundle must only be used once}}
  %0 = ryl.bundle.unpack from %b : !B
  %1 = ryl.bundle.unpack from %b : !B
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
vek.module @M(input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{'ryl.bundle.pack' op bundle must only be used once}}
  %b = ryl.bundle.pack %c : !B
  %0 = ryl.bundle.unpack from %b : !B
  %1 = ryl.bundle.unpack from %b : !B
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
vek.module @M(output b: !B) {
  // expected-error @+1 {{has 0 'to' channels, but the bundle has 1}}
  %b = "ryl.bundle.pack"() : () -> !B
  vek.output %b : !B
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
vek.module @M(input %b: !B) {
  // expected-error @+1 {{'to' channel "a" must have type '!ryl.channel<i8>', but has type '!ryl.channel<i4>'}}
  %c = "ryl.bundle.unpack"(%b) : (!B) -> !ryl.channel<i4>
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
vek.module @M(input %b: !B, input %x: !ryl.channel<i8>) {
  // expected-error @+1 {{has 1 'from' channels, but the bundle has 0}}
  %c = "ryl.bundle.unpack"(%b, %x) : (!B, !ryl.channel<i8>) -> !ryl.channel<i8>
}

// -----

vek.module @M(input %p: !zov.modport<@Bus::@side>) {
  // expected-error @+1 {{Could not find modport @Bus::@side in symbol table.}}
  %c = ryl.wrap.iface %p : !zov.modport<@Bus::@side> -> !ryl.channel<i8>
}

// -----

// A signal is no modport.
zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @ready : i1
  zov.signal @data : i8
}
vek.module @M(input %p: !zov.modport<@Bus::@data>) {
  // expected-error-re @+1 {{{{^}}Could not find modport @Bus::@data in symbol table.}}
  %c = ryl.wrap.iface %p : !zov.modport<@Bus::@data> -> !ryl.channel<i8>
}

// -----

// Any signaling needs all three signals.
zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}
vek.module @M(input %c: !ryl.channel<i8, ValidOnly>, input %p: !zov.modport<@Bus::@side>) {
  // expected-error @+1 {{'ryl.unwrap.iface' op Interface is not a valid RYL interface.}}
  ryl.unwrap.iface %c into %p : (!ryl.channel<i8, ValidOnly>, !zov.modport<@Bus::@side>)
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}
vek.module @M(input %p: !zov.modport<@Bus::@side>) {
  // expected-error @+1 {{Interface is not a valid RYL interface.}}
  %c = ryl.wrap.iface %p : !zov.modport<@Bus::@side> -> !ryl.channel<i8>
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @ready : i1
  zov.signal @data : i16
  zov.modport @side inputs [] outputs []
}
vek.module @M(input %p: !zov.modport<@Bus::@side>, input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{Operation specifies '!ryl.channel<i8>' but type inside doesn't match interface data type 'i16'.}}
  ryl.unwrap.iface %c into %p : (!ryl.channel<i8>, !zov.modport<@Bus::@side>)
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{input and output data types must match}}
  %0 = ryl.buffer %clk, %rst, %c : !ryl.channel<i8> -> !ryl.channel<i4>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{currently only supports channels with zero data delay}}
  %0 = ryl.buffer %clk, %rst, %c : !ryl.channel<i8> -> !ryl.channel<i8, FIFO(1)>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{input and output types must match}}
  %0 = ryl.fifo in %c clk %clk rst %rst depth 4 : <i8> -> <i4>
}

// -----

vek.module @M(input %c: !ryl.channel<i8, FIFO>) {
  // expected-error @+1 {{only supports valid-ready signaling}}
  %0:3 = ryl.snoop.vr %c : !ryl.channel<i8, FIFO>
}

// -----

vek.module @M(input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{input and output types must match}}
  %0:3 = "ryl.snoop.vr"(%c) : (!ryl.channel<i8>) -> (i1, i1, i4)
}

// -----

vek.module @M(input %c: !ryl.channel<i8, FIFO>) {
  // expected-error @+1 {{input and output types must match}}
  %0:2 = "ryl.snoop.xact"(%c) : (!ryl.channel<i8, FIFO>) -> (i1, i4)
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8, FIFO>) {
  // expected-error @+1 {{only supports valid-ready signaling}}
  ryl.cosim.to_host %clk, %rst, %c, "id" : !ryl.channel<i8, FIFO>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+1 {{only supports valid-ready signaling}}
  %c = ryl.cosim.from_host %clk, %rst, "id" : !ryl.channel<i8, FIFO>
}

// RUN: ryl-opt %s --split-input-file --verify-diagnostics

// Each pass hands channels and bundles on by rewrites of its own, and a design
// that verifies must stay valid through each pass alone: these are refused on
// reading, in both orders of the body, because one pass would leave a channel
// with two readers or a bundle with none or two.

// A get at any index that only a snoop reads stays, and reads the whole array.
!P = !vek.array<!ryl.channel<i8>, 2>
vek.module @SnoopedGet(input %d: i8, input %v: i1, output sv: i1, output sr: i1, output sd: i8) {
  %zero = vek.constant 0 : i1
  %n = ryl.null : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %x = vek.array_create %n, %c : !ryl.channel<i8>
  %e = vek.array_get %x[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %e, %v : i8
  // expected-note @+1 {{channel used here}}
  %any = vek.array_get %x[%v] : !P, i1
  %s:3 = ryl.snoop.vr %any : !ryl.channel<i8>
  vek.output %s#0, %s#1, %s#2 : i1, i1, i8
}
vek.module @SnoopedGetReadersFirst(input %d: i8, input %v: i1, output sv: i1, output sr: i1, output sd: i8) {
  %s:3 = ryl.snoop.vr %any : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %any = vek.array_get %x[%v] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %e, %v : i8
  %e = vek.array_get %x[%zero] : !P, i1
  // expected-note @+1 {{the channel at index 0}}
  %x = vek.array_create %n, %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %n = ryl.null : !ryl.channel<i8>
  %zero = vek.constant 0 : i1
  vek.output %s#0, %s#1, %s#2 : i1, i1, i8
}

// -----

// An outer pair that takes its own ready does not cancel, so the outer wrap reads the array.
!A = !vek.array<!ryl.channel<i8>, 1>
vek.module @OwnReady(input %d: i8, input %v: i1) {
  %z = vek.constant 0 : i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %o, %ro = ryl.wrap.vr %a, %v : !A
  %x:2 = ryl.unwrap.vr %o, %ro : !A
  %g = vek.array_get %a[%z] : !A, i1
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
}
vek.module @OwnReadyReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
  %g = vek.array_get %a[%z] : !A, i1
  %x:2 = ryl.unwrap.vr %o, %ro : !A
  // expected-note @+1 {{channel used here}}
  %o, %ro = ryl.wrap.vr %a, %v : !A
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %z = vek.constant 0 : i1
}

// -----

// An outer unwrap in a record that takes a ready made there is out of reach.
!A = !vek.array<!ryl.channel<i8>, 1>
vek.module @RecordReady(input %d: i8, input %v: i1, output ro: i1) {
  %z = vek.constant 0 : i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %o, %ro = ryl.wrap.vr %a, %v : !A
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %t = vek.constant true
    %x:2 = ryl.unwrap.vr %o, %t : !A
  }
  %g = vek.array_get %a[%z] : !A, i1
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
  vek.output %ro : i1
}
vek.module @RecordReadyReadersFirst(input %d: i8, input %v: i1, output ro: i1) {
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
  %g = vek.array_get %a[%z] : !A, i1
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %t = vek.constant true
    %x:2 = ryl.unwrap.vr %o, %t : !A
  }
  // expected-note @+1 {{channel used here}}
  %o, %ro = ryl.wrap.vr %a, %v : !A
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %z = vek.constant 0 : i1
  vek.output %ro : i1
}

// -----

// A snoop of the outer channel keeps the pair apart.
!A = !vek.array<!ryl.channel<i8>, 1>
vek.module @SnoopedPair(input %d: i8, input %v: i1, output t: i1) {
  %z = vek.constant 0 : i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %o, %ro = ryl.wrap.vr %a, %v : !A
  %x:2 = ryl.unwrap.vr %o, %v : !A
  %s:3 = ryl.snoop.vr %o : !ryl.channel<!A>
  %g = vek.array_get %a[%z] : !A, i1
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
  vek.output %s#0 : i1
}
vek.module @SnoopedValidOnlyPairReadersFirst(input %d: i8, input %v: i1, output t: i1) {
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
  %g = vek.array_get %a[%z] : !A, i1
  %s:2 = ryl.snoop.xact %o : !ryl.channel<!A, ValidOnly>
  %x:2 = ryl.unwrap.vo %o : !ryl.channel<!A, ValidOnly>
  // expected-note @+1 {{channel used here}}
  %o = ryl.wrap.vo %a, %v : !A
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %z = vek.constant 0 : i1
  vek.output %s#0 : i1
}

// -----

// An unpack that takes its own pack's from channel does not cancel.
!A = !vek.array<!ryl.channel<i8>, 1>
!B = !ryl.bundle<[!ryl.channel<i8> to "t", !ryl.channel<i8> from "f"]>
vek.module @OwnFrom(input %d: i8, input %v: i1) {
  %z = vek.constant 0 : i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  %g1 = vek.array_get %a[%z] : !A, i1
  // expected-note @+1 {{channel used here}}
  %b, %f = ryl.bundle.pack %g1 : !B
  %t = ryl.bundle.unpack %f from %b : !B
  %g = vek.array_get %a[%z] : !A, i1
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
}
vek.module @OwnFromReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %g, %v : i8
  %g = vek.array_get %a[%z] : !A, i1
  %t = ryl.bundle.unpack %f from %b : !B
  // expected-note @+1 {{channel used here}}
  %b, %f = ryl.bundle.pack %g1 : !B
  %g1 = vek.array_get %a[%z] : !A, i1
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %z = vek.constant 0 : i1
}

// -----

// lower-ryl-bundles folds the cast but keeps the pairs, so both outer wraps read the channel.
vek.module @CastThenPairs(input %d: i8, input %v: i1) {
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %s = vek.bitcast %c : !ryl.channel<i8> to !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %o1, %r1 = ryl.wrap.vr %s, %v : !ryl.channel<i8>
  %x1:2 = ryl.unwrap.vr %o1, %v : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %o2, %r2 = ryl.wrap.vr %s, %v : !ryl.channel<i8>
  %x2:2 = ryl.unwrap.vr %o2, %v : !ryl.channel<i8>
}
!A = !vek.array<!ryl.channel<i8>, 1>
vek.module @CastThenArrayPairsReadersFirst(input %d: i8, input %v: i1) {
  %x2:2 = ryl.unwrap.vr %o2, %v : !A
  // expected-note @+1 {{channel used here}}
  %o2, %r2 = ryl.wrap.vr %s, %v : !A
  %x1:2 = ryl.unwrap.vr %o1, %v : !A
  // expected-note @+1 {{channel used here}}
  %o1, %r1 = ryl.wrap.vr %s, %v : !A
  %s = vek.bitcast %a : !A to !A
  // expected-note @+1 {{the channel at index 0}}
  %a = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
}

// -----

// An index that folds to a constant makes the get fold, and its readers the channel's.
!A = !vek.array<!ryl.channel<i8>, 1>
vek.module @FoldedIndex(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  %i = vek.bitcast %zero : i1 to i1
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{the channel at index 0}}
  %x = vek.array_create %c : !ryl.channel<i8>
  %e = vek.array_get %x[%i] : !A, i1
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %e, %v : i8
  // expected-note @+1 {{channel used here}}
  %w:2 = ryl.unwrap.vr %e, %v : i8
}
!I = !vek.array<i1, 2>
vek.module @IndexFromArrayReadersFirst(input %d: i8, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %w:2 = ryl.unwrap.vr %e, %v : i8
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %e, %v : i8
  %e = vek.array_get %x[%i] : !A, i1
  // expected-note @+1 {{the channel at index 0}}
  %x = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %i = vek.array_get %is[%zero] : !I, i1
  %is = vek.array_create %one, %zero : i1
  %one = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
}

// -----

// A bundle that reaches no unpack once the carriers fold.
!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
vek.module @UnreadBundles(input %d: i8, input %v: i1) {
  %c0, %r0 = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{bundle must be used}}
  %b0 = ryl.bundle.pack %c0 : !B
  %a = vek.array_create %b0 : !B
  %c1, %r1 = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{bundle must be used}}
  %b1 = ryl.bundle.pack %c1 : !B
  %k = vek.bitcast %b1 : !B to !B
  %c2, %r2 = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{bundle must be used}}
  %b2 = ryl.bundle.pack %c2 : !B
  %o, %ro = ryl.wrap.vr %b2, %v : !B
}
vek.module @UnreadBundlesReadersFirst(input %d: i8, input %v: i1) {
  %o, %ro = ryl.wrap.vr %b2, %v : !B
  // expected-error @+1 {{bundle must be used}}
  %b2 = ryl.bundle.pack %c2 : !B
  %c2, %r2 = ryl.wrap.vr %d, %v : i8
  %k = vek.bitcast %b1 : !B to !B
  // expected-error @+1 {{bundle must be used}}
  %b1 = ryl.bundle.pack %c1 : !B
  %c1, %r1 = ryl.wrap.vr %d, %v : i8
  %a = vek.array_create %b0 : !B
  // expected-error @+1 {{bundle must be used}}
  %b0 = ryl.bundle.pack %c0 : !B
  %c0, %r0 = ryl.wrap.vr %d, %v : i8
}

// -----

// A bundle that reaches two unpacks once the carriers fold.
!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
!AB = !vek.array<!B, 1>
vek.module @TwiceReadBundles(input %d: i8, input %v: i1) {
  %zero = vek.constant 0 : i1
  %c0, %r0 = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{bundle must only be used once}}
  %b0 = ryl.bundle.pack %c0 : !B
  %a = vek.array_create %b0 : !B
  %g1 = vek.array_get %a[%zero] : !AB, i1
  %g2 = vek.array_get %a[%zero] : !AB, i1
  // expected-note @+1 {{bundle used here}}
  %t1 = ryl.bundle.unpack from %g1 : !B
  // expected-note @+1 {{bundle used here}}
  %t2 = ryl.bundle.unpack from %g2 : !B
  %c1, %r1 = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{bundle must only be used once}}
  %b1 = ryl.bundle.pack %c1 : !B
  %k = vek.bitcast %b1 : !B to !B
  %k1 = vek.bitcast %k : !B to !B
  %k2 = vek.bitcast %k : !B to !B
  // expected-note @+1 {{bundle used here}}
  %t3 = ryl.bundle.unpack from %k1 : !B
  // expected-note @+1 {{bundle used here}}
  %t4 = ryl.bundle.unpack from %k2 : !B
  %c2, %r2 = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{bundle must only be used once}}
  %b2 = ryl.bundle.pack %c2 : !B
  %o, %ro = ryl.wrap.vr %b2, %v : !B
  %x:2 = ryl.unwrap.vr %o, %v : !B
  %m1 = vek.bitcast %x#0 : !B to !B
  %m2 = vek.bitcast %x#0 : !B to !B
  // The unwrap's bundle has the same two readers where the pair stays.
  // expected-error @+2 {{bundle must only be used once}}
  // expected-note @+1 {{bundle used here}}
  %t5 = ryl.bundle.unpack from %m1 : !B
  // expected-note @+1 {{bundle used here}}
  %t6 = ryl.bundle.unpack from %m2 : !B
}
vek.module @TwiceReadBundlesReadersFirst(input %d: i8, input %v: i1) {
  // expected-error @+2 {{bundle must only be used once}}
  // expected-note @+1 {{bundle used here}}
  %t6 = ryl.bundle.unpack from %m2 : !B
  // expected-note @+1 {{bundle used here}}
  %t5 = ryl.bundle.unpack from %m1 : !B
  %m2 = vek.bitcast %x#0 : !B to !B
  %m1 = vek.bitcast %x#0 : !B to !B
  %x:2 = ryl.unwrap.vr %o, %v : !B
  %o, %ro = ryl.wrap.vr %b2, %v : !B
  // expected-error @+1 {{bundle must only be used once}}
  %b2 = ryl.bundle.pack %c2 : !B
  %c2, %r2 = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{bundle used here}}
  %t4 = ryl.bundle.unpack from %k2 : !B
  // expected-note @+1 {{bundle used here}}
  %t3 = ryl.bundle.unpack from %k1 : !B
  %k2 = vek.bitcast %k : !B to !B
  %k1 = vek.bitcast %k : !B to !B
  %k = vek.bitcast %b1 : !B to !B
  // expected-error @+1 {{bundle must only be used once}}
  %b1 = ryl.bundle.pack %c1 : !B
  %c1, %r1 = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{bundle used here}}
  %t2 = ryl.bundle.unpack from %g2 : !B
  // expected-note @+1 {{bundle used here}}
  %t1 = ryl.bundle.unpack from %g1 : !B
  %g2 = vek.array_get %a[%zero] : !AB, i1
  %g1 = vek.array_get %a[%zero] : !AB, i1
  %a = vek.array_create %b0 : !B
  // expected-error @+1 {{bundle must only be used once}}
  %b0 = ryl.bundle.pack %c0 : !B
  %c0, %r0 = ryl.wrap.vr %d, %v : i8
  %zero = vek.constant 0 : i1
}

// -----

// A get at an index that is not a constant reads every bundle of the array
// once, and its own bundle reaches one unpack.
!B = !ryl.bundle<[!ryl.channel<i8> to "req"]>
!PB = !vek.array<!B, 2>
vek.module @AnyBundle(input %d: i8, input %v: i1, input %i: i1) {
  %c0, %r0 = ryl.wrap.vr %d, %v : i8
  %b0 = ryl.bundle.pack %c0 : !B
  %c1, %r1 = ryl.wrap.vr %d, %v : i8
  %b1 = ryl.bundle.pack %c1 : !B
  %a = vek.array_create %b1, %b0 : !B
  %g = vek.array_get %a[%i] : !PB, i1
  %t = ryl.bundle.unpack from %g : !B
}

// -----

// ryl-clean-metadata erases the record, and with it the unwrap that cancels
// the first outer wrap; lower-ryl-bundles folds the cast and keeps both pairs.
vek.module @RecordPair(input %d: i8, input %v: i1) {
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
  %s = vek.bitcast %c : !ryl.channel<i8> to !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %o1, %r1 = ryl.wrap.vr %s, %v : !ryl.channel<i8>
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %t = vek.constant true
    %x1:2 = ryl.unwrap.vr %o1, %t : !ryl.channel<i8>
  }
  // expected-note @+1 {{channel used here}}
  %o2, %r2 = ryl.wrap.vr %s, %v : !ryl.channel<i8>
  %x2:2 = ryl.unwrap.vr %o2, %v : !ryl.channel<i8>
}
vek.module @RecordPairReadersFirst(input %d: i8, input %v: i1) {
  %x2:2 = ryl.unwrap.vr %o2, %v : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %o2, %r2 = ryl.wrap.vr %s, %v : !ryl.channel<i8>
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %t = vek.constant true
    %x1:2 = ryl.unwrap.vr %o1, %t : !ryl.channel<i8>
  }
  // expected-note @+1 {{channel used here}}
  %o1, %r1 = ryl.wrap.vr %s, %v : !ryl.channel<i8>
  %s = vek.bitcast %c : !ryl.channel<i8> to !ryl.channel<i8>
  // expected-error @+1 {{channels must have at most one consumer}}
  %c, %r = ryl.wrap.vr %d, %v : i8
}

// -----

// A bundle packed outside a record and unpacked in it has no reader once
// ryl-clean-metadata erases the record.
!B = !ryl.bundle<[!ryl.channel<i8> to "req"]>
vek.module @BundleIntoRecord(input %d: i8, input %v: i1) {
  %c, %r = ryl.wrap.vr %d, %v : i8
  // expected-error @+1 {{bundle must be used}}
  %b = ryl.bundle.pack %c : !B
  ryl.manifest.service_impl #ryl.appid<"svc"> by "gen" with {} {
    %t = ryl.bundle.unpack from %b : !B
  }
}

// -----

// Nothing counts the readers in the top-level module's body, where a channel
// that is its own source through an array verifies.
%zero = vek.constant 0 : i1
%v = vek.constant true
%d = vek.constant 0 : i8
%c, %r = ryl.wrap.vr %d, %v : i8
%x = vek.array_create %c, %q : !ryl.channel<i8>
%q = vek.array_get %x[%zero] : !vek.array<!ryl.channel<i8>, 2>, i1
%u:2 = ryl.unwrap.vr %q, %v : i8

// -----

// A bundle that no pack makes is reported at the first unpack that reads it.
!B = !ryl.bundle<[!ryl.channel<i8> to "req"]>
!AB = !vek.array<!B, 1>
vek.module.extern @Source(output b: !B)
vek.module @InstanceBundle() {
  %zero = vek.constant 0 : i1
  %b = vek.instance "source" of @Source() -> (b: !B)
  %a = vek.array_create %b : !B
  %g1 = vek.array_get %a[%zero] : !AB, i1
  %g2 = vek.array_get %a[%zero] : !AB, i1
  // expected-error @+2 {{bundle must only be used once}}
  // expected-note @+1 {{bundle used here}}
  %t1 = ryl.bundle.unpack from %g1 : !B
  // expected-note @+1 {{bundle used here}}
  %t2 = ryl.bundle.unpack from %g2 : !B
}
vek.module @InstanceBundleReadersFirst() {
  // expected-error @+2 {{bundle must only be used once}}
  // expected-note @+1 {{bundle used here}}
  %t2 = ryl.bundle.unpack from %g2 : !B
  // expected-note @+1 {{bundle used here}}
  %t1 = ryl.bundle.unpack from %g1 : !B
  %g2 = vek.array_get %a[%zero] : !AB, i1
  %g1 = vek.array_get %a[%zero] : !AB, i1
  %a = vek.array_create %b : !B
  %b = vek.instance "source" of @Source() -> (b: !B)
  %zero = vek.constant 0 : i1
}

// -----

// A bundle that only a loop of carriers hands on has no producer, as a channel
// would not.
!B = !ryl.bundle<[!ryl.channel<i8> to "a"]>
!AB = !vek.array<!B, 1>
vek.module @BundleLoop() {
  %zero = vek.constant 0 : i0
  %a = vek.array_create %loop : !B
  %same = vek.bitcast %a : !AB to !AB
  // expected-error @+1 {{hands on a channel that nothing produces}}
  %loop = vek.array_get %same[%zero] : !AB, i0
  %g = vek.array_get %same[%zero] : !AB, i0
  // expected-note @+1 {{channel used here}}
  %t = ryl.bundle.unpack from %g : !B
}
vek.module @BundleLoopReadersFirst() {
  // expected-note @+1 {{channel used here}}
  %t = ryl.bundle.unpack from %g : !B
  // The error goes to the first of the loop's operations in the body.
  // expected-error @+1 {{hands on a channel that nothing produces}}
  %g = vek.array_get %same[%zero] : !AB, i0
  %loop = vek.array_get %same[%zero] : !AB, i0
  %same = vek.bitcast %a : !AB to !AB
  %a = vek.array_create %loop : !B
  %zero = vek.constant 0 : i0
}

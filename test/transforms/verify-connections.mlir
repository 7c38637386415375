// RUN: ryl-opt %s --verify-ryl-connections --verify-diagnostics
// RUN: ryl-opt %s --verify-diagnostics \
// RUN:   --pass-pipeline='builtin.module(vek.module(verify-ryl-connections))'

!B = !ryl.bundle<[]>
!C = !ryl.channel<i8>
vek.module.extern @Source(output b: !B)
vek.module.extern @Sink(input a: !B, input b: !B)

vek.module @Top(input %port: !B, output a: !C, output b: !C) {
  // expected-error @+1 {{bundles must have exactly one use}}
  %unused = vek.instance "unused" of @Source () -> (b: !B)
  // expected-error @+1 {{bundles must have exactly one use}}
  %twice = vek.instance "twice" of @Source () -> (b: !B)
  %once = vek.instance "once" of @Source () -> (b: !B)
  // expected-note @+1 {{bundle used here}}
  vek.instance "a" of @Sink (a: !B = %twice, b: !B = %port)
  // expected-note @+1 {{bundle used here}}
  vek.instance "b" of @Sink (a: !B = %twice, b: !B = %port)
  ryl.bundle.unpack from %once : !B

  %snooped = ryl.null : !C
  %1:3 = ryl.snoop.vr %snooped : !C
  // expected-error @+1 {{'ryl.null' op channels must have at most one consumer}}
  %forked = ryl.null : !C
  // expected-note @+1 {{channel used here}}
  %2 = vek.array_create %forked : !C
  // expected-note @+1 {{channel used here}}
  vek.output %snooped, %forked : !C, !C
}

// Each channel of an array of channels has one consumer too.
!Pair = !vek.array<!C, 2>
vek.module.extern @Pair(output c: !Pair)
vek.module.extern @Take(input c: !C)
vek.module.extern @TakeAll(input c: !Pair)

vek.module @Arrays() {
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  %true = vek.constant true

  // expected-error @+2 {{'vek.instance' op channels must have at most one consumer}}
  // expected-note @+1 {{the channel at index 1}}
  %gets = vek.instance "gets" of @Pair () -> (c: !Pair)
  // A get that only a snoop reads takes nothing.
  %first = vek.array_get %gets[%zero] : !Pair, i1
  %watched = vek.array_get %gets[%zero] : !Pair, i1
  %0:2 = ryl.snoop.xact %watched : !C
  // expected-note @+1 {{channel used here}}
  %second = vek.array_get %gets[%one] : !Pair, i1
  // expected-note @+1 {{channel used here}}
  %again = vek.array_get %gets[%true] : !Pair, i1
  vek.instance "first" of @Take (c: !C = %first)
  vek.instance "second" of @Take (c: !C = %second)
  vek.instance "again" of @Take (c: !C = %again)

  // The whole array takes each of its channels.
  // expected-error @+2 {{'vek.instance' op channels must have at most one consumer}}
  // expected-note @+1 {{the channel at index 0}}
  %whole = vek.instance "whole" of @Pair () -> (c: !Pair)
  // expected-note @+1 {{channel used here}}
  vek.instance "all" of @TakeAll (c: !Pair = %whole)
  // expected-note @+1 {{channel used here}}
  %part = vek.array_get %whole[%zero] : !Pair, i1
  vek.instance "part" of @Take (c: !C = %part)

  // So does a get that may read any of them: at an index past the end, or at
  // one that is not a constant.
  %two = vek.constant 2 : i2
  // expected-error @+2 {{'vek.instance' op channels must have at most one consumer}}
  // expected-note @+1 {{the channel at index 1}}
  %beyond = vek.instance "beyond" of @Pair () -> (c: !Pair)
  // expected-note @+1 {{channel used here}}
  %outside = vek.array_get %beyond[%two] : !Pair, i2
  // expected-note @+1 {{channel used here}}
  %inside = vek.array_get %beyond[%one] : !Pair, i1
  vek.instance "outside" of @Take (c: !C = %outside)
  vek.instance "inside" of @Take (c: !C = %inside)
}

vek.module @AnyIndex(input %at: i1) {
  %zero = vek.constant 0 : i1
  // expected-error @+2 {{'vek.instance' op channels must have at most one consumer}}
  // expected-note @+1 {{the channel at index 0}}
  %pair = vek.instance "pair" of @Pair () -> (c: !Pair)
  // expected-note @+1 {{channel used here}}
  %some = vek.array_get %pair[%at] : !Pair, i1
  // expected-note @+1 {{channel used here}}
  %first = vek.array_get %pair[%zero] : !Pair, i1
  vek.instance "some" of @Take (c: !C = %some)
  vek.instance "first" of @Take (c: !C = %first)
}

// An alias is the type it names: of a channel, of an array of channels, and of
// a bundle.
!AC = !vek.alias<@t::@C, !C>
!APair = !vek.array<!AC, 2>
!AllPair = !vek.alias<@t::@Pair, !Pair>
!AB = !vek.alias<@t::@B, !B>
vek.module.extern @AliasChannel(output c: !AC)
vek.module.extern @AliasChannels(output p: !APair)
vek.module.extern @AliasArray(output a: !AllPair)
vek.module.extern @AliasBundle(output b: !AB)
vek.module.extern @AliasTake(input c: !AC)
vek.module.extern @AliasTakeAll(input a: !AllPair)
vek.module.extern @AliasTakeBundle(input b: !AB)

vek.module @Aliases() {
  %zero = vek.constant 0 : i1
  // expected-error @+1 {{'vek.instance' op channels must have at most one consumer}}
  %c = vek.instance "c" of @AliasChannel () -> (c: !AC)
  // expected-note @+1 {{channel used here}}
  vek.instance "c0" of @AliasTake (c: !AC = %c)
  // expected-note @+1 {{channel used here}}
  vek.instance "c1" of @AliasTake (c: !AC = %c)

  // expected-error @+2 {{'vek.instance' op channels must have at most one consumer}}
  // expected-note @+1 {{the channel at index 0}}
  %p = vek.instance "p" of @AliasChannels () -> (p: !APair)
  // expected-note @+1 {{channel used here}}
  %first = vek.array_get %p[%zero] : !APair, i1
  // expected-note @+1 {{channel used here}}
  %again = vek.array_get %p[%zero] : !APair, i1
  vek.instance "first" of @AliasTake (c: !AC = %first)
  vek.instance "again" of @AliasTake (c: !AC = %again)

  // expected-error @+1 {{'vek.instance' op channels must have at most one consumer}}
  %a = vek.instance "a" of @AliasArray () -> (a: !AllPair)
  // expected-note @+1 {{channel used here}}
  vek.instance "a0" of @AliasTakeAll (a: !AllPair = %a)
  // expected-note @+1 {{channel used here}}
  vek.instance "a1" of @AliasTakeAll (a: !AllPair = %a)

  // expected-error @+1 {{bundles must have exactly one use}}
  %b = vek.instance "b" of @AliasBundle () -> (b: !AB)
  // expected-note @+1 {{bundle used here}}
  vek.instance "b0" of @AliasTakeBundle (b: !AB = %b)
  // expected-note @+1 {{bundle used here}}
  vek.instance "b1" of @AliasTakeBundle (b: !AB = %b)
}

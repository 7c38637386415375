// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-ports

// expected-error @+1 {{cannot lower array-of-channels port with a non-constant or zero-length size}}
vek.module.extern @M(
    // expected-note @+1 {{}}
    input p: !vek.array<!ryl.channel<i8>, 0>)

// -----

// expected-error @+1 {{cannot lower array-of-channels port with a non-constant or zero-length size}}
vek.module.extern @M(
    // expected-note @+1 {{}}
    input p: !vek.array<!ryl.channel<i8>, #vek.param_ref<"N", i32>>)

// -----

// A channel deeper than one array, behind an alias or not.

// expected-error @+1 {{cannot lower port containing channels nested inside an aggregate other than a single array of channels}}
vek.module.extern @M(
    // expected-note @+1 {{port 'p' has type '!vek.array<!vek.struct<c: !ryl.channel<i8>>, 2>'}}
    input p: !vek.array<!vek.struct<c: !ryl.channel<i8>>, 2>)

// -----

// expected-error @+1 {{cannot lower port containing channels nested inside an aggregate other than a single array of channels}}
vek.module @M(
    // expected-note @+1 {{port 'p' has type '!vek.array<!vek.array<!ryl.channel<i8>, 2>, 2>'}}
    input %p: !vek.alias<@t::@P, !vek.array<!vek.array<!ryl.channel<i8>, 2>, 2>>) {}

// -----

// A channel of channels has no wires to become, and an alias in its data would
// be seen through on one side of a wrap but not on the other. The refusal
// names the port and points at it.
vek.module @M(
    input %p: !vek.alias<@t::@D, !ryl.channel<i8>>,
    // expected-error @+1 {{port 'c' of type '!ryl.channel<!vek.alias<@t::@C, !ryl.channel<i8>>>' has a channel whose data holds a channel or a bundle behind an alias, which the port lowering cannot look through}}
    input %c: !ryl.channel<!vek.alias<@t::@C, !ryl.channel<i8>>>) {
  %d, %v = ryl.unwrap.vr %c, %r : !vek.alias<@t::@C, !ryl.channel<i8>>
  %r = vek.constant true
}

// -----

vek.module.extern @M(
    input p: !vek.alias<@t::@D, !ryl.channel<i8>>,
    // expected-error @+1 {{port 'b' of type '!ryl.bundle<[!ryl.channel<!vek.alias<@t::@B, !ryl.bundle<[]>>> to "x"]>' has a channel whose data holds a channel or a bundle behind an alias}}
    output b: !ryl.bundle<[!ryl.channel<!vek.alias<@t::@B, !ryl.bundle<[]>>> to "x"]>)

// -----

// A marked module exchanges each channel through an interface, whose data
// signal would itself be a channel or hold one. The refusal sees through
// aliases, and is the same whether anything instantiates the module or not;
// the unmarked module splits its port into wires and is left alone here.
vek.module.extern @Marked(
    // expected-error @+1 {{port 'a' of type '!ryl.channel<!ryl.channel<i8>>' has a channel whose data holds a channel or a bundle, which no interface signal can carry}}
    input a: !ryl.channel<!ryl.channel<i8>>,
    input ok: !ryl.channel<i8>,
    // expected-error @+1 {{port 's' of type '!ryl.channel<!vek.struct<x: i8, c: !ryl.channel<i1>>>' has a channel whose data holds}}
    output s: !ryl.channel<!vek.struct<x: i8, c: !ryl.channel<i1>>>,
    // expected-error @+1 {{port 'n' of type '!vek.alias<@t::@N, !ryl.channel<!ryl.channel<i8>>>' has a channel whose data holds}}
    input n: !vek.alias<@t::@N, !ryl.channel<!ryl.channel<i8>>>,
    // expected-error @+1 {{port 'h' of type '!ryl.channel<!vek.alias<@t::@S, !vek.struct<c: !ryl.channel<i8>>>>' has a channel whose data holds}}
    input h: !ryl.channel<!vek.alias<@t::@S, !vek.struct<c: !ryl.channel<i8>>>>,
    // expected-error @+1 {{port 'b' of type '!ryl.channel<!ryl.bundle<[]>>' has a channel whose data holds}}
    output b: !ryl.channel<!ryl.bundle<[]>>) attributes {ryl.bundle}
vek.module.extern @Unmarked(input a: !ryl.channel<!ryl.channel<i8>>)
vek.module @Top(input %a: !ryl.channel<!ryl.channel<i8>>) {
  vek.instance "u" of @Unmarked (a: !ryl.channel<!ryl.channel<i8>> = %a)
}

// -----

// A port without a location of its own is reported at its module.
// expected-error @+1 {{port 'a' of type '!ryl.channel<!ryl.channel<i8>>' has a channel whose data holds}}
vek.module.extern @Marked(input a: !ryl.channel<!ryl.channel<i8>> loc(unknown))
    attributes {ryl.bundle}

// -----

// An input port is one end of a channel, which a module may not read twice.
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel of port 'c'}}
vek.module @M(input %c: !ryl.channel<i8>, output x: !ryl.channel<i8>, output y: !ryl.channel<i8>) {
  %0:3 = ryl.snoop.vr %c : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %d, %v = ryl.unwrap.vr %c, %0#1 : i8
  %y, %r = ryl.wrap.vr %d, %v : i8
  // expected-note @+1 {{channel used here}}
  vek.output %c, %y : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// So is each channel of an input array: two gets of one element read it twice.
!Pair = !vek.array<!ryl.channel<i8>, 2>
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel at index 1 of port 'c'}}
vek.module @M(input %c: !Pair, output x: !ryl.channel<i8>, output y: !ryl.channel<i8>) {
  %one = vek.constant 1 : i1
  %x = vek.array_get %c[%one] : !Pair, i1
  %y = vek.array_get %c[%one] : !Pair, i1
  // expected-note @+1 {{channel used here}}
  vek.output %x, %y : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// Two uses of the whole array read every channel twice.
!Pair = !vek.array<!ryl.channel<i8>, 2>
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channels of port 'c'}}
vek.module @M(input %c: !Pair, output x: !Pair) {
  // expected-note @+1 {{channel used here}}
  vek.instance "all" of @TakeAll (c: !Pair = %c)
  // expected-note @+1 {{channel used here}}
  vek.output %c : !Pair
}
vek.module.extern @TakeAll(input c: !Pair)

// -----

// Only a port that needs a wrap is refused.
vek.module.extern @Unwrapped(input p: !ryl.channel<i8, ValidOnly(1)>, output q: !ryl.channel<i8, ValidOnly(1)>)
// expected-error @+1 {{cannot build a ValidOnly channel with a data delay}}
vek.module @M(input %p: !ryl.channel<i8, ValidOnly(1)>) {}

// -----

// expected-error @+1 {{cannot build a ValidOnly channel with a data delay}}
vek.module.extern @Source(output p: !ryl.channel<i8, ValidOnly(1)>)
vek.module @M() {
  %0 = vek.instance "s" of @Source () -> (p: !ryl.channel<i8, ValidOnly(1)>)
}

// -----

!Sized = !ryl.channel<!vek.int<#vek.param_ref<"W", i32>>>
vek.module.extern @Marked(input a: !Sized, output y: !Sized)
    params [#vek.param<"W", i32>] attributes {ryl.bundle}
vek.module @M(input %c: !ryl.channel<i8>) {
  // expected-error @+2 {{RYL ChannelType (operand #0) doesn't match module!}}
  // expected-error @+1 {{RYL ChannelType (result #0, operand #1) doesn't match module!}}
  %0 = vek.instance "u" of @Marked params [#vek.param<"W", i32 = 8 : i32>] (a: !ryl.channel<i8> = %c) -> (y: !ryl.channel<i8>)
}

// -----

// A pure module connects its instances by channels, not by wires.

vek.module.extern @Sensor(output samples: !ryl.channel<i8>)
vek.module.extern @Plain(input x: i8, output y: i8)
ryl.pure_module @Top {
  %x = ryl.pure_module.input "x" : i8
  // expected-error @+2 {{cannot lower the channel ports of an instance in a pure module}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules, and runs first}}
  %samples = vek.instance "sensor" of @Sensor () -> (samples: !ryl.channel<i8>)
  %y = vek.instance "plain" of @Plain (x: i8 = %x) -> (y: i8)
  ryl.pure_module.output "y", %y : i8
  ryl.pure_module.output "samples", %samples : !ryl.channel<i8>
}

// -----

// An instance hands out its channel through a wrap, which, like any channel,
// may have only one consumer.
!C = !ryl.channel<i8>
vek.module.extern @Source(output c: !C)
vek.module.extern @Sink(input c: !C)
vek.module @M() {
  // expected-error @+1 {{'vek.instance' op channels must have at most one consumer}}
  %c = vek.instance "source" of @Source () -> (c: !C)
  %0:3 = ryl.snoop.vr %c : !C
  // expected-note @+1 {{channel used here}}
  vek.instance "a" of @Sink (c: !C = %c)
  // expected-note @+1 {{channel used here}}
  vek.instance "b" of @Sink (c: !C = %c)
}

// -----

// The handshake runs both ways between an instance and what it meets, which
// only a graph region allows.
vek.module.extern @Source(output c: !ryl.channel<i8>)
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  ryl.service.impl_req #ryl.appid<"s"> impl as "x"(%clk, %rst) : (!plim.clock, i1) -> () {
    // expected-error @+1 {{cannot lower the channel ports of an instance outside a graph region}}
    %c = vek.instance "source" of @Source () -> (c: !ryl.channel<i8>)
  }
}

// -----

// A port is checked as the design reads it, before the conversion of another
// module rewrites the instances that read it. Here the instance reads the
// whole array, and so does the get at an index that varies: one error for
// all channels, whichever module comes first and whatever reads first.
!Pair = !vek.array<!ryl.channel<i8>, 2>
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channels of port 'a'}}
vek.module @Top(input %a: !Pair, input %i: i1, output x: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  vek.instance "sub" of @Sub (a: !Pair = %a)
  // expected-note @+1 {{channel used here}}
  %x = vek.array_get %a[%i] : !Pair, i1
  vek.output %x : !ryl.channel<i8>
}
vek.module @Sub(input %a: !Pair) {}

// -----

!Pair = !vek.array<!ryl.channel<i8>, 2>
vek.module @Sub(input %a: !Pair) {}
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channels of port 'a'}}
vek.module @Top(input %a: !Pair, input %i: i1, output x: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %x = vek.array_get %a[%i] : !Pair, i1
  // expected-note @+1 {{channel used here}}
  vek.instance "sub" of @Sub (a: !Pair = %a)
  vek.output %x : !ryl.channel<i8>
}

// -----

// The wrap that takes the place of a channel, from an instance or a port, puts
// it into the array, whose element may have only one consumer too.
!One = !vek.array<!ryl.channel<i8>, 1>
vek.module.extern @Source(output c: !ryl.channel<i8>)
vek.module @M(output x: !ryl.channel<i8>, output y: !ryl.channel<i8>) {
  %x = vek.array_get %array[%zero] : !One, i1
  %y = vek.array_get %array[%zero] : !One, i1
  // expected-note @+1 {{the channel at index 0}}
  %array = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{'vek.instance' op channels must have at most one consumer}}
  %c = vek.instance "source" of @Source () -> (c: !ryl.channel<i8>)
  %zero = vek.constant 0 : i1
  // expected-note @+1 {{channel used here}}
  vek.output %x, %y : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

!One = !vek.array<!ryl.channel<i8>, 1>
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel of port 'c'}}
vek.module @M(input %c: !ryl.channel<i8>, output x: !ryl.channel<i8>, output y: !ryl.channel<i8>) {
  %x = vek.array_get %array[%zero] : !One, i1
  %y = vek.array_get %array[%zero] : !One, i1
  // expected-note @+1 {{the channel at index 0}}
  %array = vek.array_create %c : !ryl.channel<i8>
  %zero = vek.constant 0 : i1
  // expected-note @+1 {{channel used here}}
  vek.output %x, %y : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// A channel reaches its readers through what only carries it on: an element of
// an array port moved into an array of its own, a cast to its own type, and an
// array inside an array. Each design is written readers last and readers first.

!Pair = !vek.array<!ryl.channel<i8>, 2>
!One = !vek.array<!ryl.channel<i8>, 1>
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel at index 0 of port 'a'}}
vek.module @Top(input %a: !Pair, output x: !ryl.channel<i8>, output y: !ryl.channel<i8>, output z: !ryl.channel<i8>) {
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  %e = vek.array_get %a[%zero] : !Pair, i1
  %z = vek.array_get %a[%one] : !Pair, i1
  %arr = vek.array_create %e : !ryl.channel<i8>
  %x = vek.array_get %arr[%zero] : !One, i1
  %y = vek.array_get %arr[%zero] : !One, i1
  // Both readers are operands of the output.
  // expected-note @+1 {{channel used here}}
  vek.output %x, %y, %z : !ryl.channel<i8>, !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

!Pair = !vek.array<!ryl.channel<i8>, 2>
!One = !vek.array<!ryl.channel<i8>, 1>
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel at index 0 of port 'a'}}
vek.module @Top(input %a: !Pair, output x: !ryl.channel<i8>) {
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %y, %ready : i8
  %y = vek.array_get %arr[%zero] : !One, i1
  %x = vek.array_get %arr[%zero] : !One, i1
  %arr = vek.array_create %e : !ryl.channel<i8>
  %e = vek.array_get %a[%zero] : !Pair, i1
  %ready = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
  // expected-note @+1 {{channel used here}}
  vek.output %x : !ryl.channel<i8>
}

// -----

// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel of port 'c'}}
vek.module @M(input %c: !ryl.channel<i8>, input %r: i1) {
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %same, %r : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %same, %r : i8
  %same = vek.bitcast %c : !ryl.channel<i8> to !ryl.channel<i8>
}

// -----

!A = !vek.array<!ryl.channel<i8>, 1>
!AA = !vek.array<!A, 1>
vek.module.extern @Source(output c: !ryl.channel<i8>)
vek.module @M(input %r: i1) {
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %e0, %r : i8
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %e1, %r : i8
  %e0 = vek.array_get %i0[%zero] : !A, i1
  %e1 = vek.array_get %i1[%zero] : !A, i1
  %i0 = vek.array_get %outer[%zero] : !AA, i1
  %i1 = vek.array_get %outer[%zero] : !AA, i1
  %outer = vek.array_create %inner : !A
  // expected-note @+1 {{the channel at index 0}}
  %inner = vek.array_create %c : !ryl.channel<i8>
  // expected-error @+1 {{'vek.instance' op channels must have at most one consumer}}
  %c = vek.instance "source" of @Source () -> (c: !ryl.channel<i8>)
  %zero = vek.constant 0 : i1
}

// -----

// A port or an instance output that enters a loop of carriers is read by each
// reader that the loop reaches: %q takes %x[1], which is the channel, and puts
// it back at index 0, where %p reads it.
!P = !vek.array<!ryl.channel<i8>, 2>
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel of port 'c'}}
vek.module @Loop(input %c: !ryl.channel<i8>, input %v: i1) {
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  // expected-note @+1 {{the channel at index 1}}
  %x = vek.array_create %c, %q : !ryl.channel<i8>
  %q = vek.array_get %x[%one] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %q, %v : i8
  %p = vek.array_get %x[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %p, %v : i8
}
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel of port 'c'}}
vek.module @LoopReadersFirst(input %c: !ryl.channel<i8>, input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u1:2 = ryl.unwrap.vr %p, %v : i8
  %p = vek.array_get %x[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u0:2 = ryl.unwrap.vr %q, %v : i8
  %q = vek.array_get %x[%one] : !P, i1
  // expected-note @+1 {{the channel at index 1}}
  %x = vek.array_create %c, %q : !ryl.channel<i8>
  %one = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
}

// -----

!P = !vek.array<!ryl.channel<i8>, 2>
vek.module.extern @Source(output c: !ryl.channel<i8>)
vek.module @Loop(input %v: i1) {
  %zero = vek.constant 0 : i1
  %one = vek.constant 1 : i1
  // expected-error @+1 {{'vek.instance' op channels must have at most one consumer}}
  %s = vek.instance "source" of @Source () -> (c: !ryl.channel<i8>)
  // expected-note @+1 {{the channel at index 1}}
  %y = vek.array_create %s, %t : !ryl.channel<i8>
  %t = vek.array_get %y[%one] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %t, %v : i8
  %w = vek.array_get %y[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u3:2 = ryl.unwrap.vr %w, %v : i8
}
vek.module @LoopReadersFirst(input %v: i1) {
  // expected-note @+1 {{channel used here}}
  %u3:2 = ryl.unwrap.vr %w, %v : i8
  %w = vek.array_get %y[%zero] : !P, i1
  // expected-note @+1 {{channel used here}}
  %u2:2 = ryl.unwrap.vr %t, %v : i8
  %t = vek.array_get %y[%one] : !P, i1
  // expected-note @+1 {{the channel at index 1}}
  %y = vek.array_create %s, %t : !ryl.channel<i8>
  // expected-error @+1 {{'vek.instance' op channels must have at most one consumer}}
  %s = vek.instance "source" of @Source () -> (c: !ryl.channel<i8>)
  %one = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
}

// -----

// The port's wrap cancels against its unwrap once the snoop goes, and the
// port's data then takes the place of both what the unwrap and the snoop hand
// on, which two operations read.
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel of port 'p'}}
vek.module @M(input %p: !ryl.channel<!ryl.channel<i8>>, input %v: i1, output o: i8) {
  %s:3 = ryl.snoop.vr %p : !ryl.channel<!ryl.channel<i8>>
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %s#2, %v : i8
  %x:2 = ryl.unwrap.vr %p, %v : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %w:2 = ryl.unwrap.vr %x#0, %v : i8
  vek.output %u#0 : i8
}
// expected-error @+2 {{'vek.module' op channels must have at most one consumer}}
// expected-note @+1 {{the channel of port 'p'}}
vek.module @ReadersFirst(input %p: !ryl.channel<!ryl.channel<i8>>, input %v: i1, output o: i8) {
  // expected-note @+1 {{channel used here}}
  %w:2 = ryl.unwrap.vr %x#0, %v : i8
  %x:2 = ryl.unwrap.vr %p, %v : !ryl.channel<i8>
  // expected-note @+1 {{channel used here}}
  %u:2 = ryl.unwrap.vr %s#2, %v : i8
  %s:3 = ryl.snoop.vr %p : !ryl.channel<!ryl.channel<i8>>
  vek.output %u#0 : i8
}

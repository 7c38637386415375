// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-types

!W = !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
vek.module @M() {
  // expected-error @+1 {{failed to legalize}}
  %w = ryl.window.wrap %s : !W
  %s = ryl.window.unwrap %w : !W
}

// -----

// Windows inside a window are reached through a cast, which needs a width. The
// pass stops there: the unwrap that it could not lower is not reported again.
!Inner = !ryl.window<"inner", !vek.struct<a: none>, [<"", [<"a">]>]>
!Outer = !ryl.window<"outer", !vek.struct<w: !Inner>, [<"", [<"w">]>]>
// expected-error @+1 {{failed to legalize unresolved materialization}}
vek.module @M(input %outer: !Outer) {
  // expected-note @+1 {{see existing live user here}}
  %0 = ryl.window.unwrap %outer : !Outer
}

// -----

// A pure module cannot hold the cast that reaches a window inside a window.
!I = !ryl.window<"pkt", !vek.struct<hdr: i8>, [<"hdr", [<"hdr">]>]>
!W = !ryl.window<"w", !vek.struct<len: i1, inner: !I>, [<"first", [<"len">, <"inner">]>]>
ryl.pure_module @P {
  %in = ryl.pure_module.input "in" : !ryl.channel<!W, FIFO>
  %rden = ryl.pure_module.input "rden" : i1
  %d, %e = ryl.unwrap.fifo %in, %rden : !ryl.channel<!W, FIFO>
  // expected-error @+2 {{'ryl.window.unwrap' op cannot be lowered in a pure module: the windows in its frame are reached through a cast, which a pure module cannot hold}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules, and runs first}}
  %s = ryl.window.unwrap %d : !W
  ryl.pure_module.output "out", %s : !vek.union<first: !vek.struct<len: i1, inner: !I>>
  ryl.pure_module.output "empty", %e : i1
}

// -----

// The same for a wrap, whose reader comes first.
!I = !ryl.window<"pkt", !vek.struct<hdr: i8>, [<"hdr", [<"hdr">]>]>
!W = !ryl.window<"w", !vek.struct<len: i1, inner: !I>, [<"first", [<"len">, <"inner">]>]>
ryl.pure_module @P {
  %c, %r = ryl.wrap.vr %w, %v : !W
  // expected-error @+2 {{'ryl.window.wrap' op cannot be lowered in a pure module}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules}}
  %w = ryl.window.wrap %f : !W
  %f = ryl.pure_module.input "f" : !vek.union<first: !vek.struct<len: i1, inner: !I>>
  %v = ryl.pure_module.input "v" : i1
  ryl.pure_module.output "c", %c : !ryl.channel<!W>
  ryl.pure_module.output "r", %r : i1
}

// -----

// A channel keeps its data's windows, and a port lowers them. Where the data
// holds a window further down, only a cast joins the two: between a port and
// the channel's wrap, which reads it first, and between the channel's unwrap
// and a port, which reads it last.
!I = !ryl.window<"pkt", !vek.struct<hdr: i8>, [<"hdr", [<"hdr">]>]>
!S = !vek.struct<a: !I>
ryl.pure_module @P {
  // expected-note @+1 {{the windows are kept here}}
  %c, %r = ryl.wrap.vr %x, %v : !S
  // expected-error @+2 {{'ryl.pure_module.input' op cannot be lowered in a pure module: its result of type '!vek.struct<a: !ryl.window<"pkt", !vek.struct<hdr: i8>, [<"hdr", [<"hdr">]>]>>' meets an operation that keeps the windows in it, and only a cast, which a pure module cannot hold, joins the two}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules}}
  %x = ryl.pure_module.input "x" : !S
  %v = ryl.pure_module.input "v" : i1
  ryl.pure_module.output "r", %r : i1

  %in = ryl.pure_module.input "in" : !ryl.channel<!S>
  // expected-note @+1 {{the windows are kept here}}
  %d, %valid = ryl.unwrap.vr %in, %r : !S
  // expected-error @+2 {{'ryl.pure_module.output' op cannot be lowered in a pure module: its operand of type}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules}}
  ryl.pure_module.output "d", %d : !S
  ryl.pure_module.output "c", %c : !ryl.channel<!S>
  ryl.pure_module.output "valid", %valid : i1
}

// -----

// Every operation across the border is noted, in the order of the body, which
// is not that of the uses: a port read by two channels, before and after it.
!I = !ryl.window<"pkt", !vek.struct<hdr: i8>, [<"hdr", [<"hdr">]>]>
!S = !vek.struct<a: !I>
ryl.pure_module @P {
  // expected-note @+1 {{the windows are kept here}}
  %f, %rden = ryl.wrap.fifo %x, %e : !ryl.channel<!S, FIFO>
  // expected-error @+2 {{'ryl.pure_module.input' op cannot be lowered in a pure module: its result of type}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules}}
  %x = ryl.pure_module.input "x" : !S
  %e = ryl.pure_module.input "e" : i1
  %v = ryl.pure_module.input "v" : i1
  // expected-note @+1 {{the windows are kept here}}
  %c, %r = ryl.wrap.vr %x, %v : !S
  ryl.pure_module.output "f", %f : !ryl.channel<!S, FIFO>
  ryl.pure_module.output "rden", %rden : i1
  ryl.pure_module.output "c", %c : !ryl.channel<!S>
  ryl.pure_module.output "r", %r : i1
}

// -----

// The same with the two channels the other way round.
!I = !ryl.window<"pkt", !vek.struct<hdr: i8>, [<"hdr", [<"hdr">]>]>
!S = !vek.struct<a: !I>
ryl.pure_module @P {
  // expected-note @+1 {{the windows are kept here}}
  %c, %r = ryl.wrap.vr %x, %v : !S
  // expected-error @+2 {{'ryl.pure_module.input' op cannot be lowered in a pure module: its result of type}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules}}
  %x = ryl.pure_module.input "x" : !S
  %e = ryl.pure_module.input "e" : i1
  %v = ryl.pure_module.input "v" : i1
  // expected-note @+1 {{the windows are kept here}}
  %f, %rden = ryl.wrap.fifo %x, %e : !ryl.channel<!S, FIFO>
  ryl.pure_module.output "f", %f : !ryl.channel<!S, FIFO>
  ryl.pure_module.output "rden", %rden : i1
  ryl.pure_module.output "c", %c : !ryl.channel<!S>
  ryl.pure_module.output "r", %r : i1
}

// -----

// Each of two ports that read a channel's data is refused on its own, with
// the note at the unwrap.
!I = !ryl.window<"pkt", !vek.struct<hdr: i8>, [<"hdr", [<"hdr">]>]>
!S = !vek.struct<a: !I>
ryl.pure_module @P {
  // expected-error @+2 {{'ryl.pure_module.output' op cannot be lowered in a pure module: its operand of type}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules}}
  ryl.pure_module.output "d0", %d : !S
  %in = ryl.pure_module.input "in" : !ryl.channel<!S>
  %rdy = ryl.pure_module.input "rdy" : i1
  // expected-note @+1 {{the windows are kept here}}
  %d, %valid = ryl.unwrap.vr %in, %rdy : !S
  // expected-error @+2 {{'ryl.pure_module.output' op cannot be lowered in a pure module: its operand of type}}
  // expected-note @+1 {{lower-ryl-to-physical turns pure modules into modules}}
  ryl.pure_module.output "d1", %d : !S
  ryl.pure_module.output "valid", %valid : i1
}

// RUN: ryl-opt %s --split-input-file --verify-diagnostics --lower-ryl-to-vek=platform=fpga

vek.module @M(output b: !ryl.bundle<[]>) {
  // expected-error @+1 {{failed to legalize operation 'ryl.bundle.pack'}}
  %b = ryl.bundle.pack : !ryl.bundle<[]>
  vek.output %b : !ryl.bundle<[]>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8, FIFO>) {
  // expected-error @+2 {{can only be lowered with valid-ready signaling}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.stage %clk, %rst, %c : !ryl.channel<i8, FIFO>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8, ValidReady(1)>) {
  // expected-error @+2 {{can only be lowered with zero data delay}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.stage %clk, %rst, %c : !ryl.channel<i8, ValidReady(1)>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<!ryl.list<i8>>) {
  // expected-error @+2 {{cannot lower data of type '!ryl.list<i8>', which has no bit width}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.stage %clk, %rst, %c : !ryl.channel<!ryl.list<i8>>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{cannot lower data of 16777216 bits; the widest integer has 16777215}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.cosim.from_host %clk, %rst, "x" : !ryl.channel<!vek.array<i1, 16777216>>
}

// -----

// The host takes and gives the data at the handshake.
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'ryl.cosim.from_host' op can only be lowered with zero data delay}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.cosim.from_host %clk, %rst, "x" : !ryl.channel<i8, ValidReady(1)>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<i8, ValidReady(2)>) {
  // expected-error @+2 {{'ryl.cosim.to_host' op can only be lowered with zero data delay}}
  // expected-error @+1 {{failed to legalize}}
  ryl.cosim.to_host %clk, %rst, %c, "x" : !ryl.channel<i8, ValidReady(2)>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1, input %c: !ryl.channel<!ryl.any>) {
  // expected-error @+2 {{which has no bit width}}
  // expected-error @+1 {{failed to legalize}}
  ryl.cosim.to_host %clk, %rst, %c, "x" : !ryl.channel<!ryl.any>
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @ready : i1
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}
!Side = !zov.modport<@Bus::@side>
vek.module @M() {
  %bus = zov.interface_instance : !zov.interface<@Bus>
  %side = zov.get_modport %bus : !zov.interface<@Bus> -> !Side
  // expected-error @+2 {{can only be lowered with valid-ready signaling}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.wrap.iface %side : !Side -> !ryl.channel<i8, FIFO>
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @ready : i1
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}
!Side = !zov.modport<@Bus::@side>
vek.module @M(input %c: !ryl.channel<i8, ValidReady(1)>) {
  %bus = zov.interface_instance : !zov.interface<@Bus>
  %side = zov.get_modport %bus : !zov.interface<@Bus> -> !Side
  // expected-error @+2 {{can only be lowered with zero data delay}}
  // expected-error @+1 {{failed to legalize}}
  ryl.unwrap.iface %c into %side : (!ryl.channel<i8, ValidReady(1)>, !Side)
}

// -----

// The lowering reads and drives the handshake as single wires.
zov.interface @Bus {
  zov.signal @valid : i1
  // expected-note @+1 {{signal declared here}}
  zov.signal @ready : i2
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}
!Side = !zov.modport<@Bus::@side>
vek.module @M(input %c: !ryl.channel<i8>) {
  %bus = zov.interface_instance : !zov.interface<@Bus>
  %side = zov.get_modport %bus : !zov.interface<@Bus> -> !Side
  // expected-error @+1 {{'ryl.unwrap.iface' op cannot be lowered: the interface's signal 'ready' is 'i2', not i1}}
  ryl.unwrap.iface %c into %side : (!ryl.channel<i8>, !Side)
}

// -----

// An unsigned bit is not the signless one that the logic reads.
zov.interface @Bus {
  // expected-note @+1 {{signal declared here}}
  zov.signal @valid : ui1
  zov.signal @ready : i1
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}
!Side = !zov.modport<@Bus::@side>
vek.module @M(input %c: !ryl.channel<i8>) {
  %bus = zov.interface_instance : !zov.interface<@Bus>
  %side = zov.get_modport %bus : !zov.interface<@Bus> -> !Side
  // expected-error @+1 {{'ryl.unwrap.iface' op cannot be lowered: the interface's signal 'valid' is 'ui1', not i1}}
  ryl.unwrap.iface %c into %side : (!ryl.channel<i8>, !Side)
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @ready : i1
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}
!Side = !zov.modport<@Bus::@side>
vek.module @M(input %side: !Side) {
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.wrap.iface %side : !Side -> !ryl.channel<i8>
}

// -----

vek.module @M() {
  // expected-error @+2 {{cannot build a ValidOnly channel with a data delay}}
  // expected-error @+1 {{failed to legalize}}
  %0 = ryl.null : !ryl.channel<i8, ValidOnly(1)>
}

// -----

vek.module @M(input %r: i1) {
  // expected-error @+1 {{lower-ryl-to-vek left behind a channel operation}}
  %0 = ryl.null : !ryl.channel<!ryl.any>
  // expected-error @+1 {{lower-ryl-to-vek left behind a channel operation}}
  %1:2 = ryl.unwrap.vr %0, %r : !ryl.any
}

// -----

vek.module @M(input %c: !ryl.channel<i8>) {
  // expected-error @+1 {{failed to legalize operation 'ryl.snoop.vr'}}
  %0:3 = ryl.snoop.vr %c : !ryl.channel<i8>
}

// -----

// Which element is watched is known only at run time.
vek.module @M(input %d: i8, input %v: i1, input %i: i1) {
  %c0, %r0 = ryl.wrap.vr %d, %v : i8
  %c1, %r1 = ryl.wrap.vr %d, %v : i8
  %a = vek.array_create %c1, %c0 : !ryl.channel<i8>
  %x = vek.array_get %a[%i] : !vek.array<!ryl.channel<i8>, 2>, i1
  // expected-error @+2 {{cannot be lowered: it watches an array element that is not taken at a constant index of a vek.array_create}}
  // expected-error @+1 {{failed to legalize}}
  %0:2 = ryl.snoop.xact %x : !ryl.channel<i8>
}

// -----

vek.module @M(input %d: i8) {
  %c, %r = ryl.wrap.vr %d, %0#0 : i8
  // expected-error @+2 {{a signal that it watches is driven by the snoop itself}}
  // expected-error @+1 {{failed to legalize}}
  %0:3 = ryl.snoop.vr %c : !ryl.channel<i8>
}

// -----

// The design's instances were made for the ports it declared.
// expected-error @+1 {{'vek.module.extern' op must have the ports of the manifest ROM, which takes its place: '!vek.module<input clk: !plim.clock, input address: i29, output data: i64>'}}
vek.module.extern @__RYL_Manifest_ROM(input clk: !plim.clock, input address: i32, output data: i64)
vek.module @Top(input %clk: !plim.clock, input %at: i32) {
  %0 = vek.instance "rom" of @__RYL_Manifest_ROM (clk: !plim.clock = %clk, address: i32 = %at) -> (data: i64)
  ryl.manifest.compressed <"">
}

// -----

// A channel or a bundle counts wherever it hides in a type, and on a module
// without a body too. A note names each port that holds one.

// expected-error @+2 {{lower-ryl-to-vek left behind a channel-typed value}}
// expected-note @+1 {{port 's' still holds a channel: '!vek.struct<c: !ryl.channel<i8>>'}}
vek.module @M(input %s: !vek.struct<c: !ryl.channel<i8>>, input %x: i8) {}
// expected-error @+3 {{lower-ryl-to-vek left behind a channel-typed value}}
// expected-note @+2 {{port 'c' still holds a channel: '!ryl.channel<i8>'}}
// expected-note @+2 {{port 'd' still holds a channel: '!ryl.channel<i1>'}}
vek.module.extern @Extern(output c: !ryl.channel<i8>, input x: i8,
                          input d: !ryl.channel<i1>)
// expected-error @+2 {{lower-ryl-to-vek left behind a channel-typed value}}
// expected-note @+1 {{port 'b' still holds a channel: '!vek.alias<@t::@B, !ryl.bundle<[!ryl.channel<i8> to "a"]>>'}}
vek.module.extern @Named(input b: !vek.alias<@t::@B, !ryl.bundle<[!ryl.channel<i8> to "a"]>>)
// expected-error @+2 {{lower-ryl-to-vek left behind a channel-typed value}}
// expected-note @+1 {{port 'b' still holds a channel: '!vek.array<!ryl.bundle<[]>, 2>'}}
vek.module @Bundles(input %b: !vek.array<!ryl.bundle<[]>, 2>) {}

// -----

// It counts on a signal of an interface too, and in a parameter, in its type
// or its value: neither a signal nor a constant of the hardware is a channel.

// expected-error @+1 {{lower-ryl-to-vek left behind a channel-typed value}}
zov.interface @Bus {
  zov.signal @valid : i1
  // expected-note @+1 {{signal 'data' still holds a channel: '!ryl.channel<i8>'}}
  zov.signal @data : !ryl.channel<i8>
  // expected-note @+1 {{signal 'side' still holds a channel: '!vek.alias<@t::@S, !vek.struct<b: !ryl.bundle<[]>>>'}}
  zov.signal @side : !vek.alias<@t::@S, !vek.struct<b: !ryl.bundle<[]>>>
}
zov.interface @Plain {
  zov.signal @data : !vek.struct<a: i8>
}
// expected-error @+2 {{lower-ryl-to-vek left behind a channel-typed value}}
// expected-note @+1 {{parameter 'T' still holds a channel: '!ryl.channel<i8>'}}
vek.module.extern @P() params [#vek.param<"T", !ryl.channel<i8>>, #vek.param<"W", i32>]
vek.module.extern @Q() params [#vek.param<"W", i32>]
vek.module @M() {
  // expected-error @+2 {{lower-ryl-to-vek left behind a channel-typed value}}
  // expected-note @+1 {{parameter 'W' still holds a channel: #ryl<null !ryl.channel<i1>>}}
  vek.instance "q" of @Q params [#vek.param<"W", i32 = #ryl<null !ryl.channel<i1>>>] () -> ()
}

// -----

// A declaration of a channel type goes with the channels, unless an alias still
// names it: here a record's, which keeps the alias that the designer wrote.

vek.type_scope @t {
  // expected-error @+1 {{lower-ryl-to-vek left behind a declaration of a channel type}}
  vek.typedecl @Named : !ryl.channel<i8>
  vek.typedecl @Unnamed : !ryl.bundle<[!ryl.channel<i8> to "x"]>
  vek.typedecl @Word : i8
}
vek.module @M() {
  // expected-note @+1 {{an alias of it is used here}}
  %c = vek.constant {note = !vek.alias<@t::@Named, !ryl.channel<i8>>} 0 : i8
}

// -----

// The metadata that ryl-clean-metadata would have removed. One note is enough.

// expected-error @+2 {{lower-ryl-to-vek left behind a channel operation}}
// expected-note @+1 {{ryl-clean-metadata removes service declarations and records, and runs first}}
ryl.service.std.channel @Host
// expected-error @+1 {{lower-ryl-to-vek left behind a channel operation}}
ryl.manifest.sym @M

// -----

// Only the first ten leftovers are reported.
// expected-note @+1 {{ryl-clean-metadata}}
ryl.manifest.sym @M0 // expected-error {{left behind}}
ryl.manifest.sym @M1 // expected-error {{left behind}}
ryl.manifest.sym @M2 // expected-error {{left behind}}
ryl.manifest.sym @M3 // expected-error {{left behind}}
ryl.manifest.sym @M4 // expected-error {{left behind}}
ryl.manifest.sym @M5 // expected-error {{left behind}}
ryl.manifest.sym @M6 // expected-error {{left behind}}
ryl.manifest.sym @M7 // expected-error {{left behind}}
ryl.manifest.sym @M8 // expected-error {{left behind}}
ryl.manifest.sym @M9 // expected-error {{left behind}}
ryl.manifest.sym @Unreported

// RUN: ryl-opt %s --split-input-file --verify-diagnostics

vek.module @Top() {
  // expected-error @+1 {{cannot find module @Missing}}
  vek.instance "u" of @Missing ()
}

// -----

// expected-note @+1 {{symbol declared here}}
vek.type_scope @Scope {}
vek.module @Top() {
  // expected-error @+1 {{@Scope is not a module}}
  vek.instance "u" of @Scope ()
}

// -----

// expected-note @+1 {{module declared here}}
vek.module @M(input %a: i1) {
  // expected-error @+1 {{lacks the module's input "a"}}
  vek.instance "u" of @M ()
}

// -----

// expected-note @+1 {{module declared here}}
vek.module @M() {
  // expected-error @+1 {{has output "y", which the module lacks}}
  %y = vek.instance "u" of @M () -> (y: i1)
}

// -----

// expected-note @+1 {{module declared here}}
vek.module @M(input %a: i1) {
  // expected-error @+1 {{has input "b" where the module has "a"}}
  vek.instance "u" of @M (b: i1 = %a)
}

// -----

// expected-note @+1 {{module declared here}}
vek.module.extern @M(input a: !vek.struct<x: !vek.int<#vek.param_ref<"W", i32>>>)
    params [#vek.param<"W", i32 = 8 : i32>]
vek.module @Top(input %a: !vek.struct<x: i8>) {
  vek.instance "default" of @M (a: !vek.struct<x: i8> = %a)
  // expected-error @+1 {{input "a" must have type '!vek.struct<x: i4>', but has type '!vek.struct<x: i8>'}}
  vek.instance "u" of @M params [#vek.param<"W", i32 = 4 : i32>] (a: !vek.struct<x: i8> = %a)
}

// -----

vek.module @M(input %a: i1) {
  // expected-error @+1 {{has 0 input names for 1 operands}}
  "vek.instance"(%a) <{instanceName = "u", moduleName = @M, inputNames = [], outputNames = []}> : (i1) -> ()
}

// -----

// An instance is a part of a module; outside one, nothing connects it.
vek.module.extern @M()
// expected-error @+1 {{'vek.instance' op must be inside a module}}
vek.instance "u" of @M ()

// -----

// expected-error @+1 {{has 0 operands for 1 output ports}}
vek.module @M(output y: i1) {}

// -----

vek.module @M(input %a: i8, output y: i1) {
  // expected-error @+1 {{operand #0 has type 'i8', but output port "y" has type 'i1'}}
  vek.output %a : i8
}

// -----

// expected-error @+1 {{body argument #0 has type 'i8', but input port "a" has type 'i1'}}
"vek.module"() <{sym_name = "M", moduleType = !vek.module<input a: i1>}> ({
^bb0(%a: i8):
  vek.output
}) : () -> ()

// -----

// expected-error @+1 {{has 2 body arguments for 1 input ports}}
"vek.module"() <{sym_name = "M", moduleType = !vek.module<input a: i1>}> ({
^bb0(%a: i1, %b: i1):
  vek.output
}) : () -> ()

// -----

// expected-error @+1 {{has 0 locations for 1 ports}}
"vek.module.extern"() <{sym_name = "M", moduleType = !vek.module<input a: i1>, portLocs = []}> : () -> ()

// -----

// expected-error @+1 {{expected a reference of the form @module::@name}}
module attributes {x.ref = #vek.inner_ref<@M>} {}

// -----

// expected-error @+1 {{attribute 'sym_name' failed to satisfy constraint: string attribute that is not empty}}
vek.module.extern @""()

// -----

// expected-error @+1 {{expected a number that is not negative}}
!T = !vek.array<i8, -1>

// -----

// The parse stops here, so the module's missing output goes unreported.
// expected-error @+1 {{expected '<'}}
vek.module @M(output y: !vek.struct) {}

// -----

vek.module @M(input %a: !vek.struct<a: i8, b: !plim.clock>) {
  // expected-error @+1 {{cannot cast 9 bits to 8 bits}}
  %0 = vek.bitcast %a : !vek.struct<a: i8, b: !plim.clock> to i8
}

// -----

// A width that overflows is unknown, not small.
vek.module @M(input %a: !vek.array<i4, 4611686018427387904>) {
  // expected-error @+1 {{the width of '!vek.array<i4, 4611686018427387904>' is unknown}}
  %0 = vek.bitcast %a : !vek.array<i4, 4611686018427387904> to i0
}

// -----

vek.module @M(input %a: i8) {
  // expected-error @+1 {{3 bits from bit 6 do not lie within 'i8'}}
  %0 = gald.extract %a from 6 : i8 -> i3
}

// -----

vek.module @M(input %s: !vek.struct<a: i8>) {
  // expected-error @+1 {{no field "b" in '!vek.struct<a: i8>'}}
  %0 = vek.struct_extract %s["b"] : !vek.struct<a: i8>
}

// -----

// expected-error @+1 {{has 1 elements for type '!vek.array<i8, 2>'}}
%0 = vek.aggregate_constant [1 : i8] : !vek.array<i8, 2>

// -----

// expected-error @+1 {{element #1 must be an integer of type 'i8'}}
%0 = vek.aggregate_constant [1 : i8, 2 : i4] : !vek.array<i8, 2>

// -----

vek.module @M(input %clk: !plim.clock, input %a: i1) {
  // expected-error @+1 {{needs both a reset and a reset value, or neither}}
  %0 = "plim.compreg"(%a, %clk, %a) : (i1, !plim.clock, i1) -> i1
}

// -----

vek.module @M(input %a: i1) {
  // expected-error @+1 {{needs a reset signal and its edge if the reset is 'sync' or 'async', and neither otherwise}}
  zov.always_ff posedge %a reset none posedge %a {}
}

// -----

zov.interface @Bus {
  // expected-error @+1 {{cannot find signal @ready in interface @Bus}}
  zov.modport @sink inputs [@ready] outputs []
}

// -----

// expected-error @+1 {{cannot find interface @Bus}}
%bus = zov.interface_instance : !zov.interface<@Bus>

// -----

zov.interface @Bus {}
zov.interface @Other {
  zov.modport @sink inputs [] outputs []
}
%bus = zov.interface_instance : !zov.interface<@Bus>
// expected-error @+1 {{cannot find modport @Other::@sink in interface @Bus}}
%0 = zov.get_modport %bus : !zov.interface<@Bus> -> !zov.modport<@Other::@sink>

// -----

zov.interface @Bus {
  zov.signal @data : i8
}
%bus = zov.interface_instance : !zov.interface<@Bus>
// expected-error @+1 {{signal @data has type 'i8', not 'i1'}}
%0 = zov.read_signal %bus[@data] : !zov.interface<@Bus> -> i1

// -----

zov.interface @Bus {
  zov.signal @valid : i1
}
vek.module @M(input %a: i1) {
  %bus = zov.interface_instance : !zov.interface<@Bus>
  // expected-error @+1 {{cannot find signal @ready in interface @Bus}}
  zov.assign_signal %bus[@ready] = %a : !zov.interface<@Bus>, i1
}

// -----

zov.interface @Bus {}
vek.module @M() {
  %bus = zov.interface_instance : !zov.interface<@Bus>
  // expected-error @+1 {{cannot find modport @Bus::@sink in interface @Bus}}
  %0 = zov.get_modport %bus : !zov.interface<@Bus> -> !zov.modport<@Bus::@sink>
}

// -----

// An alias names a symbol, which may not be empty, at either level.
// expected-error @+1 {{expected an alias name without an empty symbol}}
vek.module.extern @A(input a: !vek.alias<@""::@Word, i8>)

// -----

// expected-error @+1 {{expected an alias name without an empty symbol}}
vek.module.extern @B(input a: !vek.alias<@types::@"", i8>)

// -----

// expected-error @+1 {{expected a module and a name that are not empty}}
module attributes {x.ref = #vek.inner_ref<@M::@"">} {}

// -----

// expected-error @+1 {{expected a reference without an empty symbol}}
vek.module.extern @C(input a: !zov.interface<@"">)

// -----

// expected-error @+1 {{expected a reference without an empty symbol}}
vek.module.extern @D(input a: !zov.modport<@Bus::@"">)

// -----

// Nor may an operation refer to an empty name: not an instance to its module,
// nor a modport or an access to a signal.
vek.module @M() {
  // expected-error @+1 {{'vek.instance' op attribute 'moduleName' failed to satisfy constraint: flat symbol reference attribute that is not empty}}
  vek.instance "u" of @"" ()
}

// -----

// The generic form holds the same attribute.
vek.module @M() {
  // expected-error @+1 {{'vek.instance' op attribute 'moduleName' failed to satisfy constraint}}
  "vek.instance"() <{instanceName = "u", moduleName = @"", inputNames = [], outputNames = []}> : () -> ()
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
  // expected-error @+1 {{'zov.modport' op attribute 'inputs' failed to satisfy constraint: flat symbol ref array attribute whose names are not empty}}
  zov.modport @sink inputs [@""] outputs [@valid]
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
  // expected-error @+1 {{'zov.modport' op attribute 'outputs' failed to satisfy constraint}}
  zov.modport @source inputs [@valid] outputs [@valid, @""]
}

// -----

zov.interface @Bus {
  zov.signal @valid : i1
}
%bus = zov.interface_instance : !zov.interface<@Bus>
// expected-error @+1 {{'zov.read_signal' op attribute 'signal' failed to satisfy constraint: flat symbol reference attribute that is not empty}}
%0 = zov.read_signal %bus[@""] : !zov.interface<@Bus> -> i1

// -----

zov.interface @Bus {
  zov.signal @valid : i1
}
vek.module @M(input %a: i1) {
  %bus = zov.interface_instance : !zov.interface<@Bus>
  // expected-error @+1 {{'zov.assign_signal' op attribute 'signal' failed to satisfy constraint}}
  zov.assign_signal %bus[@""] = %a : !zov.interface<@Bus>, i1
}

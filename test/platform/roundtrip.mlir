// RUN: %roundtrip %s

vek.type_scope @types {
  vek.typedecl @Word : i32
  vek.typedecl @Byte "byte_t" {note} : i8
}

vek.module.extern @Types(
    input int: !vek.int<#vek.param_ref<"W", i32>>,
    input array: !vek.array<i8, 4>,
    input sized: !vek.array<i8, #vek.param_ref<"N", i32>>,
    input unpacked: !vek.unpacked_array<i64, 18446744073709551615>,
    input struct: !vek.struct<a: i8, "b c": i4, a: ui5, "": i0>,
    input empty: !vek.struct<>,
    input union: !vek.union<a: i8, "": i4 at 2>,
    input alias: !vek.alias<@types::@Word, i32>,
    input module: !vek.module<input a: i8, output "b c": i8>,
    input clock: !plim.clock,
    input storage: !zov.storage<i8>)
    attributes {default = #vek.param<"W", i32 = 8 : i32>,
                ref = #vek.inner_ref<@Module::@"a name">}

vek.module.extern @Sized(input clk: !plim.clock,
    input d: !vek.int<#vek.param_ref<"W", i32>>,
    output q: !vek.array<i1, #vek.param_ref<"W", i32>>)
    params [#vek.param<"W", i32>] attributes {verilogName = "sized"}

vek.module @Top(input %clk: !plim.clock, output y: !vek.array<i1, 8>,
                input %odd_name "odd name": i8) {
  %0 = vek.instance "u0" sym @u0 of @Sized
      params [#vek.param<"W", i32 = 8 : i32>]
      (clk: !plim.clock = %clk, d: i8 = %odd_name) -> (q: !vek.array<i1, 8>)
      {note = "x"}
  vek.output %0 : !vek.array<i1, 8>
}

// A parameter can be handed down.
vek.module @Outer(input %clk: !plim.clock,
                  input %d: !vek.int<#vek.param_ref<"V", i32>>)
    params [#vek.param<"V", i32>] {
  %0 = vek.instance "" of @Sized
      params [#vek.param<"W", i32 = #vek.param_ref<"V", i32>>]
      (clk: !plim.clock = %clk, d: !vek.int<#vek.param_ref<"V", i32>> = %d)
      -> (q: !vek.array<i1, #vek.param_ref<"V", i32>>)
  vek.output
}

vek.module @Names(input %foo_1.bar: i0, output a: i0, input %a: i1,
                  input %a_0 "a": i1, input %_0 "0": i1, output a: i1) {
  %0:2 = vek.instance "self" of @Names
      (foo_1.bar: i0 = %0#0, a: i1 = %a, a: i1 = %a_0, "0": i1 = %_0)
      -> (a: i0, a: i1)
  vek.output {note} %foo_1.bar, %0#1 : i0, i1
}

// Names that are not identifiers, empty names and nested channels.
vek.module.extern @Spaces(input "a b": i1, output "a b": i0,
    input "": !vek.struct<"": i1, "": i0>,
    output foo_1.bar: !vek.array<!ryl.channel<i8>, 2>)

vek.module @Quoted(input %a_b "a b": i1, output "a b": i0,
                   input %0 "": !vek.struct<"": i1, "": i0>,
                   output foo_1.bar: !vek.array<!ryl.channel<i8>, 2>) {
  %1:2 = vek.instance "a b" of @Spaces
      ("a b": i1 = %a_b, "": !vek.struct<"": i1, "": i0> = %0)
      -> ("a b": i0, foo_1.bar: !vek.array<!ryl.channel<i8>, 2>)
  %2 = vek.bitcast %0 : !vek.struct<"": i1, "": i0> to i1
  %3 = vek.struct_extract %0[""] : !vek.struct<"": i1, "": i0>
  %4 = vek.aggregate_constant [] : !vek.unpacked_array<i0, 0>
  vek.output %1#0, %1#1 : i0, !vek.array<!ryl.channel<i8>, 2>
}

vek.module @Values(input %i: i1, input %s: !vek.alias<@types::@S, !vek.struct<a: i8>>) {
  %0 = vek.constant 5 : i8
  %1 = vek.constant true
  %2 = vek.constant 0 : i0
  %3 = vek.aggregate_constant [1 : i8, 2 : i8] : !vek.array<i8, 2>
  %4 = vek.array_create %0, %5 : i8
  %5 = vek.array_get %4[%i] : !vek.array<i8, 2>, i1
  %6 = vek.struct_extract %s["a"] : !vek.alias<@types::@S, !vek.struct<a: i8>>
  %7 = vek.bitcast %3 : !vek.array<i8, 2> to !vek.union<a: i4 at 12, b: i1>
  vek.output
}

vek.module @Logic(input %clk: !plim.clock, input %a: i1, input %b: i29) {
  %0 = gald.and %a, %1 : i1
  %1 = gald.xor two_state %a, %0 {zov.namehint = "x"} : i1
  %2 = gald.extract %b from 26 : i29 -> i3
  %3 = gald.extract %b from 29 : i29 -> i0
  %4 = plim.compreg %2 clk %clk : i3
  %5 = plim.compreg "r" %2 clk %clk reset %a to %4 : i3
  %output, %full, %empty = plim.fifo %b read %0 write %1 clk %clk rst %a
      depth 16 latency 0 : i29
  vek.output
}

zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @ready : i1
  zov.signal @data : i8
  zov.modport @sink inputs [@ready] outputs [@valid, @data]
  zov.modport @source inputs [@valid, @data] outputs [@ready]
}

vek.module @Store(input %clk: !plim.clock, input %rst: i1, input %at: i2,
                  output word: i8) {
  %0 = zov.interface_instance {name = "bus"} : !zov.interface<@Bus>
  %1 = zov.get_modport %0 : !zov.interface<@Bus> -> !zov.modport<@Bus::@sink>
  %2 = zov.read_signal %0[@valid] : !zov.interface<@Bus> -> i1
  zov.assign_signal %0[@ready] = %2 : !zov.interface<@Bus>, i1
  %3 = zov.reg "mem" : !zov.storage<!vek.unpacked_array<i8, 4>>
  %4 = zov.index %3[%at] : !zov.storage<!vek.unpacked_array<i8, 4>>, i2
  %5 = plim.from_clock %clk
  zov.always_ff posedge %5 reset sync posedge %rst {
    zov.if %2 {
      zov.passign %4 = %7 : i8
    }
  }
  zov.always_ff negedge %5 reset async negedge %rst {
  }
  zov.always_ff negedge %5 {
  } {note}
  %6 = zov.logic : !zov.storage<i8>
  %7 = zov.read %4 : !zov.storage<i8>
  zov.assign %6 = %7 : i8
  %8 = zov.read_signal %0[@data] : !zov.interface<@Bus> -> i8
  vek.output %7 : i8
}

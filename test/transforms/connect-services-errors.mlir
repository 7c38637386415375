// RUN: ryl-opt %s --split-input-file --verify-diagnostics --ryl-connect-services

ryl.service.std.channel @Host
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'ryl.service.instance' op Could not find service declaration @M}}
  // expected-note-re @+1 {{the service declarations in scope are @Host{{$}}}}
  ryl.service.instance #ryl.appid<"s"> svc @M impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.service.std.channel @S
// expected-error @+1 {{Cannot surface requests through module without mutable ports}}
ryl.pure_module @M {
  %0 = ryl.service.req <@S::@to_host>(#ryl.appid<"r">) : !ryl.bundle<[!ryl.channel<i8> from "data"]>
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{did not recognize option name "fast"}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim" opts {fast}(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'cosim' needs a clock and an i1 reset as its first two operands}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk) : (!plim.clock) -> ()
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'cosim' cannot give a service instance results of its own}}
  // expected-error @+1 {{failed to generate server}}
  %0 = ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> i1
}

// -----

// expected-note @+1 {{existing symbol here}}
vek.module @Cosim_CycleCount(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{symbol 'Cosim_CycleCount' already exists but is not a vek.module.extern}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

// The counter's instance would not verify.
// expected-note @+1 {{existing symbol here}}
vek.module.extern @Cosim_CycleCount(input clk: !plim.clock, output rst: i1)
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{symbol 'Cosim_CycleCount' must have the ports of the cycle counter, under any names: '!vek.module<input clk: !plim.clock, input rst: i1>'}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

!B = !ryl.bundle<[!ryl.channel<i8> to "a", !ryl.channel<i8> to "a"]>
ryl.service.decl @S { ryl.service.port @p : !B }
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-note @+1 {{requested here}}
  %0 = ryl.service.req <@S::@p>(#ryl.appid<"r">) : !B
  // expected-error @+2 {{'cosim' cannot serve a bundle that repeats the channel name "a"}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

// An endpoint takes the data at the handshake, a cycle before it comes; no
// buffer can delay it either, whatever the signaling.
ryl.service.std.channel @S
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-note @+1 {{requested here}}
  %0 = ryl.service.req <@S::@to_host>(#ryl.appid<"r">) : !ryl.bundle<[!ryl.channel<i8, ValidReady(1)> from "data"]>
  // expected-error @+2 {{'cosim' cannot serve channel "data": a cosimulation endpoint needs zero data delay}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{Must specify a service declaration to use 'zov_mem'.}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.service.std.mmio @S
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'zov_mem' implementation type can only be used to implement RandomAccessMemory declarations}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.mem.ram @S i8 x 4
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{Implementation requires clk and rst operands}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk) : (!plim.clock) -> ()
}

// -----

ryl.mem.ram @S i8 x 4
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'zov_mem' needs a clock and an i1 reset as its first two operands}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%rst, %clk) : (i1, !plim.clock) -> ()
}

// -----

ryl.mem.ram @S i8 x 0
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'zov_mem' needs a depth of at least 1, not 0}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.mem.ram @S i8 x -1
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+2 {{'zov_mem' needs a depth of at least 1, not -1}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.mem.ram @S i8 x 4
ryl.pure_module @M {
  %clk = ryl.pure_module.input "clk" : !plim.clock
  %rst = ryl.pure_module.input "rst" : i1
  // expected-error @+2 {{'zov_mem' cannot build its logic in a pure module}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

// In a pure module an instance takes only channels and the module's inputs, and
// the cycle counter takes the service instance's clock and reset: the clock
// from a channel, written after the service instance, and the reset from
// another instance's channel, written before it.
ryl.pure_module @M {
  %rst = ryl.pure_module.input "rst" : i1
  // expected-error @+2 {{'ryl.service.impl_req' op 'cosim' in a pure module needs a clock that is an input of the module, for its cycle counter}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
  %clocks = ryl.pure_module.input "clocks" : !ryl.channel<!plim.clock>
  // expected-note @+1 {{the clock comes from here}}
  %clk, %valid = ryl.unwrap.vr %clocks, %rst : !plim.clock
  ryl.pure_module.output "valid", %valid : i1
}

// -----

vek.module.extern @Resets(output r: !ryl.channel<i1, ValidOnly>)
ryl.pure_module @M {
  %r = vek.instance "resets" of @Resets () -> (r: !ryl.channel<i1, ValidOnly>)
  // expected-note @+1 {{the reset comes from here}}
  %rst, %valid = ryl.unwrap.vo %r : !ryl.channel<i1, ValidOnly>
  %clk = ryl.pure_module.input "clk" : !plim.clock
  // expected-error @+2 {{'cosim' in a pure module needs a reset that is an input of the module}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
  ryl.pure_module.output "valid", %valid : i1
}

// -----

ryl.mem.ram @S i8 x 4
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-note @+1 {{requested here}}
  %0 = ryl.service.req <@S::@read>(#ryl.appid<"r">) : !ryl.bundle<[!ryl.channel<ui2, FIFO> from "address", !ryl.channel<i8> to "data"]>
  // expected-error @+2 {{'zov_mem' cannot serve this request for port "read"; its channels must be exactly those of}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.mem.ram @S i8 x 4
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-note @+1 {{requested here}}
  %0 = ryl.service.req <@S::@read>(#ryl.appid<"r">) : !ryl.bundle<[!ryl.channel<ui2> from "address", !ryl.channel<i8, ValidReady(1)> to "data"]>
  // expected-error @+2 {{'zov_mem' cannot serve this request for port "read"; its channels must be exactly those of}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.mem.ram @S !vek.alias<@t::@Byte, i8> x 4
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-note @+1 {{requested here}}
  %0 = ryl.service.req <@S::@read>(#ryl.appid<"r">) : !ryl.bundle<[!ryl.channel<ui2> from "address", !ryl.channel<i8> to "data"]>
  // expected-error @+2 {{'zov_mem' cannot serve this request for port "read"; its channels must be exactly those of}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

ryl.mem.ram @S i8 x 4
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-note @+1 {{requested here}}
  %0 = ryl.service.impl_req.req <@S::@read>([]) : !ryl.bundle<[!ryl.channel<ui2> to "address", !ryl.channel<i8> from "data"]>
  // expected-error @+2 {{'zov_mem' cannot serve this request for port "read"; its channels must be exactly those of}}
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// -----

// A generator hands each client a bundle of its own in place of the request,
// which the client must use once.
!B = !ryl.bundle<[!ryl.channel<i8> to "data"]>
ryl.service.std.channel @S
vek.module @M(input %clk: !plim.clock, input %rst: i1, output a: !B, output b: !B) {
  // expected-error @+1 {{bundles must have exactly one use}}
  %unused = ryl.service.req <@S::@from_host>(#ryl.appid<"unused">) : !B
  // expected-error @+1 {{bundles must have exactly one use}}
  %twice = ryl.service.req <@S::@from_host>(#ryl.appid<"twice">) : !B
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"s"> svc @S impl as "cosim"(%clk, %rst) : (!plim.clock, i1) -> ()
  // expected-note @+1 {{bundle used here}}
  vek.output %twice, %twice : !B, !B
}

// -----

ryl.mem.ram @Table i8 x 4
vek.module @M(input %clk: !plim.clock, input %rst: i1) {
  // expected-error @+1 {{bundles must have exactly one use}}
  %read = ryl.service.req <@Table::@read>(#ryl.appid<"load">) : !ryl.bundle<[!ryl.channel<ui2> from "address", !ryl.channel<i8> to "data"]>
  // expected-error @+1 {{failed to generate server}}
  ryl.service.instance #ryl.appid<"mem"> svc @Table impl as "zov_mem"(%clk, %rst) : (!plim.clock, i1) -> ()
}

// RUN: ryl-opt %s --split-input-file --verify-diagnostics

vek.module.extern @S()
// expected-error @+2 {{Could not find service declaration @S}}
// expected-note @+1 {{no service declaration is in scope}}
%0 = ryl.service.req <@S::@p>(#ryl.appid<"x">) : !ryl.bundle<[]>

// -----

// The note lists the first five declarations in the order of the design, but
// none from a nested module.
ryl.service.decl @Zeta {}
ryl.service.std.func @Func
vek.module.extern @Ext()
ryl.mem.ram @Ram i8 x 2
ryl.service.std.channel @"odd name"
ryl.service.decl @Alpha {}
ryl.service.std.mmio @Mmio
module {
  ryl.service.decl @S {}
}
// expected-error @+2 {{Could not find service declaration @S}}
// expected-note-re @+1 {{the service declarations in scope are @Zeta, @Func, @Ram, @"odd name", @Alpha and 1 more{{$}}}}
%0 = ryl.service.req <@S::@p>(#ryl.appid<"x">) : !ryl.bundle<[]>

// -----

// expected-note @+1 {{@S declares no port}}
ryl.service.decl @S {}
// expected-error @+1 {{Could not locate port "p"}}
%0 = ryl.service.impl_req.req <@S::@p>([]) : !ryl.bundle<[]>

// -----

// expected-note-re @+1 {{@S declares the ports "to_host", "from_host"{{$}}}}
ryl.service.std.channel @S
// expected-error @+1 {{Could not locate port "p"}}
%0 = ryl.service.req <@S::@p>(#ryl.appid<"x">) : !ryl.bundle<[]>

// -----

ryl.service.std.func @S
// expected-error @+1 {{Request port bundle channel count does not match service port bundle channel count}}
%0 = ryl.service.req <@S::@call>(#ryl.appid<"x">) : !ryl.bundle<[!ryl.channel<i8> to "arg"]>

// -----

ryl.service.std.channel @S
// expected-error @+2 {{Request channel name not found in service port bundle}}
// expected-note-re @+1 {{the port has no channel 'other'; the port's channels are: to "data"{{$}}}}
%0 = ryl.service.req <@S::@from_host>(#ryl.appid<"x">) : !ryl.bundle<[!ryl.channel<i8> to "other"]>

// -----

ryl.service.std.func @S
%reordered = ryl.service.req <@S::@call>(#ryl.appid<"x">) : !ryl.bundle<[!ryl.channel<i8> from "result", !ryl.channel<i8> to "arg"]>
// expected-error @+2 {{Request channel name not found in service port bundle}}
// expected-note-re @+1 {{the request names channel 'arg' twice and leaves out 'result'; the port's channels are: to "arg", from "result"{{$}}}}
%repeated = ryl.service.req <@S::@call>(#ryl.appid<"y">) : !ryl.bundle<[!ryl.channel<i8> to "arg", !ryl.channel<i8> to "arg"]>

// -----

ryl.service.std.channel @S
// expected-error @+2 {{Request channel direction does not match service port bundle channel direction}}
// expected-note-re @+1 {{channel 'data' runs 'to' in the request but 'from' in the port; the port's channels are: from "data"{{$}}}}
%0 = ryl.service.req <@S::@to_host>(#ryl.appid<"x">) : !ryl.bundle<[!ryl.channel<i8> to "data"]>

// -----

// Of two ports with one name the first counts.
ryl.service.decl @S {
  ryl.service.port @p : !ryl.bundle<[!ryl.channel<i8> to "a"]>
  ryl.service.port @p : !ryl.bundle<[!ryl.channel<i4> to "a"]>
}
// expected-error @+2 {{Request channel type does not match service port bundle channel type}}
// expected-note @+1 {{Service port 'a' type: '!ryl.channel<i8>'}}
%0 = ryl.service.req <@S::@p>(#ryl.appid<"x">) : !ryl.bundle<[!ryl.channel<i4> to "a"]>

// -----

// A region that does not parse ends the parse: there is no second error.
ryl.manifest.service_impl #ryl.appid<"x"> by "x" with {} {
  // expected-error @+1 {{expected non-function type}}
  %0 = ryl.null :
}

// -----

// An empty name would print as text that does not read back, so none is read:
// not as the name of a declaration or of a port, nor in a reference. Each kind
// of service and manifest operation that holds a name has a case below.

// expected-error @+1 {{'ryl.service.decl' op attribute 'sym_name' failed to satisfy constraint: string attribute that is not empty}}
ryl.service.decl @"" {}

// -----

ryl.service.decl @S {
  // expected-error @+1 {{'ryl.service.port' op attribute 'inner_sym' failed to satisfy constraint: string attribute that is not empty}}
  ryl.service.port @"" : !ryl.bundle<[]>
}

// -----

// expected-error @+1 {{'ryl.mem.ram' op attribute 'sym_name' failed to satisfy constraint}}
ryl.mem.ram @"" i8 x 4

// -----

// expected-error @+1 {{'ryl.service.std.call' op attribute 'sym_name' failed to satisfy constraint}}
ryl.service.std.call @""

// -----

// The generic form holds the same attribute.
// expected-error @+1 {{'ryl.service.std.telemetry' op attribute 'sym_name' failed to satisfy constraint}}
"ryl.service.std.telemetry"() <{sym_name = ""}> : () -> ()

// -----

// expected-error @+1 {{expected a module and a name that are not empty}}
%0 = ryl.service.req <@""::@p>(#ryl.appid<"x">) : !ryl.bundle<[]>

// -----

// expected-error @+1 {{expected a module and a name that are not empty}}
%0 = ryl.service.impl_req.req <@S::@"">([]) : !ryl.bundle<[]>

// -----

// expected-error @+1 {{'ryl.service.instance' op attribute 'service_symbol' failed to satisfy constraint: flat symbol reference attribute that is not empty}}
ryl.service.instance #ryl.appid<"x"> svc @"" impl as "x"() : () -> ()

// -----

// expected-error @+1 {{'ryl.service.impl_req' op attribute 'service_symbol' failed to satisfy constraint}}
ryl.service.impl_req #ryl.appid<"x"> svc @"" impl as "x"() : () -> () {}

// -----

// expected-error @+1 {{'ryl.manifest.hier_root' op attribute 'topModuleRef' failed to satisfy constraint}}
ryl.manifest.hier_root @"" {}

// -----

ryl.manifest.hier_root @Top {
  // expected-error @+1 {{'ryl.manifest.hier_node' op attribute 'moduleRef' failed to satisfy constraint}}
  ryl.manifest.hier_node #ryl.appid<"x"> mod @"" {}
}

// -----

// expected-error @+1 {{'ryl.manifest.service_impl' op attribute 'service' failed to satisfy constraint}}
ryl.manifest.service_impl #ryl.appid<"x"> svc @"" by "x" with {}

// -----

ryl.manifest.service_impl #ryl.appid<"x"> by "x" with {} {
  // expected-error @+1 {{expected a module and a name that are not empty}}
  ryl.manifest.impl_conn [] req <@""::@p>(!ryl.bundle<[]>)
}

// -----

// expected-error @+1 {{expected a module and a name that are not empty}}
ryl.manifest.req #ryl.appid<"x">, <@S::@"">, !ryl.bundle<[]>

// -----

// expected-error @+1 {{'ryl.manifest.sym' op attribute 'symbolRef' failed to satisfy constraint}}
ryl.manifest.sym @"" name "x"

// -----

// expected-error @+1 {{'ryl.manifest.constants' op attribute 'symbolRef' failed to satisfy constraint}}
ryl.manifest.constants @"" {}

// RUN: %roundtrip %s

vek.module.extern @Types(
    input list: !ryl.list<!ryl.any>,
    input plain: !ryl.channel<i8>,
    input fifo: !ryl.channel<i8, FIFO>,
    input late: !ryl.channel<i8, ValidReady(2)>,
    input latest: !ryl.channel<i4, ValidOnly(18446744073709551615)>,
    input bundle: !ryl.bundle<[!ryl.channel<i8> to "req", !ryl.channel<i1> from "a\22ck"]>,
    input resettable: !ryl.bundle<[!ryl.channel<i8> to "req"] reset >,
    input nothing: !ryl.bundle<[]>,
    input window: !ryl.window<"w", !vek.struct<a: !vek.array<i8, 4>, b: !ryl.list<i8>>,
        [<"f", [<"a", 2>, <"b" countWidth 16>]>, <"", [<"b">]>, <"idle", []>]>,
    input frameless: !ryl.window<"w", !vek.struct<>, []>,
    input frame: !ryl.window.frame<"f", [<"a">]>,
    input field: !ryl.window.field<"a", 4>)
    attributes {a = #ryl.appid<"dma">,
                b = #ryl.appid<"dma"[0]>,
                c = #ryl.appid_path<@Top[<"a"[18446744073709551615]>, <"b">]>,
                d = #ryl.appid_path<@Top[]>,
                e = #ryl.blob<"">,
                f = #ryl.blob<"AP8+/w==">,
                g = #ryl<null !ryl.channel<i1>>}

vek.module @Wraps(input %d: i8, input %v: i1) {
  %chanOutput, %ready = ryl.wrap.vr %d, %v {note} : i8
  %rawOutput, %valid = ryl.unwrap.vr %chanOutput, %valid : i8
  %chanOutput_0, %ready_1 = ryl.wrap.vr %d, %v : i8 delay 2
  %rawOutput_2, %valid_3 = ryl.unwrap.vr %chanOutput_0, %v : i8 delay 2
  %chanOutput_4, %rden = ryl.wrap.fifo %d, %v : !ryl.channel<i8, FIFO(1)>
  %data, %empty = ryl.unwrap.fifo %chanOutput_4, %v : !ryl.channel<i8, FIFO(1)>
  %0 = ryl.wrap.vo %d, %v : i8
  %rawOutput_5, %valid_6 = ryl.unwrap.vo %0 : !ryl.channel<i8, ValidOnly>
  vek.output
}

zov.interface @Bus {
  zov.signal @valid : i1
  zov.signal @ready : i1
  zov.signal @data : i8
  zov.modport @side inputs [] outputs []
}

vek.module @Conversions(input %port: !zov.modport<@Bus::@side>,
                        input %frame: !vek.struct<a: i8>,
                        input %c: !ryl.channel<i1>) {
  %0 = ryl.wrap.iface %port : !zov.modport<@Bus::@side> -> !ryl.channel<i8>
  ryl.unwrap.iface %0 into %port : (!ryl.channel<i8>, !zov.modport<@Bus::@side>)
  %1 = ryl.window.wrap %frame : !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
  %2 = ryl.window.unwrap %1 : !ryl.window<"w", !vek.struct<a: i8>, [<"", [<"a">]>]>
  %bundle, %b = ryl.bundle.pack %0, %0 : !ryl.bundle<[!ryl.channel<i8> to "a",
      !ryl.channel<i1> from "b", !ryl.channel<i8> to "z"]>
  %a, %z = ryl.bundle.unpack %c from %bundle : !ryl.bundle<[!ryl.channel<i8> to "a",
      !ryl.channel<i1> from "b", !ryl.channel<i8> to "z"]>
  %bundle_0 = ryl.bundle.pack : !ryl.bundle<[]>
  ryl.bundle.unpack from %bundle_0 : !ryl.bundle<[]>
  vek.output
}

vek.module @Channels(input %clk: !plim.clock, input %rst: i1) {
  %0 = ryl.null : !ryl.channel<i8>
  %1 = ryl.stage %clk, %rst, %0 : !ryl.channel<i8>
  %2 = ryl.buffer %clk, %rst, %1 {name = "b", stages = 2 : i64}
      : !ryl.channel<i8> -> !ryl.channel<i8, FIFO>
  %3 = ryl.fifo in %2 clk %clk rst %rst depth 16 : <i8, FIFO> -> <i8>
  %valid, %ready, %data = ryl.snoop.vr %3 : !ryl.channel<i8>
  %transaction, %data_0 = ryl.snoop.xact %2 : !ryl.channel<i8, FIFO>
  ryl.cosim.to_host %clk, %rst, %3, "ep.req" : !ryl.channel<i8>
  %4 = ryl.cosim.from_host %clk, %rst, "ep.resp" : !ryl.channel<i8>
  vek.output
}

ryl.pure_module @Empty {
}
ryl.pure_module @Pure attributes {note} {
  ryl.pure_module.param "a" : i32 {note}
  ryl.pure_module.output "y", %1 : i1
  %0 = ryl.pure_module.input "a" : i1
  %1 = ryl.pure_module.input "a" {note} : i1
}

ryl.service.decl @Nothing {
} {note}
ryl.service.decl @Host {
  ryl.service.port @Recv : !ryl.bundle<[!ryl.channel<i8> to "recv"]>
}
ryl.mem.ram @Table i64 x 20
ryl.service.std.call @call
ryl.service.std.channel @channel
ryl.service.std.func @func
ryl.service.std.hostmem @hostmem
ryl.service.std.mmio @mmio
ryl.service.std.telemetry @telemetry {note}

vek.module @Services(input %rst: i1) {
  %0 = ryl.service.req <@Host::@Recv>(#ryl.appid<"a">) {note}
      : !ryl.bundle<[!ryl.channel<i8> to "recv"]>
  ryl.service.instance #ryl.appid<"b"> impl as "x"() : () -> ()
  %1 = ryl.service.instance #ryl.appid<"c"> svc @Host impl as "x"
      opts {fast}(%rst) {note} : (i1) -> i8
  %2 = ryl.service.impl_req #ryl.appid<"d"> svc @Host impl as "x" std "s"
      opts {fast}(%rst) : (i1) -> !ryl.bundle<[!ryl.channel<i8> from "recv"]> {
    %3 = ryl.service.impl_req.req <@Host::@Recv>([#ryl.appid<"e">, #ryl.appid<"f">])
        : !ryl.bundle<[!ryl.channel<i8> from "recv"]>
  }
  ryl.service.impl_req #ryl.appid<"idle"> impl as "x"() : () -> () {
  }
  ryl.manifest.compressed <"AQID"> {note}
  vek.output
}

ryl.manifest.hier_root @Top attributes {note} {
  ryl.manifest.hier_node #ryl.appid<"worker"[1]> mod @Worker {
    ryl.manifest.req #ryl.appid<"a">, <@Host::@Recv> std "s", !ryl.bundle<[]>
    ryl.manifest.req #ryl.appid<"b">, <@Host::@Recv>, !ryl.bundle<[]> {note}
  }
  ryl.manifest.service_impl #ryl.appid<"c"> by "x" with {}
  ryl.manifest.service_impl #ryl.appid<"d"> svc @Host std "s" by "x" engine
      with {lanes = 4 : i64} attributes {note} {
    ryl.manifest.impl_conn [] req <@Host::@Recv>(!ryl.bundle<[]>) {note}
    ryl.manifest.impl_conn [#ryl.appid<"a">] req <@Host::@Recv>(!ryl.bundle<[]>)
        channels {recv = "x"} with {fast}
  }
}
ryl.manifest.sym @Top
ryl.manifest.sym @Top name "Top" repo "tools" commit "9c1e" version "1.2"
    summary "top level" {owner = "x"}
ryl.manifest.constants @Top {depth = 8 : i64} {note}
